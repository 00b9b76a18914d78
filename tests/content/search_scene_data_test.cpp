// The twenty stage records against the values of the design's tables, typed in by hand: the records
// are built from naming rules, so comparing them with the same rules would prove nothing.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "content/search_scene_data.h"

namespace eng {
// GoogleTest finds this overload through argument-dependent lookup, so it has to sit in the same
// namespace as Vec2. A failed position check then prints a pair such as (424, 213). With default
// stream formatting only six significant digits appear, so 452.174805 is shown as 452.175.
void PrintTo(const Vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace eng

namespace {

using eng::Vec2;

// One row per stage, with fields in the order the brace initializers below rely on. Moving a field
// here means moving its value in all the rows. The optional fields state that a stage has no such
// item, which the tests check just like a value.
struct ExpectedStage {
  const char* screenId;
  int caseNumber;
  int stage;
  // The printf-style pattern keeps its literal 0 before %d. The spelling differs from stage to
  // stage ("level 01_0%d.png", "Level-02_02_bg_0%d.png", "level-05_02-0%d.png"), so a pattern
  // can't be worked out from a neighbouring row.
  const char* framePattern;
  // Five in each row except LevelScene5_2, which has two.
  int frameCount;
  const char* firstFrame;
  // The first and tenth names stand for the whole run of ten. Between them they cover both number
  // forms, the padded 01 and the two-digit 10; the numbers between are checked by
  // ObjectAndThumbnailCarryTheObjectsNumber.
  const char* firstObject;
  const char* tenthObject;
  const char* firstThumb;
  const char* tenthThumb;
  // Listed by object number, so index 0 belongs to object 1 and index 9 to object 10. The outer
  // two pairs of braces in a row are for std::array and the plain array inside it.
  std::array<Vec2, 10> positions;
  // Empty for the first stage of a case and for LevelScene5_3. The image and its position are set
  // or empty together in each row, as are the two dead body fields.
  std::optional<std::string> clueImage;
  std::optional<Vec2> cluePosition;
  std::optional<std::string> deadBodyImage;
  std::optional<Vec2> deadBodyPosition;
  std::optional<std::string> inventoryPopupImage;
  // One less than the stage number in the rows that have a popup, for example 3 for LevelScene1_3,
  // which is stage 4. LevelScene5_3 has no popup, and its 0 is not compared.
  int tickCount;
  // Names the following stage of the same case, so stage 1 of case 3 has "lvl_3_2" and the value
  // 3002, which is 3 * 1000 + 2. The fourth stage of a case has no key, and its unlockValue of 0
  // is not compared.
  std::optional<std::string> unlockKey;
  int unlockValue;
  int caseFlag;
  // "LevelScene" for stages 1 to 3. The fourth stage leaves for a different scene, which is
  // Laboratory in case 2 and a Puzzle scene in the other cases.
  const char* nextScene;
  // Two in each row except LevelScene3, which has three.
  int startHints;
  // False in just the first two rows, LevelScene1 and LevelScene1_1.
  bool hintLabelStartsAsStar;
  // True for LevelScene5_3 alone, the same row that has neither clue, body, popup nor unlock key.
  bool endsInFinaleDirectly;
};

// clang-format off
const ExpectedStage kExpectedStages[] = {
    {"LevelScene1", 1, 1, "level 01_0%d.png", 5, "level 01_01.png",
     "L1_object_01.png", "L1_object_10.png", "L1_thumb_01.png", "L1_thumb_10.png",
     {{{424, 213}, {981, 155}, {31, 155}, {655, 307}, {802, 212}, {510, 385}, {290, 272}, {34, 519}, {674, 212}, {673, 155}}},
     std::nullopt, std::nullopt, "level 01_deadbody.png", Vec2{452.174805f, 292.073456f},
     "inventory popup_01.png", 0, "lvl_1_2", 1002, 1, "LevelScene", 2,
     false, false},
    {"LevelScene1_1", 1, 2, "level 01_01_0%d.png", 5, "level 01_01_01.png",
     "L1_01_object_01.png", "L1_01_object_10.png", "L1_01_thumb_01.png", "L1_01_thumb_10.png",
     {{{522, 345}, {202, 310}, {82, 215}, {291, 260}, {128, 562}, {510, 385}, {391, 554}, {129, 362}, {48, 420}, {1000, 194}}},
     "level 01_01 clue 01.png", Vec2{181, 196}, std::nullopt, std::nullopt,
     "inventory popup_01.png", 1, "lvl_1_3", 1003, 1, "LevelScene", 2,
     false, false},
    {"LevelScene1_2", 1, 3, "level 01_02_0%d.png", 5, "level 01_02_01.png",
     "L1_02_object_01.png", "L1_02_object_10.png", "L1_02_thumb_01.png", "L1_02_thumb_10.png",
     {{{740, 262}, {381, 388}, {486, 256}, {636, 209}, {188, 213}, {872, 232}, {631, 314}, {197, 363}, {12, 290}, {70, 447}}},
     "level 01_02_clue 02.png", Vec2{557, 145}, std::nullopt, std::nullopt,
     "inventory popup_01.png", 2, "lvl_1_4", 1004, 1, "LevelScene", 2,
     true, false},
    {"LevelScene1_3", 1, 4, "level-01_03_0%d.png", 5, "level-01_03_01.png",
     "L1_03_object_01.png", "L1_03_object_10.png", "L1_03_thumb_01.png", "L1_03_thumb_10.png",
     {{{655, 250}, {997, 405}, {447, 228}, {44, 154}, {274, 268}, {820, 270}, {67, 232}, {37, 515}, {215, 215}, {556, 215}}},
     "level 01_03_clue 03.png", Vec2{911, 194}, std::nullopt, std::nullopt,
     "inventory popup_01.png", 3, std::nullopt, 0, 1, "Puzzle_1", 2,
     true, false},
    {"LevelScene2", 2, 1, "level 02_0%d.png", 5, "level 02_01.png",
     "L2_object_01.png", "L2_object_10.png", "L2_thumb_01.png", "L2_thumb_10.png",
     {{{269, 213}, {286, 141}, {772, 201}, {103, 239}, {551, 309}, {545, 205}, {248, 477}, {322, 424}, {924, 140}, {637, 353}}},
     std::nullopt, std::nullopt, "level 02_deadbody.png", Vec2{210, 168},
     "inventory popup_02.png", 0, "lvl_2_2", 2002, 2, "LevelScene", 2,
     true, false},
    {"LevelScene2_1", 2, 2, "Level-02_01_0%d.png", 5, "Level-02_01_01.png",
     "L2_01_object_01.png", "L2_01_object_10.png", "L2_01_thumb_01.png", "L2_01_thumb_10.png",
     {{{521, 399}, {697, 283}, {185, 225}, {687, 211}, {56, 225}, {82, 392}, {644, 447}, {459, 305}, {420, 386}, {55, 600}}},
     "level 02_01 clue 01.png", Vec2{447, 525}, std::nullopt, std::nullopt,
     "inventory popup_02.png", 1, "lvl_2_3", 2003, 2, "LevelScene", 2,
     true, false},
    {"LevelScene2_2", 2, 3, "Level-02_02_bg_0%d.png", 5, "Level-02_02_bg_01.png",
     "L2_02_object_01.png", "L2_02_object_10.png", "L2_02_thumb_01.png", "L2_02_thumb_10.png",
     {{{700, 164}, {516, 268}, {932, 470}, {304, 134}, {69, 271}, {424, 121}, {537, 152}, {92, 453}, {371, 405}, {634, 227}}},
     "level 02_02_clue 02.png", Vec2{550, 201}, std::nullopt, std::nullopt,
     "inventory popup_02.png", 2, "lvl_2_4", 2004, 2, "LevelScene", 2,
     true, false},
    {"LevelScene2_3", 2, 4, "Level-02_03_bg_0%d.png", 5, "Level-02_03_bg_01.png",
     "L2_03_object_01.png", "L2_03_object_10.png", "L2_03_thumb_01.png", "L2_03_thumb_10.png",
     {{{844, 156}, {333, 223}, {517, 387}, {175, 221}, {713, 278}, {278, 217}, {960, 201}, {656, 181}, {498, 191}, {194, 361}}},
     "level 02_03_clue 03.png", Vec2{432, 204}, std::nullopt, std::nullopt,
     "inventory popup_02.png", 3, std::nullopt, 0, 2, "Laboratory", 2,
     true, false},
    {"LevelScene3", 3, 1, "level-03_0%d.png", 5, "level-03_01.png",
     "L3_object_01.png", "L3_object_10.png", "L3_thumb_01.png", "L3_thumb_10.png",
     {{{325, 376}, {976, 261}, {706, 264}, {89, 611}, {885, 364}, {512, 146}, {111, 131}, {975, 361}, {174, 455}, {602, 380}}},
     std::nullopt, std::nullopt, "level 03_deadbody.png", Vec2{487, 374},
     "inventory popup_03.png", 0, "lvl_3_2", 3002, 3, "LevelScene", 3,
     true, false},
    {"LevelScene3_1", 3, 2, "level-03_01_0%d.png", 5, "level-03_01_01.png",
     "L3_01_object_01.png", "L3_01_object_10.png", "L3_01_thumb_01.png", "L3_01_thumb_10.png",
     {{{35, 625}, {925, 351}, {907, 291}, {968, 219}, {558, 241}, {431, 154}, {389, 212}, {167, 294}, {532, 137}, {898, 210}}},
     "level 03_01 clue 01.png", Vec2{664, 271}, std::nullopt, std::nullopt,
     "inventory popup_03.png", 1, "lvl_3_3", 3003, 3, "LevelScene", 2,
     true, false},
    {"LevelScene3_2", 3, 3, "level-03_02_0%d.png", 5, "level-03_02_01.png",
     "L3_02_object_01.png", "L3_02_object_10.png", "L3_02_thumb_01.png", "L3_02_thumb_10.png",
     {{{989, 188}, {174, 305}, {306, 238}, {580, 350}, {76, 349}, {910, 519}, {768, 570}, {534, 210}, {214, 468}, {811, 279}}},
     "level 03_02_clue 02.png", Vec2{370, 153}, std::nullopt, std::nullopt,
     "inventory popup_03.png", 2, "lvl_3_4", 3004, 3, "LevelScene", 2,
     true, false},
    {"LevelScene3_3", 3, 4, "level-03_03_0%d.png", 5, "level-03_03_01.png",
     "L3_03_object_01.png", "L3_03_object_10.png", "L3_03_thumb_01.png", "L3_03_thumb_10.png",
     {{{797, 320}, {693, 262}, {142, 215}, {389, 385}, {412, 450}, {980, 527}, {821, 371}, {522, 149}, {799, 546}, {955, 302}}},
     "level 03_03_clue 03.png", Vec2{442, 131}, std::nullopt, std::nullopt,
     "inventory popup_03.png", 3, std::nullopt, 0, 3, "Puzzle_3", 2,
     true, false},
    {"LevelScene4", 4, 1, "level-04_0%d.png", 5, "level-04_01.png",
     "L4_object_01.png", "L4_object_10.png", "L4_thumb_01.png", "L4_thumb_10.png",
     {{{760, 197}, {175, 200}, {964, 327}, {958, 410}, {1002, 139}, {596, 388}, {886, 139}, {303, 360}, {132, 142}, {1001, 494}}},
     std::nullopt, std::nullopt, "level 04_deadbody.png", Vec2{470, 308},
     "inventory popup_04.png", 0, "lvl_4_2", 4002, 4, "LevelScene", 2,
     true, false},
    {"LevelScene4_1", 4, 2, "level-04_01_0%d.png", 5, "level-04_01_01.png",
     "L4_01_object_01.png", "L4_01_object_10.png", "L4_01_thumb_01.png", "L4_01_thumb_10.png",
     {{{653, 335}, {895, 217}, {80, 445}, {574, 160}, {970, 504}, {712, 402}, {154, 457}, {338, 275}, {430, 460}, {330, 595}}},
     "level 04_01 clue 01.png", Vec2{664, 271}, std::nullopt, std::nullopt,
     "inventory popup_04.png", 1, "lvl_4_3", 4003, 4, "LevelScene", 2,
     true, false},
    {"LevelScene4_2", 4, 3, "level-04_02_0%d.png", 5, "level-04_02_01.png",
     "L4_02_object_01.png", "L4_02_object_10.png", "L4_02_thumb_01.png", "L4_02_thumb_10.png",
     {{{628, 237}, {571, 406}, {160, 276}, {364, 375}, {857, 201}, {308, 430}, {722, 150}, {267, 560}, {577, 261}, {727, 394}}},
     "level 04_02_clue 02.png", Vec2{779, 206}, std::nullopt, std::nullopt,
     "inventory popup_04.png", 2, "lvl_4_4", 4004, 4, "LevelScene", 2,
     true, false},
    {"LevelScene4_3", 4, 4, "level-04_03_0%d.png", 5, "level-04_03_01.png",
     "L4_03_object_01.png", "L4_03_object_10.png", "L4_03_thumb_01.png", "L4_03_thumb_10.png",
     {{{246, 370}, {573, 194}, {1003, 303}, {54, 154}, {866, 352}, {412, 593}, {740, 208}, {801, 456}, {236, 619}, {884, 152}}},
     "level 04_03_clue 03.png", Vec2{601, 460}, std::nullopt, std::nullopt,
     "inventory popup_04.png", 3, std::nullopt, 0, 4, "Puzzle_4", 2,
     true, false},
    {"LevelScene5", 5, 1, "level-05_0%d.png", 5, "level-05_01.png",
     "L5_object_01.png", "L5_object_10.png", "L5_thumb_01.png", "L5_thumb_10.png",
     {{{988, 301}, {193, 246}, {681, 128}, {227, 144}, {564, 137}, {27, 316}, {443, 172}, {868, 515}, {554, 182}, {40, 643}}},
     std::nullopt, std::nullopt, "level 05_deadbody.png", Vec2{668, 302},
     "inventory popup_05.png", 0, "lvl_5_2", 5002, 5, "LevelScene", 2,
     true, false},
    {"LevelScene5_1", 5, 2, "Level-05_01_0%d.png", 5, "Level-05_01_01.png",
     "L5_01_object_01.png", "L5_01_object_10.png", "L5_01_thumb_01.png", "L5_01_thumb_10.png",
     {{{877, 488}, {712, 485}, {391, 371}, {276, 256}, {615, 247}, {637, 167}, {307, 538}, {608, 420}, {390, 228}, {853, 565}}},
     "level 05_01 clue 01.png", Vec2{500, 382}, std::nullopt, std::nullopt,
     "inventory popup_05.png", 1, "lvl_5_3", 5003, 5, "LevelScene", 2,
     true, false},
    {"LevelScene5_2", 5, 3, "level-05_02-0%d.png", 2, "level-05_02-01.png",
     "L5_02_object_01.png", "L5_02_object_10.png", "L5_02_thumb_01.png", "L5_02_thumb_10.png",
     {{{926, 319}, {297, 390}, {73, 527}, {637, 615}, {675, 216}, {232, 150}, {201, 644}, {35, 233}, {680, 136}, {165, 408}}},
     "level 05_02_clue 02.png", Vec2{368, 319}, std::nullopt, std::nullopt,
     "inventory popup_05.png", 2, "lvl_5_4", 5004, 5, "LevelScene", 2,
     true, false},
    {"LevelScene5_3", 5, 4, "level-05_03_0%d.png", 5, "level-05_03_01.png",
     "L5_03_object_01.png", "L5_03_object_10.png", "L5_03_thumb_01.png", "L5_03_thumb_10.png",
     {{{243, 350}, {488, 140}, {556, 581}, {517, 381}, {163, 202}, {672, 129}, {761, 340}, {870, 285}, {260, 556}, {660, 335}}},
     std::nullopt, std::nullopt, std::nullopt, std::nullopt,
     std::nullopt, 0, std::nullopt, 0, 5, "Puzzle_5", 2,
     true, true},

};
// clang-format on

void PrintTo(const ExpectedStage& stage, std::ostream* os) {
  *os << stage.screenId;
}

// Each TEST_P on this fixture runs once per row of kExpectedStages. GetParam() gives the
// hand-typed row and record() the data under test, so a failure in one stage doesn't hide the
// results of the others.
class SearchSceneRecord : public ::testing::TestWithParam<ExpectedStage> {
 protected:
  // Returns the reference from the lookup without copying the record, because
  // IsFoundByCaseAndStageAndByScreenId compares its address.
  const SearchSceneData& record() const {
    return searchSceneDataFor(GetParam().caseNumber, GetParam().stage);
  }
};

TEST_P(SearchSceneRecord, IsFoundByCaseAndStageAndByScreenId) {
  const ExpectedStage& want = GetParam();
  const SearchSceneData& got = record();
  EXPECT_EQ(got.screenId, want.screenId);
  EXPECT_EQ(got.caseNumber, want.caseNumber);
  EXPECT_EQ(got.stage, want.stage);
  // Stage 1 is the crime scene in all five cases, so the expected answer comes from the stage
  // number and needs no column of its own.
  EXPECT_EQ(got.isCrimeScene(), want.stage == 1);
  // Compares addresses, not contents: both lookups must lead to the same stored record. A lookup
  // that built or copied a record would fail here even if the values matched.
  EXPECT_EQ(searchSceneDataForScreen(want.screenId), &got);
}

TEST_P(SearchSceneRecord, AnimatedPictureFrames) {
  const ExpectedStage& want = GetParam();
  const SearchSceneData& got = record();
  EXPECT_EQ(got.backgroundFramePattern, want.framePattern);
  EXPECT_EQ(got.backgroundFrameCount, want.frameCount);
  EXPECT_EQ(got.backgroundFrame(1), want.firstFrame);
  // The set drops repeated names, so its size reaches the frame count only if each number gives a
  // different name. A pattern that lost its %d would produce one name five times and a size of 1.
  std::set<std::string> frames;
  // Frame numbers start at 1 and include backgroundFrameCount itself, unlike the zero-based
  // objects array.
  for (int n = 1; n <= got.backgroundFrameCount; ++n) frames.insert(got.backgroundFrame(n));
  EXPECT_EQ(frames.size(), static_cast<std::size_t>(want.frameCount)) << "frames must have distinct names";
}

TEST_P(SearchSceneRecord, ObjectNamesAndPositions) {
  const ExpectedStage& want = GetParam();
  const SearchSceneData& got = record();
  EXPECT_EQ(got.objects[0].image, want.firstObject);
  EXPECT_EQ(got.objects[9].image, want.tenthObject);
  EXPECT_EQ(got.objects[0].thumbnailImage, want.firstThumb);
  EXPECT_EQ(got.objects[9].thumbnailImage, want.tenthThumb);
  // The trace message uses the object number, so a mismatch at index 6 is reported as object 7.
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE("object " + std::to_string(k + 1));
    EXPECT_EQ(got.objects[k].position, want.positions[k]);
  }
}

// Needs no expected row: it checks that the ten objects of a record agree with each other.
// Together with the first and tenth names in ObjectNamesAndPositions, this covers the numbers in
// between.
TEST_P(SearchSceneRecord, ObjectAndThumbnailCarryTheObjectsNumber) {
  const SearchSceneData& got = record();
  std::set<std::string> names;
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("object " + std::to_string(k));
    // Pads to two digits by hand: 7 gives "_07.png" and 10 gives "_10.png". The leading underscore
    // and the extension are part of the search text, so the number has to follow the word "object"
    // or "thumb" directly and end the name.
    const std::string number = (k < 10 ? "_0" : "_") + std::to_string(k) + ".png";
    const SearchObject& object = got.objects[k - 1];
    EXPECT_NE(object.image.find("_object" + number), std::string::npos) << object.image;
    EXPECT_NE(object.thumbnailImage.find("_thumb" + number), std::string::npos) << object.thumbnailImage;
    // Same stem: "L2_03_object_07.png" goes with "L2_03_thumb_07.png".
    EXPECT_EQ(object.image.substr(0, object.image.find("object")),
              object.thumbnailImage.substr(0, object.thumbnailImage.find("thumb")));
    names.insert(object.image);
    names.insert(object.thumbnailImage);
  }
  // Ten object images and ten thumbnails. A smaller set means that two entries of this stage share
  // a name.
  EXPECT_EQ(names.size(), 20u);
}

TEST_P(SearchSceneRecord, ClueBodyAndPopup) {
  const ExpectedStage& want = GetParam();
  const SearchSceneData& got = record();
  // Comparing optionals also checks absence: two empty ones are equal, while an empty one never
  // equals one holding a value. A clue that turns up in a stage without one therefore fails just
  // as a wrong name does.
  EXPECT_EQ(got.clueImage, want.clueImage);
  EXPECT_EQ(got.cluePosition, want.cluePosition);
  EXPECT_EQ(got.deadBodyImage, want.deadBodyImage);
  EXPECT_EQ(got.deadBodyPosition, want.deadBodyPosition);
  EXPECT_EQ(got.inventoryPopupImage, want.inventoryPopupImage);
  // The tick count is compared just for records that have a popup. If the popup is wrongly absent,
  // the line above has already reported it.
  if (got.inventoryPopupImage) {
    EXPECT_EQ(got.tickCount, want.tickCount);
  }
}

TEST_P(SearchSceneRecord, CompletionAndStart) {
  const ExpectedStage& want = GetParam();
  const SearchSceneData& got = record();
  EXPECT_EQ(got.unlockKey, want.unlockKey);
  // The value has meaning only together with a key, so it is skipped for the fourth stage of each
  // case. The guard reads the expected row, so a record that lost its key still has its value
  // checked.
  if (want.unlockKey) {
    EXPECT_EQ(got.unlockValue, want.unlockValue);
  }
  EXPECT_EQ(got.caseFlag, want.caseFlag);
  EXPECT_EQ(got.nextScene, want.nextScene);
  EXPECT_EQ(got.startHints, want.startHints);
  EXPECT_EQ(got.hintLabelStartsAsStar, want.hintLabelStartsAsStar);
  EXPECT_EQ(got.endsInFinaleDirectly, want.endsInFinaleDirectly);
}

// Registers the rows with the fixture; without an instantiation the TEST_P bodies above would not
// run for any stage.
INSTANTIATE_TEST_SUITE_P(AllStages, SearchSceneRecord, ::testing::ValuesIn(kExpectedStages),
                         [](const ::testing::TestParamInfo<ExpectedStage>& info) {
                           // The screen id becomes the suffix of the test name, in place of a
                           // plain index, so one stage can be picked with a filter. GoogleTest
                           // requires these suffixes to be unique and made of letters, digits and
                           // underscores, which a new id must respect.
                           return std::string(info.param.screenId);
                         });

// Fixes the order of the table: stages run fastest within a case. LevelScene3_2 is case 3, stage
// 3, and so belongs at index (3 - 1) * 4 + (3 - 1) = 10.
TEST(SearchSceneTable, HoldsTwentyRecordsCaseByCaseStageByStage) {
  const auto& all = allSearchSceneData();
  // Both sizes are asserted before the loop, because it uses one index for both tables and a
  // longer record table would read past the end of the expected rows.
  ASSERT_EQ(all.size(), 20u);
  ASSERT_EQ(std::size(kExpectedStages), 20u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].screenId, kExpectedStages[i].screenId);
    // The lookup must return the element inside the table itself, so the addresses have to match.
    EXPECT_EQ(&searchSceneDataFor(all[i].caseNumber, all[i].stage), &all[i]);
  }
}

// One set collects the names of all stages, so a clash is caught within a stage as well as between
// two. A stage with five frames and a clue adds 5 + 20 + 1 = 26 names.
TEST(SearchSceneTable, NoPictureIsSharedBetweenStages) {
  std::set<std::string> seen;
  for (const SearchSceneData& data : allSearchSceneData()) {
    std::vector<std::string> names;
    for (int n = 1; n <= data.backgroundFrameCount; ++n) names.push_back(data.backgroundFrame(n));
    for (const SearchObject& object : data.objects) {
      names.push_back(object.image);
      names.push_back(object.thumbnailImage);
    }
    // The inventory popup can't be added to this list: the stages of a case share it, as
    // "inventory popup_01.png" does across all four of case 1.
    if (data.clueImage) names.push_back(*data.clueImage);
    // insert() reports false in its second member when the name is already there. The message
    // gives the later stage of the clashing pair, not the one that added the name first.
    for (const std::string& name : names)
      EXPECT_TRUE(seen.insert(name).second) << data.screenId << ": " << name;
  }
}

// Most of these are near misses. The suffix is one less than the stage, so the first stage has
// none and the fourth has _3, which leaves both LevelScene1_0 and LevelScene1_4 without a record.
// Matching is exact about letter case and trailing spaces, and scene names used as nextScene, such
// as Laboratory, are not search screens.
TEST(SearchSceneTable, UnknownScreenIdsHaveNoRecord) {
  for (const char* id : {"", "LevelScene", "LevelScene0", "LevelScene6", "LevelScene1_0", "LevelScene1_4",
                         "levelscene1", "LevelScene1 ", "Puzzle_1", "Laboratory", "HelloWorld"}) {
    // The quotes make the trailing space of "LevelScene1 " visible in a failure message.
    EXPECT_EQ(searchSceneDataForScreen(id), nullptr) << '"' << id << '"';
  }
}

// Names the design document quotes as examples of its naming rules.
struct NamedExample {
  const char* screenId;
  int object;  // 1 … 10
  // Chooses which of the object's two names is compared: true for thumbnailImage, false for image.
  bool thumbnail;
  const char* name;
};

TEST(SearchSceneTable, QuotedExampleNames) {
  const NamedExample examples[] = {
      {"LevelScene2_3", 7, false, "L2_03_object_07.png"}, {"LevelScene1", 1, false, "L1_object_01.png"},
      {"LevelScene5_2", 10, true, "L5_02_thumb_10.png"},  {"LevelScene3", 4, true, "L3_thumb_04.png"},
      {"LevelScene4_1", 5, false, "L4_01_object_05.png"}, {"LevelScene5_3", 9, true, "L5_03_thumb_09.png"},
  };
  for (const NamedExample& example : examples) {
    SCOPED_TRACE(example.name);
    const SearchSceneData* data = searchSceneDataForScreen(example.screenId);
    // Stops the test here, because the next lines use the pointer. The remaining examples are then
    // not checked either.
    ASSERT_NE(data, nullptr);
    // Object numbers count from 1 and the array from 0, so object 7 of LevelScene2_3 is read at
    // index 6.
    const SearchObject& object = data->objects[example.object - 1];
    EXPECT_EQ(example.thumbnail ? object.thumbnailImage : object.image, example.name);
  }
}

TEST(SearchSceneFrames, FrameNumberReplacesThePlaceholderWithoutPadding) {
  // Case 5, stage 3 is LevelScene5_2, the stage with two frames and a hyphen before the frame
  // number.
  const SearchSceneData& twoFrames = searchSceneDataFor(5, 3);
  EXPECT_EQ(twoFrames.backgroundFrame(1), "level-05_02-01.png");
  EXPECT_EQ(twoFrames.backgroundFrame(2), "level-05_02-02.png");
  // This stage has five frames, so the request for number 12 below also shows that the name is
  // built without regard to the frame count.
  const SearchSceneData& bg = searchSceneDataFor(2, 3);
  EXPECT_EQ(bg.backgroundFrame(5), "Level-02_02_bg_05.png");
  // The pattern carries the "0" itself; a two-digit number is written as is.
  EXPECT_EQ(bg.backgroundFrame(12), "Level-02_02_bg_012.png");
}

}  // namespace
