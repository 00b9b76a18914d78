// The asset manifest: it parses, it names every file that any screen asks for, and its sizes keep the
// game playable (no hidden object covers another one's place or a panel button).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/asset_manifest.h"
#include "content/search_scene_data.h"
#include "finale/finale_data.h"
#include "puzzle/puzzle_data.h"
#include "support/temp_dir.h"

// The extern is needed because a const at namespace scope is otherwise private to its source file.
// The declaration must also stay outside the unnamed namespace below, where it would name a
// different variable and fail to link.
extern const char* const kAssetManifestText;

namespace {

namespace fs = std::filesystem;
using eng::Vec2;

// Built on the first call and kept for the whole run, so the many lookups do not walk the list
// again. If a name were listed twice, emplace would keep the first entry; the uniqueness test
// below is what reports the second.
const std::map<std::string, AssetEntry>& manifestByName() {
  static const std::map<std::string, AssetEntry> kByName = [] {
    std::map<std::string, AssetEntry> byName;
    for (const AssetEntry& entry : assetManifest()) byName.emplace(entry.name, entry);
    return byName;
  }();
  return kByName;
}

// Gives null for an unknown name, so callers test the result before using it. The pointer leads
// into the static map and stays valid between calls. The match is exact, including case and
// blanks.
const AssetEntry* find(const std::string& name) {
  auto it = manifestByName().find(name);
  return it == manifestByName().end() ? nullptr : &it->second;
}

// A box of the entry's size centred at a design point; a point on an edge counts as inside, as in the
// game's hit tests.
bool boxContains(Vec2 centre, const AssetEntry& entry, Vec2 point) {
  // Halving by 2.0f keeps the half pixel of odd sizes: a width of 65 reaches 32.5 to either side,
  // where integer division would stop at 32.
  return std::fabs(point.x - centre.x) <= entry.width / 2.0f &&
         std::fabs(point.y - centre.y) <= entry.height / 2.0f;
}

// Two centred boxes meet when, on both axes, their centres are no further apart than half the sum
// of their sizes. Widths of 100 and 60 meet up to a distance of 80. Touching edges count as
// meeting, so neighbours need a real gap.
bool boxesMeet(Vec2 a, const AssetEntry& ea, Vec2 b, const AssetEntry& eb) {
  return std::fabs(a.x - b.x) <= (ea.width + eb.width) / 2.0f &&
         std::fabs(a.y - b.y) <= (ea.height + eb.height) / 2.0f;
}

// Binary mode hands the parser the line ends exactly as they are on disk. A file that cannot be
// opened gives an empty string rather than an error, so the caller has to check for that.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AssetManifest, CompiledInTableParsesAndMatchesTheSourceFile) {
  // Starting from a text that is not empty proves that a successful parse clears the error, rather
  // than leaving it untouched.
  std::string error = "unset";
  const std::vector<AssetEntry> compiled = parseAssetManifest(kAssetManifestText, &error);
  EXPECT_EQ(error, "");
  // The lower bound keeps the comparisons that follow from passing on two tables that are both
  // empty or cut short.
  ASSERT_GT(compiled.size(), 600u);
  EXPECT_EQ(compiled.size(), assetManifest().size());

  // A stale build would carry an old copy: the table must be the file as it is now.
  const std::string source = readText(fs::path(FIVECASES_SOURCE_DIR) / "assets" / "manifest.txt");
  ASSERT_FALSE(source.empty());
  const std::vector<AssetEntry> fromFile = parseAssetManifest(source, &error);
  EXPECT_EQ(error, "");
  // Fatal on purpose: the loop indexes both lists by the length of one. Comparing position by
  // position also checks the order, which the missing-file report relies on.
  ASSERT_EQ(fromFile.size(), compiled.size());
  for (std::size_t i = 0; i < compiled.size(); ++i) EXPECT_EQ(fromFile[i].name, compiled[i].name);
}

TEST(AssetManifest, NamesAreUniqueAndTypesHaveTheirSizes) {
  std::set<std::string> names;
  for (const AssetEntry& entry : assetManifest()) {
    SCOPED_TRACE(entry.name);
    // The second member of insert's result is false when the name was already in the set.
    EXPECT_TRUE(names.insert(entry.name).second) << "listed twice";
    if (entry.type == "image") {
      EXPECT_GT(entry.width, 0);
      EXPECT_GT(entry.height, 0);
      // The suffix is cut by counting back from the end, which needs a name of at least four
      // characters; with a shorter one the subtraction wraps and substr throws.
      EXPECT_EQ(entry.name.substr(entry.name.size() - 4), ".png");
    } else {
      // Only pictures carry a size. Sounds and particle descriptions are written with "-" and must
      // come out as 0 by 0.
      EXPECT_EQ(entry.width, 0);
      EXPECT_EQ(entry.height, 0);
    }
    if (entry.type == "particle") {
      EXPECT_EQ(entry.name.substr(entry.name.size() - 6), ".plist");
    }
  }
}

// One input mixes the forms a hand-edited file may take: a comment, an empty line, a Windows line
// end after the first entry and no line end at all after the last. The exact comparison of the
// first name would fail if the carriage return stayed attached to it, and the count of three would
// fail if the unfinished last line were dropped.
TEST(AssetManifestParser, ReadsBlanksInNamesCommentsAndWindowsLineEnds) {
  std::string error = "unset";
  const auto entries = parseAssetManifest(
      "# a comment\n\nimage\tbutton\t64x48\tButton Tap copy.png\r\n"
      "sound\teffect\t-\tButton Tap.wav\n"
      "particle\tparticle\t-\tright.plist",
      &error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].type, "image");
  EXPECT_EQ(entries[0].category, "button");
  EXPECT_EQ(entries[0].name, "Button Tap copy.png");
  EXPECT_EQ(entries[0].width, 64);
  EXPECT_EQ(entries[0].height, 48);
  EXPECT_EQ(entries[1].name, "Button Tap.wav");
  EXPECT_EQ(entries[1].width, 0);
  EXPECT_EQ(entries[2].type, "particle");
}

// Both headings stand after a blank line and have entries below them before the next blank. A
// parser that simply took the nearest comment above an entry would give c.wav the remark on the
// group and d.mp3 the remark inside it; both must report "Sounds" instead.
TEST(AssetManifestParser, AHeadingNamesTheSectionOfTheEntriesBelowIt) {
  std::string error;
  const auto entries = parseAssetManifest(
      "# About the file: not a heading,\n# and neither is this.\n\n# Main menu\n"
      "image\tbackground\t8x8\ta.png\nimage\tbutton\t8x8\tb.png\n\n"
      "# Sounds\n# a remark on the group, after its heading\nsound\teffect\t-\tc.wav\n"
      "# a remark inside the group\nsound\tmusic\t-\td.mp3\n",
      &error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].section, "Main menu");
  EXPECT_EQ(entries[1].section, "Main menu");
  EXPECT_EQ(entries[2].section, "Sounds");
  EXPECT_EQ(entries[3].section, "Sounds") << "a remark between entries starts no section";
}

struct MalformedLine {
  const char* label;
  const char* line;
};

// Each row breaks one rule of the format, so the label shown by the trace tells which rule the
// parser failed to enforce.
TEST(AssetManifestParser, StopsAtAMalformedLineAndSaysWhere) {
  const MalformedLine cases[] = {
      {"three fields", "image\tbutton\t64x64"},
      {"five fields", "image\tbutton\t64x64\ta.png\textra"},
      {"blanks for tabs", "image button 64x64 a.png"},
      {"unknown type", "picture\tbutton\t64x64\ta.png"},
      {"empty category", "image\t\t64x64\ta.png"},
      {"image without size", "image\tbutton\t-\ta.png"},
      {"zero width", "image\tbutton\t0x64\ta.png"},
      {"missing height", "image\tbutton\t64x\ta.png"},
      {"letters in size", "image\tbutton\tAxB\ta.png"},
      {"negative size", "image\tbutton\t-4x4\ta.png"},
      {"sound with size", "sound\teffect\t10x10\ta.wav"},
      {"empty name", "image\tbutton\t64x64\t"},
      {"trailing blank in name", "image\tbutton\t64x64\ta.png "},
      {"path in name", "image\tbutton\t64x64\tsub/a.png"},
  };
  for (const MalformedLine& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    const std::string text = std::string("image\tbutton\t64x64\tgood.png\n# note\n") + c.line +
                             "\nimage\tbutton\t64x64\tafter.png\n";
    const auto entries = parseAssetManifest(text, &error);
    ASSERT_EQ(entries.size(), 1u) << "only the lines before the bad one are kept";
    EXPECT_EQ(entries[0].name, "good.png");
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  }
}

// The checks are not fatal, so one run lists every absent picture along with the screen that wants
// it. The null test is still needed, because a failed EXPECT carries on to the next statement.
void expectImage(const std::string& name, const std::string& where) {
  const AssetEntry* entry = find(name);
  EXPECT_TRUE(entry != nullptr) << where << ": \"" << name << "\" is not in the manifest";
  if (entry) {
    EXPECT_EQ(entry->type, "image") << name;
  }
}

TEST(AssetManifest, ListsEveryPictureOfTheTwentyStages) {
  for (const SearchSceneData& data : allSearchSceneData()) {
    // Frames are numbered from 1, so the last one asked for equals the count.
    for (int n = 1; n <= data.backgroundFrameCount; ++n) expectImage(data.backgroundFrame(n), data.screenId);
    for (const SearchObject& object : data.objects) {
      expectImage(object.image, data.screenId);
      expectImage(object.thumbnailImage, data.screenId);
    }
    // These three pictures are optional; a stage without one has nothing to look up, and the value
    // may be read only after the test.
    if (data.clueImage) expectImage(*data.clueImage, data.screenId);
    if (data.deadBodyImage) expectImage(*data.deadBodyImage, data.screenId);
    if (data.inventoryPopupImage) expectImage(*data.inventoryPopupImage, data.screenId);
  }
}

TEST(AssetManifest, ListsEveryFinaleAndPuzzlePicture) {
  for (int c = 1; c <= 5; ++c) {
    const FinaleData& finale = finaleDataFor(c);
    for (const std::string& name :
         {finale.popupImage, finale.suspect1Image, finale.suspect2Image, finale.criminalImage}) {
      expectImage(name, finale.screenId);
    }
  }
  // Only these three cases have a puzzle record, while all five have a finale.
  for (int c : {1, 3, 4}) {
    const PuzzleData& puzzle = puzzleDataFor(c);
    expectImage(puzzle.backgroundImage, puzzle.screenId);
    expectImage(puzzle.outlineImage, puzzle.screenId);
    expectImage(puzzle.solvedImage, puzzle.screenId);
    for (std::size_t k = 1; k <= puzzle.pieces.size(); ++k) {
      // Pieces are numbered from 1, like the digits in their file names, so the loop runs up to
      // and including the size.
      expectImage(puzzle.pieceImage(static_cast<int>(k)), puzzle.screenId);
    }
  }
  // The marker is one constant for all the puzzles, so a single check outside the loop is enough.
  expectImage(kMarkerImage, "puzzles");
}

// The pictures the screens name directly, not through a record.
TEST(AssetManifest, ListsTheScreensFixedPictures) {
  const char* const names[] = {
      "mainscreen_bg.png",
      "mainscren_Vector-Smart-Object-copy-11.png",
      "mainscren_handcuffs.png",
      "mainscren_investigation.png",
      "mainscren_Bloody-Hand-Print---VECTOR.png",
      "mainscren_Play.png",
      "map-screen_bg.png",
      "map-screen_Map.png",
      "map-screen_1.png",
      "map-screen_5.png",
      "home_btn.png",
      "levelscreen_bg.png",
      "levelscreen_levels_label.png",
      "levelscreen_lock.png",
      "levelscreen_Back.png",
      "levelscreen_level-01.png",
      "levelscreen_level-03_02.png",
      "levelscreen_level-05_03.png",
      "pannle.png",
      "home.png",
      "Pause.png",
      "Hint.png",
      "sound.png",
      "mute-sound.png",
      "bg_popup.png",
      "Game-over_frame.png",
      "restart_btn.png",
      "home_frame.png",
      "yes_btn.png",
      "no_btn.png",
      "pause_frame.png",
      "pause_play_btn.png",
      "inventory_tick.png",
      "inventory_ok.png",
      "suspect_bg.png",
      "jail_bg.png",
      "jail_Guilty_Jail.png",
      "jail_Arrested.png",
      "wrong_text.png",
      "lab_bg.png",
      "lab_frame.png",
      "lab_scan-line.png",
      "lab_barown-hair.png",
      "level 05_puzzle_bg.png",
      "new clue.png",
      "shirt_01.png",
      "shirt_07.png",
      "level 05_puzzle_you find new clue.png",
      "particle_texture.png",
  };
  for (const char* name : names) expectImage(name, "screens");
  EXPECT_EQ(find("shirt_08.png"), nullptr) << "the pile has seven shirts";
}

TEST(AssetManifest, ListsEverySoundAndParticleDescription) {
  const std::pair<const char*, const char*> expected[] = {
      {"Button Tap.wav", "sound"},  {"BGM.mp3", "sound"},        {"Correct_tap.mp3", "sound"},
      {"Wrong_tap.wav", "sound"},   {"fire.mp3", "sound"},       {"magical_stars.mp3", "sound"},
      {"Close Vault.mp3", "sound"}, {"Stamp.wav", "sound"},      {"Scanning.mp3", "sound"},
      {"Magnifier.mp3", "sound"},   {"right.plist", "particle"}, {"Hint_Partical.plist", "particle"},
  };
  for (const auto& [name, type] : expected) {
    const AssetEntry* entry = find(name);
    // Fatal, because the next line reads the entry; the test ends at the first name that is
    // absent.
    ASSERT_TRUE(entry != nullptr) << name;
    EXPECT_EQ(entry->type, type) << name;
  }
}

// The panel buttons' centres, where a tap must reach the button and never a hidden object.
const Vec2 kPanelButtonCentres[] = {{73.768211f, 85.441422f},
                                    {824.500977f, 85.441422f},
                                    {957.365417f, 85.441422f},
                                    {205.578217f, 85.441422f}};

// The parameter is a zero-based index into allSearchSceneData(), which makes each stage a test of
// its own.
class StageObjectSizes : public ::testing::TestWithParam<int> {};

// Pictures may overlap, as long as none reaches the centre of another or of a panel button. An
// object 80 wide at x 200 covers 160 to 240, edges included, so on the same height a neighbour at
// 240 fails and one at 241 passes. Both directions are checked, because a large picture can cover
// a small one's centre without the reverse being true.
TEST_P(StageObjectSizes, NoObjectCoversAnotherObjectsPlaceOrAPanelButton) {
  const SearchSceneData& data = allSearchSceneData()[static_cast<std::size_t>(GetParam())];
  for (int k = 0; k < 10; ++k) {
    const AssetEntry* entry = find(data.objects[k].image);
    ASSERT_TRUE(entry != nullptr) << data.objects[k].image;
    const Vec2 centre = data.objects[k].position;
    for (int other = 0; other < 10; ++other) {
      // A box contains its own centre, so comparing an object with itself would fail every time.
      if (other == k) continue;
      EXPECT_FALSE(boxContains(centre, *entry, data.objects[other].position))
          << "object " << k + 1 << " covers object " << other + 1;
    }
    for (Vec2 button : kPanelButtonCentres) {
      EXPECT_FALSE(boxContains(centre, *entry, button))
          << "object " << k + 1 << " covers the button at " << button.x;
    }
    // Small enough to be a hidden object rather than a piece of scenery.
    EXPECT_LE(entry->width * entry->height, 100 * 100) << entry->name;
  }
}

// The upper end of Range is excluded, so this runs indices 0 to 19. A further stage would need a
// larger bound here to be tested.
INSTANTIATE_TEST_SUITE_P(AllStages, StageObjectSizes, ::testing::Range(0, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The screen id becomes part of the test name. The framework accepts
                           // only letters, digits and underscores there and no duplicates, so the
                           // ids must keep to that.
                           return allSearchSceneData()[static_cast<std::size_t>(info.param)].screenId;
                         });

TEST(AssetManifestLayout, ShirtPileCoversTheNewClue) {
  const Vec2 shirts[] = {{525.942993f, 418.857513f}, {540.048157f, 315.014557f}, {615.761902f, 397.861938f},
                         {468.063324f, 409.859406f}, {492.058258f, 374.920837f}, {405.157684f, 369.975922f},
                         {518.971497f, 290.046875f}};
  const Vec2 clue{538.913208f, 380.919556f};
  const AssetEntry* clueEntry = find("new clue.png");
  ASSERT_TRUE(clueEntry != nullptr);
  // Every point of the clue's picture lies under some shirt, so the pile must be moved to reach it.
  for (int i = 0; i <= 10; ++i) {
    for (int j = 0; j <= 10; ++j) {
      // The factor runs from -0.5 to 0.5 in steps of a tenth, giving 11 by 11 sample points from
      // edge to edge. For a picture 100 wide, i = 3 lies 20 left of the centre.
      const Vec2 point{clue.x + clueEntry->width * (i / 10.0f - 0.5f),
                       clue.y + clueEntry->height * (j / 10.0f - 0.5f)};
      bool covered = false;
      for (int k = 0; k < 7; ++k) {
        // The positions above are in the order of the file numbers: shirts[0] belongs to
        // "shirt_01.png". Reordering one without the other would test the wrong size at each
        // place.
        const AssetEntry* shirt = find("shirt_0" + std::to_string(k + 1) + ".png");
        ASSERT_TRUE(shirt != nullptr);
        covered = covered || boxContains(shirts[k], *shirt, point);
      }
      EXPECT_TRUE(covered) << "(" << point.x << ", " << point.y << ") is bare";
    }
  }
}

// The places are centres in design points, and the sizes come from the manifest through the two
// image names.
struct ButtonPair {
  const char* label;
  const char* imageA;
  Vec2 a;
  const char* imageB;
  Vec2 b;
};

TEST(AssetManifestLayout, NeighbouringButtonsDoNotOverlap) {
  // The stage rows repeat the grid of the level select by hand, so a change there must be made
  // here too. Stages 1 and 2 share a height, so only the horizontal distance can part them: 723 -
  // 290 is 433, and the two widths together must stay below 866. Stages 1 and 3 share a column and
  // are 412 - 175 = 237 apart, so their heights together must stay below 474.
  const ButtonPair pairs[] = {
      {"game over", "home_btn.png", {352, 235}, "restart_btn.png", {677, 235}},
      {"home question", "yes_btn.png", {352, 235}, "no_btn.png", {677, 235}},
      {"suspects", "suspect-01_level_01.png", kSuspect1Position, "suspect-02_level_01.png",
       kSuspect2Position},
      {"stages 1 and 2", "levelscreen_level-01.png", {290, 412}, "levelscreen_level-01_01.png", {723, 412}},
      {"stages 1 and 3", "levelscreen_level-01.png", {290, 412}, "levelscreen_level-01_02.png", {290, 175}},
      {"stages 3 and 4",
       "levelscreen_level-01_02.png",
       {290, 175},
       "levelscreen_level-01_03.png",
       {723, 175}},
      {"home and sound", "home.png", kPanelButtonCentres[0], "sound.png", kPanelButtonCentres[3]},
      {"pause and hint", "Pause.png", kPanelButtonCentres[1], "Hint.png", kPanelButtonCentres[2]},
  };
  for (const ButtonPair& pair : pairs) {
    SCOPED_TRACE(pair.label);
    const AssetEntry* a = find(pair.imageA);
    const AssetEntry* b = find(pair.imageB);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(boxesMeet(pair.a, *a, pair.b, *b));
  }
}

// The level select puts a lock and its button on the same centre, so being smaller on both axes is
// enough to fit inside. One button, stage 2 of case 2, is measured here for the rest.
TEST(AssetManifestLayout, LockSitsInsideItsStageButton) {
  const AssetEntry* lock = find("levelscreen_lock.png");
  const AssetEntry* button = find("levelscreen_level-02_01.png");
  ASSERT_TRUE(lock && button);
  EXPECT_LT(lock->width, button->width);
  EXPECT_LT(lock->height, button->height);
}

class MissingAssets : public ::testing::Test {
 protected:
  // An empty path would make the file names relative to the working directory, and the tests would
  // then create and delete files there. A fatal failure in SetUp keeps the test body from running.
  void SetUp() override { ASSERT_FALSE(tmp_.path().empty()); }
  void createAll() {
    // Each stream is a temporary that closes its file at the end of the statement, so the file is
    // complete before the next one is opened. The tests depend on the name alone; the content is a
    // filler.
    for (const AssetEntry& entry : assetManifest()) std::ofstream(dir_ / entry.name) << "x";
  }
  // Must be declared before dir_, since members are initialised in order of declaration and dir_
  // takes its path from this one.
  test_support::TempDir tmp_;
  fs::path dir_{tmp_.path()};
};

// The report is compared entry by entry, so this is also the test that fixes its order.
TEST_F(MissingAssets, EmptyDirectoryMissesEverythingInManifestOrder) {
  const std::vector<std::string> missing = missingAssets(dir_.string());
  ASSERT_EQ(missing.size(), assetManifest().size());
  for (std::size_t i = 0; i < missing.size(); ++i) EXPECT_EQ(missing[i], assetManifest()[i].name);
}

TEST_F(MissingAssets, CompleteDirectoryMissesNothing) {
  createAll();
  EXPECT_TRUE(missingAssets(dir_.string()).empty());
}

// Starts from a complete folder and spoils four names, so the report must hold those and nothing
// else. Two are plainly deleted, both with blanks in their names; the other two are replaced by
// something that resembles the file.
TEST_F(MissingAssets, ReportsExactlyTheAbsentFilesAndIgnoresLookalikes) {
  createAll();
  fs::remove(dir_ / "Button Tap.wav");
  fs::remove(dir_ / "level 01_01 clue 01.png");
  // A folder by the name of a file is not the file, and a differently-cased name is another file.
  fs::remove(dir_ / "pannle.png");
  fs::create_directory(dir_ / "pannle.png");
  fs::remove(dir_ / "Hint.png");
  std::ofstream(dir_ / "hint.png") << "x";
  const std::vector<std::string> missing = missingAssets(dir_.string());
  // Collected into a set because only the choice of names matters here; the order is covered by
  // the empty-directory test.
  std::set<std::string> got(missing.begin(), missing.end());
  EXPECT_EQ(got,
            (std::set<std::string>{"Button Tap.wav", "level 01_01 clue 01.png", "pannle.png", "Hint.png"}));
}

// A folder that does not exist must give the full list, just as an empty one does, and not an
// exception.
TEST(MissingAssetsWithoutDirectory, ANonexistentDirectoryMissesEverything) {
  EXPECT_EQ(missingAssets("/nonexistent/fivecases/assets").size(), assetManifest().size());
}

}  // namespace
