// Case 1: the crime scene and its three follow-up stages. The first two stages show the hint count from
// the start; every later stage keeps it behind a star until the first hint.
#include "content/stage_layouts.h"

const CaseStageLayouts& case1StageLayouts() {
  // clang-format off
  static const CaseStageLayouts kStages{{
      {1, 1, "level 01_0%d.png", 5,
       {{{424, 213}, {981, 155}, {31, 155}, {655, 307}, {802, 212},
         {510, 385}, {290, 272}, {34, 519}, {674, 212}, {673, 155}}},
       std::nullopt, eng::Vec2{452.174805f, 292.073456f}, 2, false, false},
      {1, 2, "level 01_01_0%d.png", 5,
       {{{522, 345}, {202, 310}, {82, 215}, {291, 260}, {128, 562},
         {510, 385}, {391, 554}, {129, 362}, {48, 420}, {1000, 194}}},
       eng::Vec2{181, 196}, std::nullopt, 2, false, false},
      {1, 3, "level 01_02_0%d.png", 5,
       {{{740, 262}, {381, 388}, {486, 256}, {636, 209}, {188, 213},
         {872, 232}, {631, 314}, {197, 363}, {12, 290}, {70, 447}}},
       eng::Vec2{557, 145}, std::nullopt, 2, true, false},
      {1, 4, "level-01_03_0%d.png", 5,
       {{{655, 250}, {997, 405}, {447, 228}, {44, 154}, {274, 268},
         {820, 270}, {67, 232}, {37, 515}, {215, 215}, {556, 215}}},
       eng::Vec2{911, 194}, std::nullopt, 2, true, false},
  }};
  // clang-format on
  return kStages;
}
