// Case 2: the follow-up pictures were painted with an upper-case "Level-" prefix, the last two with "_bg_".
#include "content/stage_layouts.h"

// Supplies case 2's four rows from a function-local static, built on the first call and returned
// by reference. buildAll in search_scene_data.cpp walks them in order, and searchSceneDataFor
// later finds a stage by its position, so the rows must stay sorted from stage 1 to 4. The crime
// scene carries a body position, the follow-up stages a clue position.
const CaseStageLayouts& case2StageLayouts() {
  // clang-format off
  static const CaseStageLayouts kStages{{
      {2, 1, "level 02_0%d.png", 5,
       {{{269, 213}, {286, 141}, {772, 201}, {103, 239}, {551, 309},
         {545, 205}, {248, 477}, {322, 424}, {924, 140}, {637, 353}}},
       std::nullopt, eng::Vec2{210, 168}, 2, true, false},
      {2, 2, "Level-02_01_0%d.png", 5,
       {{{521, 399}, {697, 283}, {185, 225}, {687, 211}, {56, 225},
         {82, 392}, {644, 447}, {459, 305}, {420, 386}, {55, 600}}},
       eng::Vec2{447, 525}, std::nullopt, 2, true, false},
      {2, 3, "Level-02_02_bg_0%d.png", 5,
       {{{700, 164}, {516, 268}, {932, 470}, {304, 134}, {69, 271},
         {424, 121}, {537, 152}, {92, 453}, {371, 405}, {634, 227}}},
       eng::Vec2{550, 201}, std::nullopt, 2, true, false},
      {2, 4, "Level-02_03_bg_0%d.png", 5,
       {{{844, 156}, {333, 223}, {517, 387}, {175, 221}, {713, 278},
         {278, 217}, {960, 201}, {656, 181}, {498, 191}, {194, 361}}},
       eng::Vec2{432, 204}, std::nullopt, 2, true, false},
  }};
  // clang-format on
  return kStages;
}
