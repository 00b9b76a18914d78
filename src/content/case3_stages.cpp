// Case 3: its crime scene is the one stage of the game that starts with three hints.
#include "content/stage_layouts.h"

// Gives case 3's stages as constant rows that recordFrom expands into full records. Within a row
// the order of the ten points matters, because point k is paired with the object and thumbnail
// files numbered k: in stage 1, {325, 376} goes to L3_object_01.png and {976, 261} to
// L3_object_02.png. Swapping two points would exchange the places of two pictures without any
// error.
const CaseStageLayouts& case3StageLayouts() {
  // clang-format off
  static const CaseStageLayouts kStages{{
      {3, 1, "level-03_0%d.png", 5,
       {{{325, 376}, {976, 261}, {706, 264}, {89, 611}, {885, 364},
         {512, 146}, {111, 131}, {975, 361}, {174, 455}, {602, 380}}},
       std::nullopt, eng::Vec2{487, 374}, 3, true, false},
      {3, 2, "level-03_01_0%d.png", 5,
       {{{35, 625}, {925, 351}, {907, 291}, {968, 219}, {558, 241},
         {431, 154}, {389, 212}, {167, 294}, {532, 137}, {898, 210}}},
       eng::Vec2{664, 271}, std::nullopt, 2, true, false},
      {3, 3, "level-03_02_0%d.png", 5,
       {{{989, 188}, {174, 305}, {306, 238}, {580, 350}, {76, 349},
         {910, 519}, {768, 570}, {534, 210}, {214, 468}, {811, 279}}},
       eng::Vec2{370, 153}, std::nullopt, 2, true, false},
      {3, 4, "level-03_03_0%d.png", 5,
       {{{797, 320}, {693, 262}, {142, 215}, {389, 385}, {412, 450},
         {980, 527}, {821, 371}, {522, 149}, {799, 546}, {955, 302}}},
       eng::Vec2{442, 131}, std::nullopt, 2, true, false},
  }};
  // clang-format on
  return kStages;
}
