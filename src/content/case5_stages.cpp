// Case 5: the third stage's picture has only two frames, and the last stage has no clue of its own —
// it runs straight into the shirts.
#include "content/stage_layouts.h"

const CaseStageLayouts& case5StageLayouts() {
  // clang-format off
  static const CaseStageLayouts kStages{{
      {5, 1, "level-05_0%d.png", 5,
       {{{988, 301}, {193, 246}, {681, 128}, {227, 144}, {564, 137},
         {27, 316}, {443, 172}, {868, 515}, {554, 182}, {40, 643}}},
       std::nullopt, eng::Vec2{668, 302}, 2, true, false},
      {5, 2, "Level-05_01_0%d.png", 5,
       {{{877, 488}, {712, 485}, {391, 371}, {276, 256}, {615, 247},
         {637, 167}, {307, 538}, {608, 420}, {390, 228}, {853, 565}}},
       eng::Vec2{500, 382}, std::nullopt, 2, true, false},
      {5, 3, "level-05_02-0%d.png", 2,
       {{{926, 319}, {297, 390}, {73, 527}, {637, 615}, {675, 216},
         {232, 150}, {201, 644}, {35, 233}, {680, 136}, {165, 408}}},
       eng::Vec2{368, 319}, std::nullopt, 2, true, false},
      {5, 4, "level-05_03_0%d.png", 5,
       {{{243, 350}, {488, 140}, {556, 581}, {517, 381}, {163, 202},
         {672, 129}, {761, 340}, {870, 285}, {260, 556}, {660, 335}}},
       std::nullopt, std::nullopt, 2, true, true},
  }};
  // clang-format on
  return kStages;
}
