// The five finale rows and the three puzzle records against the design's tables, typed in by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finale/finale_data.h"
#include "puzzle/puzzle_data.h"

namespace eng {
// The test framework finds a printer through the namespace of the type it prints, so this one has
// to live in eng. Without it, a failed comparison of two points could show raw bytes instead of
// coordinates.
void PrintTo(const Vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace eng

// Stands outside the unnamed namespace because FinaleData is a global type, and the lookup by
// argument type would not see a printer hidden in there. The screen id is enough to identify a row
// in the output.
void PrintTo(const FinaleData& row, std::ostream* os) {
  *os << row.screenId;
}

namespace {

using eng::Vec2;

// clang-format off
const FinaleData kExpectedFinales[] = {
    {1, "Puzzle_1", 2, {-1512.972778f, 310.041168f}, {512.972778f, 310.041168f}, {365, 415}, 1.1f, 0, 'A',
     "Case1Solve", "Map_Screen", 2.0f, "LevelScene1", "level 01_aresst popup.png", "suspect-01_level_01.png",
     "suspect-02_level_01.png", "jail_criminal_level_01.png"},
    {2, "Laboratory", 1, {-1512.972778f, 310.041168f}, {512.972778f, 310.041168f}, {670, 415}, 1.1f, 0, 'A',
     "Case2Solve", "Map_Screen", 2.0f, "LevelScene2", "level 02_aresst popup.png", "suspect-01_level_02.png",
     "suspect-02_level_02.png", "jail_criminal_level_02.png"},
    {3, "Puzzle_3", 1, {-1512.972778f, 310.041168f}, {512.972778f, 290.041168f}, {670, 415}, 1.1f, 0, 'A',
     "Case3Solve", "Map_Screen", 2.0f, "LevelScene3", "level 03_aresst popup.png", "suspect-01_level_03.png",
     "suspect-02_level_03.png", "jail_criminal_level_03.png"},
    {4, "Puzzle_4", 2, {-1512.972778f, 310.041168f}, {512.972778f, 300.041168f}, {365, 415}, 1.1f, 0, 'A',
     "Case4Solve", "Map_Screen", 2.0f, "LevelScene4", "level 04_aresst popup.png", "suspect-01_level_04.png",
     "suspect-02_level_04.png", "jail_criminal_level_04.png"},
    {5, "Puzzle_5", 1, {-1512.972778f, 317.041168f}, {512.972778f, 317.041168f}, {665.697266f, 462.794159f},
     1.0f, 50, 'B', "Case5Solve", "HelloWorld", 1.0f, "LevelScene5", "level 05_aresst popup.png",
     "suspect-01_level_05.png", "suspect-02_level_05.png", "jail_criminal_level_05.png"},
};
// clang-format on

class FinaleRow : public ::testing::TestWithParam<FinaleData> {};

// The expected row supplies the number to look up as well as the values to compare. Cases 1 to 4
// agree in many fields, such as a delay of 1.1, a depth of 0 and timing 'A'. Case 5 departs from
// them with 1.0, 50 and 'B', so it is the row that shows whether these fields are really kept per
// case.
TEST_P(FinaleRow, MatchesTheTableOfFinales) {
  const FinaleData& want = GetParam();
  const FinaleData& got = finaleDataFor(want.caseNumber);
  EXPECT_EQ(got.caseNumber, want.caseNumber);
  EXPECT_EQ(got.screenId, want.screenId);
  EXPECT_EQ(got.guiltySuspect, want.guiltySuspect);
  EXPECT_EQ(got.criminalStart, want.criminalStart);
  EXPECT_EQ(got.criminalStop, want.criminalStop);
  EXPECT_EQ(got.wrongMessagePosition, want.wrongMessagePosition);
  // Delays and fades are plain floats and get the comparison that tolerates a few units of
  // rounding; the positions above rely on the equality of Vec2.
  EXPECT_FLOAT_EQ(got.wrongDelay, want.wrongDelay);
  EXPECT_EQ(got.jailZ, want.jailZ);
  EXPECT_EQ(got.timing, want.timing);
  EXPECT_EQ(got.solvedKey, want.solvedKey);
  EXPECT_EQ(got.afterSolving, want.afterSolving);
  EXPECT_FLOAT_EQ(got.afterSolvingFade, want.afterSolvingFade);
  EXPECT_EQ(got.crimeScene, want.crimeScene);
}

// Kept apart from the other fields so that a wrong picture fails under its own name. The unusual
// spellings are part of the file names: the manifest test looks up the same strings, so a spelling
// changed in one place alone breaks the match.
TEST_P(FinaleRow, ImageFiles) {
  const FinaleData& want = GetParam();
  const FinaleData& got = finaleDataFor(want.caseNumber);
  EXPECT_EQ(got.popupImage, want.popupImage);
  EXPECT_EQ(got.suspect1Image, want.suspect1Image);
  EXPECT_EQ(got.suspect2Image, want.suspect2Image);
  EXPECT_EQ(got.criminalImage, want.criminalImage);
}

// The case number is unique in the table, which makes the generated names "Case1" to "Case5"
// unique too, as the framework requires.
INSTANTIATE_TEST_SUITE_P(AllCases, FinaleRow, ::testing::ValuesIn(kExpectedFinales),
                         [](const ::testing::TestParamInfo<FinaleData>& info) {
                           return "Case" + std::to_string(info.param.caseNumber);
                         });

// In cases 1–4 the wrong-choice stamp must land on the innocent suspect, never on the guilty one; case 5
// places its stamp by hand.
TEST(FinaleTable, WrongStampLandsOnTheInnocentSuspectInCasesOneToFour) {
  for (int caseNumber = 1; caseNumber <= 4; ++caseNumber) {
    SCOPED_TRACE(caseNumber);
    const FinaleData& got = finaleDataFor(caseNumber);
    // With suspect 1 guilty the innocent one is suspect 2, and the other way round. In case 1
    // suspect 2 is guilty, so the stamp belongs at (365, 415); in case 3 suspect 1 is guilty, so
    // it belongs at (670, 415). A row whose guilty suspect is changed without moving the stamp
    // fails here.
    const Vec2 innocent = got.guiltySuspect == 1 ? kSuspect2Position : kSuspect1Position;
    EXPECT_EQ(got.wrongMessagePosition, innocent);
  }
}

// The test above compares the table with these constants and would still pass if both moved
// together. The literal numbers pin them down.
TEST(FinaleTable, SuspectItemsStandAtTheirFixedPlaces) {
  EXPECT_EQ(kSuspect1Position, (Vec2{365, 415}));
  EXPECT_EQ(kSuspect2Position, (Vec2{670, 415}));
}

// One hand-typed record per puzzle. The piece images are written out in full next to the pattern,
// so the expansion of the pattern is checked against real names and not against itself.
// pieceImages and pieces run in parallel and must have the same length. The printer for this type
// sits in the unnamed namespace because the type does.
struct ExpectedPuzzle {
  int caseNumber;
  const char* screenId;
  const char* background;
  const char* outline;
  Vec2 outlinePosition;
  const char* pattern;
  std::vector<const char*> pieceImages;  // piece 1 … n as the game asks for them
  std::vector<PuzzlePiece> pieces;
  const char* solved;
  Vec2 solvedPosition;
};

// clang-format off
const ExpectedPuzzle kExpectedPuzzles[] = {
    {1, "Puzzle_1", "level 01_puzzle_bg.png", "level 01_puzzle strock.png", {511.027222f, 350.91449f},
     "level 01_puzzle_part_0%d.png",
     {"level 01_puzzle_part_01.png", "level 01_puzzle_part_02.png", "level 01_puzzle_part_03.png",
      "level 01_puzzle_part_04.png"},
     {{{919.265381f, 551.640259f}, {585.930359f, 416.830902f}, {585.930359f, 433.830902f}},
      {{865.438904f, 143.321091f}, {586.903076f, 263.133636f}, {586.903076f, 283.133636f}},
      {{147.698547f, 112.354652f}, {437.096893f, 263.133636f}, {437.096893f, 283.133636f}},
      {{140.564911f, 578.553528f}, {434.178589f, 415.858124f}, {437.178589f, 433.858124f}}},
     "level 01_puzzle_solved puzzle.png", {512.945557f, 260.072845f}},
    {3, "Puzzle_3", "level 03_puzzle_bg.png", "level 03_puzzle strock.png", {511.027222f, 350.91449f},
     "level-03_puzzle_part_0%d.png",
     {"level-03_puzzle_part_01.png", "level-03_puzzle_part_02.png", "level-03_puzzle_part_03.png",
      "level-03_puzzle_part_04.png", "level-03_puzzle_part_05.png"},
     {{{517.998718f, 487.761871f}, {514.053223f, 379.946808f}, {514.053223f, 379.946808f}},
      {{284.372375f, 461.821411f}, {417.155151f, 380.919556f}, {417.155151f, 380.919556f}},
      {{747.734009f, 225.195694f}, {425.099426f, 336.98291f}, {425.099426f, 336.98291f}},
      {{737.682068f, 477.791016f}, {597.927795f, 360.977844f}, {597.927795f, 360.977844f}},
      {{293.451538f, 230.221664f}, {627.759338f, 333.010773f}, {627.759338f, 333.010773f}}},
     "level 01_puzzle_solved puzzle.png", {512.945557f, 260.072845f}},
    {4, "Puzzle_4", "level 04_puzzle_bg.png", "level 04_puzzle strock.png", {511.027222f, 350.91449f},
     "level 04_puzzle_part_0%d.png",
     {"level 04_puzzle_part_01.png", "level 04_puzzle_part_02.png", "level 04_puzzle_part_03.png",
      "level 04_puzzle_part_04.png"},
     {{{763.622559f, 455.822662f}, {566.961365f, 393.889801f}, {573.932861f, 411.886017f}},
      {{738.654846f, 247.164032f}, {451.039886f, 412.858765f}, {451.039886f, 412.858765f}},
      {{267.348969f, 238.165924f}, {446.176056f, 300.098785f}, {446.176056f, 301.098785f}},
      {{275.293213f, 444.797974f}, {579.93158f, 299.044952f}, {579.93158f, 300.044952f}}},
     "level 01_puzzle_solved puzzle.png", {512.945557f, 260.072845f}},
};
// clang-format on

void PrintTo(const ExpectedPuzzle& puzzle, std::ostream* os) {
  *os << puzzle.screenId;
}

// Each record runs through two tests, one for the pictures and places of the whole puzzle and one
// for its pieces.
class PuzzleRecord : public ::testing::TestWithParam<ExpectedPuzzle> {};

TEST_P(PuzzleRecord, PicturesAndPlaces) {
  const ExpectedPuzzle& want = GetParam();
  const PuzzleData& got = puzzleDataFor(want.caseNumber);
  EXPECT_EQ(got.caseNumber, want.caseNumber);
  EXPECT_EQ(got.screenId, want.screenId);
  EXPECT_EQ(got.backgroundImage, want.background);
  EXPECT_EQ(got.outlineImage, want.outline);
  EXPECT_EQ(got.outlinePosition, want.outlinePosition);
  // Case 3 writes its piece files with a hyphen, "level-03", while its background and outline use
  // a blank, so the pattern cannot be derived from the other names.
  EXPECT_EQ(got.piecePattern, want.pattern);
  // All three records expect the same solved picture at the same place, which is why cases 3 and 4
  // also name a "level 01" file.
  EXPECT_EQ(got.solvedImage, want.solved);
  EXPECT_EQ(got.solvedPosition, want.solvedPosition);
}

TEST_P(PuzzleRecord, EveryPieceHomeTargetSnapAndImage) {
  const ExpectedPuzzle& want = GetParam();
  const PuzzleData& got = puzzleDataFor(want.caseNumber);
  // Both length checks are fatal because the loop indexes three lists by the length of one.
  ASSERT_EQ(got.pieces.size(), want.pieces.size());
  ASSERT_EQ(want.pieceImages.size(), want.pieces.size());
  for (std::size_t k = 0; k < want.pieces.size(); ++k) {
    SCOPED_TRACE("piece " + std::to_string(k + 1));
    EXPECT_EQ(got.pieces[k].home, want.pieces[k].home);
    EXPECT_EQ(got.pieces[k].target, want.pieces[k].target);
    // Compared apart from the target because the two may differ. The second and third points of a
    // piece are equal throughout case 3, but 17 or more apart in height throughout case 1, so case
    // 3 alone would not reveal a mix-up.
    EXPECT_EQ(got.pieces[k].snap, want.pieces[k].snap);
    // The list counts from 0 and pieceImage from 1: in case 3, k = 4 asks for piece 5 and expects
    // "level-03_puzzle_part_05.png".
    EXPECT_EQ(got.pieceImage(static_cast<int>(k) + 1), want.pieceImages[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPuzzles, PuzzleRecord, ::testing::ValuesIn(kExpectedPuzzles),
                         [](const ::testing::TestParamInfo<ExpectedPuzzle>& info) {
                           // Converted explicitly because the framework wants a std::string and
                           // the field is a plain C string.
                           return std::string(info.param.screenId);
                         });

TEST(PuzzleTable, EveryPuzzleUsesTheDotAsItsMarker) {
  // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(kMarkerImage, "dot.png");
}

}  // namespace
