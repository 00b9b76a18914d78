// The five case finales. Cases 1–4 share one jail timing (A); case 5 runs it tighter (B) and draws its
// jail over the shirts, hence z 50. The wrong-choice stamp lands on the innocent suspect's portrait,
// except in case 5, where it was placed by hand.
#include "finale/finale_data.h"

#include <array>
#include <cassert>

namespace {

const std::array<FinaleData, 5>& finaleTable() {
  // clang-format off
  static const std::array<FinaleData, 5> kRows{{
      {1, "Puzzle_1", 2, {-1512.972778f, 310.041168f}, {512.972778f, 310.041168f}, {365, 415},
       1.1f, 0, 'A', "Case1Solve", "Map_Screen", 2.0f, "LevelScene1",
       "level 01_aresst popup.png", "suspect-01_level_01.png", "suspect-02_level_01.png",
       "jail_criminal_level_01.png"},
      {2, "Laboratory", 1, {-1512.972778f, 310.041168f}, {512.972778f, 310.041168f}, {670, 415},
       1.1f, 0, 'A', "Case2Solve", "Map_Screen", 2.0f, "LevelScene2",
       "level 02_aresst popup.png", "suspect-01_level_02.png", "suspect-02_level_02.png",
       "jail_criminal_level_02.png"},
      {3, "Puzzle_3", 1, {-1512.972778f, 310.041168f}, {512.972778f, 290.041168f}, {670, 415},
       1.1f, 0, 'A', "Case3Solve", "Map_Screen", 2.0f, "LevelScene3",
       "level 03_aresst popup.png", "suspect-01_level_03.png", "suspect-02_level_03.png",
       "jail_criminal_level_03.png"},
      {4, "Puzzle_4", 2, {-1512.972778f, 310.041168f}, {512.972778f, 300.041168f}, {365, 415},
       1.1f, 0, 'A', "Case4Solve", "Map_Screen", 2.0f, "LevelScene4",
       "level 04_aresst popup.png", "suspect-01_level_04.png", "suspect-02_level_04.png",
       "jail_criminal_level_04.png"},
      {5, "Puzzle_5", 1, {-1512.972778f, 317.041168f}, {512.972778f, 317.041168f}, {665.697266f, 462.794159f},
       1.0f, 50, 'B', "Case5Solve", "HelloWorld", 1.0f, "LevelScene5",
       "level 05_aresst popup.png", "suspect-01_level_05.png", "suspect-02_level_05.png",
       "jail_criminal_level_05.png"},
  }};
  // clang-format on
  return kRows;
}

}  // namespace

const FinaleData& finaleDataFor(int caseNumber) {
  assert(caseNumber >= 1 && caseNumber <= 5);
  if (caseNumber < 1) caseNumber = 1;
  if (caseNumber > 5) caseNumber = 5;
  return finaleTable()[static_cast<std::size_t>(caseNumber - 1)];
}
