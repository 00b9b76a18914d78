// Case 4: several objects were painted right at the window's right edge (x about 1000).
#include "content/stage_layouts.h"

// Returns case 4's rows, whose two optional points decide more than placement. recordFrom names a
// clue picture only when the first is set and a body picture only when the second is, so stage 1
// gets "level 04_deadbody.png" and no clue, while stage 2 gets "level 04_01 clue 01.png" and no
// body. Moving std::nullopt to the other slot would swap them.
const CaseStageLayouts& case4StageLayouts() {
  // clang-format off
  static const CaseStageLayouts kStages{{
      {4, 1, "level-04_0%d.png", 5,
       {{{760, 197}, {175, 200}, {964, 327}, {958, 410}, {1002, 139},
         {596, 388}, {886, 139}, {303, 360}, {132, 142}, {1001, 494}}},
       std::nullopt, eng::Vec2{470, 308}, 2, true, false},
      {4, 2, "level-04_01_0%d.png", 5,
       {{{653, 335}, {895, 217}, {80, 445}, {574, 160}, {970, 504},
         {712, 402}, {154, 457}, {338, 275}, {430, 460}, {330, 595}}},
       eng::Vec2{664, 271}, std::nullopt, 2, true, false},
      {4, 3, "level-04_02_0%d.png", 5,
       {{{628, 237}, {571, 406}, {160, 276}, {364, 375}, {857, 201},
         {308, 430}, {722, 150}, {267, 560}, {577, 261}, {727, 394}}},
       eng::Vec2{779, 206}, std::nullopt, 2, true, false},
      {4, 4, "level-04_03_0%d.png", 5,
       {{{246, 370}, {573, 194}, {1003, 303}, {54, 154}, {866, 352},
         {412, 593}, {740, 208}, {801, 456}, {236, 619}, {884, 152}}},
       eng::Vec2{601, 460}, std::nullopt, 2, true, false},
  }};
  // clang-format on
  return kStages;
}
