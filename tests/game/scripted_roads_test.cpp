// The roads a player rarely takes, walked from outside through the real `fivecases` binary: other
// window sizes, the clock running out behind another pop-up, the puzzles of cases 3 and 4, a recorded
// window session replayed headless, the background while paused, and replaying a stage after game
// over. Where `state` has no field for a thing (the size a picture is drawn at), the screenshot is
// measured: every placeholder picture is one flat colour per kind with a thin border.

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/image.h"
#include "engine/sdl/sdl_services.h"
#include "scripted_play_rig.h"
#include "support/temp_dir.h"

namespace {

using namespace scripted_play;

// ---------------------------------------------------------------------------------------------------
// Measuring screenshots

struct Colour {
  int r, g, b;
  bool operator<(const Colour& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// A pixel box, x and y counted from the top left of the picture as the PNG stores it.
struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty while right < left
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class Shot {
 public:
  explicit Shot(const std::string& path) {
    std::string error;
    image_ = eng::sdl::makeImageDecoder()->decodeFile(path, &error);
    EXPECT_TRUE(image_.has_value()) << path << ": " << error;
  }
  bool ok() const { return image_.has_value(); }
  int width() const { return image_ ? image_->width() : 0; }
  int height() const { return image_ ? image_->height() : 0; }

  Colour at(int x, int y) const {
    const auto& p = image_->rgba();
    const std::size_t i = (static_cast<std::size_t>(y) * image_->width() + x) * 4;
    return {p[i], p[i + 1], p[i + 2]};
  }
  // The commonest colour in a box: a placeholder's fill, whatever its label covers.
  Colour dominant(const PixelBox& box) const {
    std::map<Colour, int> counts;
    for (int y = box.top; y <= box.bottom; ++y)
      for (int x = box.left; x <= box.right; ++x) ++counts[at(x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
  }
  // The bounding box of every pixel of `colour` inside `within`.
  PixelBox extent(Colour colour, const PixelBox& within) const {
    PixelBox found{within.right + 1, within.bottom + 1, within.left - 1, within.top - 1};
    for (int y = within.top; y <= within.bottom; ++y) {
      for (int x = within.left; x <= within.right; ++x) {
        const Colour c = at(x, y);
        if (c.r != colour.r || c.g != colour.g || c.b != colour.b) continue;
        found.left = std::min(found.left, x);
        found.right = std::max(found.right, x);
        found.top = std::min(found.top, y);
        found.bottom = std::max(found.bottom, y);
      }
    }
    return found;
  }
  // A box given in fractions of the picture, so one region serves every window size.
  PixelBox fraction(double left, double top, double right, double bottom) const {
    return {static_cast<int>(left * width()), static_cast<int>(top * height()),
            static_cast<int>(right * width()) - 1, static_cast<int>(bottom * height()) - 1};
  }
  // A square of 2·half + 1 pixels around a design point, on this picture's world.
  PixelBox around(Point design, int half) const {
    const int x = static_cast<int>(design.x * width() / 1024.0);
    const int y = height() - 1 - static_cast<int>(design.y * height() / 768.0);
    return {std::max(0, x - half), std::max(0, y - half), std::min(width() - 1, x + half),
            std::min(height() - 1, y + half)};
  }

 private:
  std::optional<eng::Image> image_;
};

// ---------------------------------------------------------------------------------------------------
// Other window sizes

struct MenuMeasure {
  PixelBox play, artwork, handPrint, bobbingPair;
  Colour cornerOfBackground;
  double playScaleX = 0, playScaleY = 0;
};

// Some measurements below find a picture by its one flat colour, so they run on the pack drawn in the
// labelled-card style, made once for the test program whatever style the build uses.
const std::string& cardPack() {
  static test_support::TempDir dir;
  static const bool made = [] {
    const std::string command = quoted(FIVECASES_ART_PACK_TOOL) + " --style cards --manifest " +
                                quoted(std::string(FIVECASES_SOURCE_DIR) + "/assets/manifest.txt") +
                                " --out " + quoted(dir.path());
    return std::system(command.c_str()) == 0;
  }();
  EXPECT_TRUE(made) << "the card pack could not be made";
  return dir.path();
}

class WindowSizes : public ScriptedPlay {
 protected:
  MenuMeasure measureMenu(const std::string& window) {
    extraArguments = " --window " + window + " --assets " + quoted(cardPack());
    const std::string path = dir.path() + "/menu-" + window + ".png";
    Script s;
    s.wait(3.0).say("screenshot " + path).state();
    const auto st = play(s, 1);
    MenuMeasure m;
    m.playScaleX = st[0]["scene"]["playButton"].value("scaleX", 0.0);
    m.playScaleY = st[0]["scene"]["playButton"].value("scaleY", 0.0);
    const Shot shot(path);
    if (!shot.ok()) return m;
    // The Play button's own colour, taken from its middle row left of the label.
    const Colour button = shot.dominant(shot.around({440, 347}, 4));
    const Colour menuPicture = shot.dominant(shot.around({512, 200}, 6));  // the artwork's lower part
    m.play = shot.extent(button, shot.fraction(0, 0, 1, 1));
    m.artwork = shot.extent(menuPicture, shot.fraction(0, 0.45, 1, 1));
    m.handPrint = shot.extent(menuPicture, shot.fraction(0, 0, 0.3, 0.45));
    m.bobbingPair = shot.extent(menuPicture, shot.fraction(0.25, 0, 0.75, 0.45));
    m.cornerOfBackground = shot.at(shot.width() - 20, shot.height() - 20);
    return m;
  }
};

TEST_F(WindowSizes, MainMenuScalesBackgroundArtworkAndPlayButAnimatedPicturesEndAtImageSize) {
  const MenuMeasure small = measureMenu("1024x768");
  const MenuMeasure large = measureMenu("2048x1536");
  EXPECT_FLOAT_EQ(small.playScaleX, 1.0f);
  EXPECT_FLOAT_EQ(large.playScaleX, 2.0f);
  EXPECT_FLOAT_EQ(large.playScaleY, 2.0f);

  ASSERT_GT(small.play.width(), 100) << "the Play button is on screen at 3.0 s";
  struct Row {
    const char* picture;
    PixelBox smallBox, largeBox;
    double expectedRatio;
  };
  const Row rows[] = {{"Play button", small.play, large.play, 2.0},
                      {"artwork", small.artwork, large.artwork, 2.0},
                      {"hand print", small.handPrint, large.handPrint, 1.0},
                      {"handcuffs and investigation picture", small.bobbingPair, large.bobbingPair, 1.0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.picture);
    ASSERT_GT(row.smallBox.width(), 20);
    // Borders are a pixel or two wide and do not scale, hence the slack of a few pixels.
    EXPECT_NEAR(row.largeBox.width(), row.smallBox.width() * row.expectedRatio, 6);
    if (row.expectedRatio == 2.0) {
      EXPECT_NEAR(row.largeBox.height(), row.smallBox.height() * row.expectedRatio, 6);
    }
  }
  // The two bobbing pictures stand further apart on the larger world (their positions scale), so
  // only the hand print's height can be compared exactly; the pair must still be far from doubled.
  EXPECT_NEAR(large.handPrint.height(), small.handPrint.height(), 3);
  EXPECT_LT(large.bobbingPair.height(), small.bobbingPair.height() * 1.3);

  EXPECT_EQ(large.cornerOfBackground.r, small.cornerOfBackground.r) << "the background fills the large world";
  EXPECT_EQ(large.cornerOfBackground.g, small.cornerOfBackground.g);
  EXPECT_EQ(large.cornerOfBackground.b, small.cornerOfBackground.b);
}

TEST_F(ScriptedPlay, DesignPointsHitOnAWideWorldFromTheMenuIntoAStage) {
  extraArguments = " --window 1280x720 --assets " + quoted(cardPack());
  const std::string before = dir.path() + "/sound-before.png";
  const std::string after = dir.path() + "/sound-after.png";
  Script s;
  s.wait(3.6).state().tap(kPlay).wait(0.25).state();  // 0, 1: pressed, not yet gone
  s.wait(1.25).tap(kMarkers[0]).wait(1.5).state();    // 2
  intoStage(s, 1).state();                            // 3
  s.say("screenshot " + before);
  s.tap(kSoundButton).wait(0.5).say("screenshot " + after);
  s.tap(kCase1Body).tap(kCase1Crime[0]).tap(kHintButton).wait(0.05).state();  // 4
  const auto st = play(s, 5);

  EXPECT_FLOAT_EQ(st[0]["scene"]["playButton"]["scaleX"].get<float>(), 1.25f);
  EXPECT_FLOAT_EQ(st[0]["scene"]["playButton"]["scaleY"].get<float>(), 0.9375f);
  EXPECT_EQ(st[1]["scene"]["newGamePending"], true);
  EXPECT_FLOAT_EQ(st[1]["scene"]["playButton"]["scaleX"].get<float>(), 1.09375f)
      << "the press leaves the mean of the two factors";
  EXPECT_FLOAT_EQ(st[1]["scene"]["playButton"]["scaleY"].get<float>(), 1.09375f);
  EXPECT_EQ(st[2]["screen"], "LevelScene");
  EXPECT_EQ(st[2]["LEVELS"][0], 1);
  EXPECT_EQ(st[3]["screen"], "LevelScene1");
  EXPECT_EQ(st[4]["scene"]["bodyExamined"], true);
  EXPECT_EQ(st[4]["scene"]["score"], 10) << "the first object is found at its design point";
  EXPECT_EQ(st[4]["scene"]["objectState"][0], 101);
  EXPECT_EQ(st[4]["HINTS"], 1) << "the hint button is hit too";
  EXPECT_EQ(st[4]["MUSIC"], 0) << "and the sound button";

  // The sound button is drawn at 64 × 64 · (1.25, 0.9375) before the press and 64 · 1.09375 on both
  // axes after it; its fill is measured inside the frame the border leaves.
  const Shot shotBefore(before);
  const Shot shotAfter(after);
  ASSERT_TRUE(shotBefore.ok() && shotAfter.ok());
  const Colour fill = shotBefore.dominant(shotBefore.around(kSoundButton, 4));
  const PixelBox b = shotBefore.extent(fill, shotBefore.around(kSoundButton, 70));
  const PixelBox a = shotAfter.extent(fill, shotAfter.around(kSoundButton, 70));
  EXPECT_NEAR(b.width() - b.height(), 80 - 60, 2);
  EXPECT_NEAR(a.width(), a.height(), 1) << "square after the press on a 16:9 world";
  EXPECT_NEAR(a.width() - b.width(), 70 - 80, 2);
}

// ---------------------------------------------------------------------------------------------------
// The clock runs out behind another pop-up

struct ClockOutBehind {
  const char* name;
  // What lies below the game over: a button of the pop-up there, or (the home question's buttons
  // stand exactly under the game over's own) the picture, which must cost nothing now.
  Point tapUnder;
  std::vector<std::string> under;  // pop-ups still open below the game over
  bool inventoryKeyWritten;
};

class ClockOutBehindPopup : public ScriptedPlay, public testing::WithParamInterface<ClockOutBehind> {};

TEST_P(ClockOutBehindPopup, GameOverComesOnTopAndOnlyItsButtonsAnswer) {
  const ClockOutBehind& c = GetParam();
  const std::string popup = c.name;
  seed({{"lvl_1_2", 1002}});
  Script s;
  toLevelSelect(s, 1);
  intoStage(s, 2);
  if (popup == "home") {
    s.tap(kHomeButton).wait(0.05);
  } else {
    findNine(s, kCase1Stage2).tap(kCase1Stage2[9]).wait(1.1);
    if (popup == "inventory") s.tap(kCase1Stage2Clue).wait(0.05);
  }
  s.state();                                   // 0: the pop-up is up
  s.wait(122).state();                         // 1: the clock has run out behind it
  s.tap(c.tapUnder).wait(1.1).state();         // 2
  s.tap(kPopupRight).wait(0.05).state();       // 3: restart, the game over's own button
  s.wait(1.0).say("back").wait(0.05).state();  // 4
  const auto st = play(s, 5);

  EXPECT_EQ(st[0]["scene"]["popup"], popup);
  EXPECT_EQ(st[1]["scene"]["popup"], "gameover");
  std::vector<std::string> expectedOpen = c.under;
  expectedOpen.push_back("gameover");
  EXPECT_EQ(st[1]["scene"]["openPopups"], expectedOpen);
  EXPECT_EQ(st[1]["scene"]["clockLabel"], "00:00");
  const json unlocked =
      c.inventoryKeyWritten ? json{{"lvl_1_2", 1002}, {"lvl_1_3", 1003}} : json{{"lvl_1_2", 1002}};
  EXPECT_EQ(st[1]["keys"], unlocked) << "an unlock written before the game over stays";

  EXPECT_EQ(st[2]["screen"], "LevelScene1_1") << "the pop-up below took the tap";
  EXPECT_EQ(st[2]["scene"]["popup"], "gameover");
  EXPECT_EQ(st[2]["scene"]["openPopups"], expectedOpen);
  EXPECT_EQ(st[2]["keys"], unlocked);
  EXPECT_EQ(st[2]["scene"]["score"], st[1]["scene"]["score"]);

  EXPECT_EQ(st[3]["screen"], "LevelScene1_1");
  EXPECT_EQ(st[3]["fading"], true) << "the game over's restart answers";
  EXPECT_EQ(st[4]["screen"], "Map_Screen");
  EXPECT_EQ(st[4]["keys"], unlocked);
}

INSTANTIATE_TEST_SUITE_P(Popups, ClockOutBehindPopup,
                         testing::Values(ClockOutBehind{"home", kEmptyPicture, {"home"}, false},
                                         ClockOutBehind{"clue", kCase1Stage2Clue, {"clue"}, false},
                                         ClockOutBehind{"inventory", kPopupMiddle, {"inventory"}, true}),
                         [](const testing::TestParamInfo<ClockOutBehind>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------------
// The puzzles of cases 3 and 4

struct PuzzleRoad {
  const char* name;
  int caseNumber;
  StoredKeys seeded;
  Objects stage4;
  Point clue;
  std::vector<PuzzlePiece> pieces;
  std::vector<Point> landings;  // where each piece ends once snapped
  const char* finale;
  Point innocent;
  const char* crimeScene;
};

const PuzzleRoad kPuzzleRoads[] = {
    {"Puzzle3",
     3,
     {{"Case2Solve", 10002}, {"lvl_3_4", 3004}},
     {{797, 320},
      {693, 262},
      {142, 215},
      {389, 385},
      {412, 450},
      {980, 527},
      {821, 371},
      {522, 149},
      {799, 546},
      {955, 302}},
     {442, 131},
     {{{517.998718, 487.761871}, {514.053223, 379.946808}},
      {{284.372375, 461.821411}, {417.155151, 380.919556}},
      {{747.734009, 225.195694}, {425.099426, 336.98291}},
      {{737.682068, 477.791016}, {597.927795, 360.977844}},
      {{293.451538, 230.221664}, {627.759338, 333.010773}}},
     {{514.053223, 379.946808},
      {417.155151, 380.919556},
      {425.099426, 336.98291},
      {597.927795, 360.977844},
      {627.759338, 333.010773}},
     "Puzzle_3",
     kSuspect2,
     "LevelScene3"},
    {"Puzzle4",
     4,
     {{"Case3Solve", 10002}, {"lvl_4_4", 4004}},
     {{246, 370},
      {573, 194},
      {1003, 303},
      {54, 154},
      {866, 352},
      {412, 593},
      {740, 208},
      {801, 456},
      {236, 619},
      {884, 152}},
     {601, 460},
     {{{763.622559, 455.822662}, {566.961365, 393.889801}},
      {{738.654846, 247.164032}, {451.039886, 412.858765}},
      {{267.348969, 238.165924}, {446.176056, 300.098785}},
      {{275.293213, 444.797974}, {579.93158, 299.044952}}},
     {{573.932861, 411.886017}, {451.039886, 412.858765}, {446.176056, 301.098785}, {579.93158, 300.044952}},
     "Puzzle_4",
     kSuspect1,
     "LevelScene4"},
};

class PuzzleRoads : public ScriptedPlay, public testing::WithParamInterface<PuzzleRoad> {};

TEST_P(PuzzleRoads, EveryPieceDraggedToItsMarkerThenTheWrongArrestLeadsToTheCrimeScene) {
  const PuzzleRoad& r = GetParam();
  const int n = static_cast<int>(r.pieces.size());
  seed(r.seeded);
  Script s;
  toLevelSelect(s, r.caseNumber);
  intoStage(s, 4);
  findNine(s, r.stage4).tap(r.stage4[9]).wait(1.1).tap(r.clue).wait(0.05);
  s.tap(kPopupMiddle).wait(1.05).state();  // 0: the puzzle
  for (int k = 0; k < n - 1; ++k) s.drag(r.pieces[k].home, r.pieces[k].target);
  s.wait(0.05).state();                                      // 1: all but the last
  s.wait(2.5).state();                                       // 2: no completion
  s.drag(r.pieces[n - 1].home, r.pieces[n - 1].target);      //
  s.wait(0.35).state().wait(0.1).state().wait(2.0).state();  // 3, 4, 5
  s.tap(r.innocent).wait(1.05).state().wait(0.1).state();    // 6, 7
  s.wait(2.0).state();                                       // 8
  const auto st = play(s, 9);

  EXPECT_EQ(st[0]["screen"], r.finale);
  EXPECT_EQ(st[0]["scene"]["phase"], "task");
  std::vector<bool> allButLast(n, true);
  allButLast.back() = false;
  EXPECT_EQ(st[1]["scene"]["placed"], allButLast);
  EXPECT_EQ(st[2]["scene"]["phase"], "task") << "the puzzle waits for its last piece";
  EXPECT_EQ(st[2]["ads"], st[0]["ads"]) << "no completion before the last piece";

  EXPECT_EQ(st[3]["scene"]["placed"], std::vector<bool>(n, true));
  EXPECT_EQ(st[3]["ads"], st[0]["ads"]) << "the check runs 0.4 s after the placement";
  EXPECT_EQ(st[4]["ads"], st[0]["ads"].get<int>() + 1);
  EXPECT_EQ(st[5]["scene"]["phase"], "choosing");
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k + 1));
    const json& at = st[5]["scene"]["piecePositions"][k];
    EXPECT_NEAR(at[0].get<double>(), r.landings[k].x, 0.01);
    EXPECT_NEAR(at[1].get<double>(), r.landings[k].y, 0.01);
  }

  EXPECT_EQ(st[6]["scene"]["phase"], "rejected");
  EXPECT_EQ(st[6]["screen"], r.finale);
  EXPECT_EQ(st[7]["screen"], r.crimeScene) << "1.1 s after the wrong tap";
  EXPECT_EQ(st[8]["fading"], false);
  EXPECT_EQ(st[8]["keys"], json(r.seeded)) << "not solved; the open stage stays open";
}

INSTANTIATE_TEST_SUITE_P(Cases, PuzzleRoads, testing::ValuesIn(kPuzzleRoads),
                         [](const testing::TestParamInfo<PuzzleRoad>& info) {
                           return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------------------
// A recorded window session replays headless

// Written by `fivecases --record` in a 1024 × 768 window under Xvfb, with three xdotool clicks:
// Play, the case 1 marker, the crime scene's button. Kept verbatim, waits and all.
const char* const kRecordedSession =
    "# fivecases session, recorded in a 1024x768 window\n"
    "wait 4.516666\n"
    "down 519 347\n"
    "up 519 347\n"
    "wait 2.6\n"
    "down 240 438\n"
    "up 240 438\n"
    "wait 2.616666\n"
    "down 290 412\n"
    "up 290 412\n";

TEST_F(ScriptedPlay, RecordedSessionReplaysOntoTheScreenItReached) {
  const RunResult replay = run(std::string(kRecordedSession) + "wait 0.05\nstate\nwait 1.0\nstate\n");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  ASSERT_EQ(replay.states.size(), 2u);
  EXPECT_EQ(replay.states[0]["screen"], "LevelScene1") << "the last click started the fade into the stage";
  EXPECT_EQ(replay.states[0]["fading"], true);
  EXPECT_EQ(replay.states[1]["fading"], false);
  EXPECT_EQ(replay.states[1]["LEVELS"], (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(replay.states[1]["ads"], 1);
  // The same session tapped by hand ends in the same stage, to the second on its clock.
  Script byHand;
  byHand.wait(4.516666).tap({519, 347}).wait(2.6).tap({240, 438}).wait(2.616666).tap({290, 412});
  byHand.wait(1.05).state();
  const auto st = play(byHand, 1);
  EXPECT_EQ(st[0]["screen"], replay.states[1]["screen"]);
  EXPECT_EQ(st[0]["scene"]["secondsLeft"], replay.states[1]["scene"]["secondsLeft"]);
}

TEST_F(ScriptedPlay, RecordedDragWithFrameWaitsReplaysAsADrag) {
  // In the recorder's format a drag is down, moves a frame apart and up; a wait of 0.016666 (one frame
  // truncated) must replay as exactly one frame, or the press would end before the move.
  seed({{"lvl_1_4", 1004}});
  Script s;
  toLevelSelect(s, 1);
  intoStage(s, 4);
  findNine(s, kCase1Stage4).tap(kCase1Stage4[9]).wait(1.1).tap(kCase1Stage4Clue).wait(0.05);
  s.tap(kPopupMiddle).wait(1.05);
  s.say("down 865.439 143.321").say("wait 0.016666").say("move 700 200").say("wait 0.016666").state();
  s.say("move 586.903 263.134").say("wait 0.016666").say("up 586.903 263.134").state();
  const auto st = play(s, 2);
  EXPECT_EQ(st[0]["scene"]["selectedPiece"], 2);
  EXPECT_NEAR(st[0]["scene"]["piecePositions"][1][0].get<double>(), 700, 0.01);
  EXPECT_EQ(st[1]["scene"]["placed"], (std::vector<bool>{false, true, false, false}));
}

// ---------------------------------------------------------------------------------------------------
// Background and foreground while paused

TEST_F(ScriptedPlay, ComingBackRunsAPausedStagesClockAndItsPlayButtonOnlyCloses) {
  Script s;
  toLevelSelect(s, 1);
  intoStage(s, 1).wait(1.0).state();                 // 0
  s.tap(kPauseButton).wait(0.05).wait(2.0).state();  // 1: paused, clock still
  s.say("background").wait(2.0).state();             // 2
  s.say("foreground").wait(0.02).state();            // 3
  s.wait(3.0).state();                               // 4: the clock runs under the pop-up
  s.tap(kPopupMiddle).wait(0.05).state();            // 5: play closes it
  s.wait(2.0).state();                               // 6
  const auto st = play(s, 7);
  const int start = st[0]["scene"]["secondsLeft"];
  EXPECT_EQ(st[1]["paused"], true);
  EXPECT_EQ(st[1]["scene"]["secondsLeft"], start);
  EXPECT_EQ(st[2]["paused"], true);
  EXPECT_EQ(st[2]["scene"]["secondsLeft"], start) << "nothing runs in the background";
  EXPECT_EQ(st[3]["paused"], false) << "coming back resumes the engine";
  EXPECT_EQ(st[3]["scene"]["popup"], "pause") << "although the pop-up is still up";
  EXPECT_EQ(st[4]["scene"]["secondsLeft"], start - 3);
  EXPECT_EQ(st[4]["scene"]["popup"], "pause");
  EXPECT_EQ(st[4]["scene"]["touchesEnabled"], false);
  EXPECT_EQ(st[5]["scene"]["popup"], "none");
  EXPECT_EQ(st[5]["paused"], false);
  EXPECT_EQ(st[5]["scene"]["touchesEnabled"], true);
  EXPECT_TRUE(hasEffect(st[5], "Button Tap.wav"));
  EXPECT_EQ(st[6]["scene"]["secondsLeft"], start - 5) << "one second per second, no double start";
}

// ---------------------------------------------------------------------------------------------------
// Replaying a stage after game over

struct ReplayRoad {
  const char* name;
  int caseNumber;
  int stage;
  StoredKeys seeded;
  Point body;  // {-1, -1} for a follow-up stage
  Objects objects;
  const char* screen;
  int grantedHints;
  const char* finishedScreen;  // where all ten finds of the replay lead
};

const ReplayRoad kReplayRoads[] = {
    {"CrimeSceneOfCaseThree",
     3,
     1,
     {{"Case2Solve", 10002}},
     {487, 374},
     {{325, 376},
      {976, 261},
      {706, 264},
      {89, 611},
      {885, 364},
      {512, 146},
      {111, 131},
      {975, 361},
      {174, 455},
      {602, 380}},
     "LevelScene3",
     3,
     "LevelScene3"},
    {"LastStageOfCaseFive",
     5,
     4,
     {{"Case4Solve", 10002}, {"lvl_5_4", 5004}},
     {-1, -1},
     {{243, 350},
      {488, 140},
      {556, 581},
      {517, 381},
      {163, 202},
      {672, 129},
      {761, 340},
      {870, 285},
      {260, 556},
      {660, 335}},
     "LevelScene5_3",
     2,
     "Puzzle_5"},
};

class ReplayAfterGameOver : public ScriptedPlay, public testing::WithParamInterface<ReplayRoad> {};

TEST_P(ReplayAfterGameOver, RestartBuildsTheSameStageAfreshAndScoreKeepsTheGameOver) {
  const ReplayRoad& r = GetParam();
  seed(r.seeded);
  Script s;
  toLevelSelect(s, r.caseNumber);
  intoStage(s, r.stage);
  if (r.body.x >= 0) s.tap(r.body);
  s.tap(kHintButton).tap(r.objects[0]).tap(kEmptyPicture).tap(kEmptyPicture).tap(kEmptyPicture);
  s.wait(0.05).state();                   // 0: +10 −15
  s.wait(122).state();                    // 1: game over
  s.tap(kPopupRight).wait(0.05).state();  // 2
  s.wait(1.0).state();                    // 3: the replay, settled
  if (r.body.x >= 0) s.tap(r.body);
  findNine(s, r.objects).tap(r.objects[9]).wait(0.05).state();  // 4
  const auto st = play(s, 5);

  EXPECT_EQ(st[0]["scene"]["score"], -5);
  EXPECT_EQ(st[0]["HINTS"], r.grantedHints - 1);
  EXPECT_EQ(st[1]["scene"]["popup"], "gameover");
  EXPECT_EQ(st[1]["SCORE"], -5);
  EXPECT_EQ(st[2]["screen"], r.screen) << "restart replays the very stage";
  EXPECT_EQ(st[2]["fading"], true);

  const json& fresh = st[3]["scene"];
  EXPECT_EQ(st[3]["screen"], r.screen);
  EXPECT_EQ(fresh["score"], 0);
  EXPECT_EQ(fresh["popup"], "none");
  EXPECT_EQ(fresh["touchesEnabled"], true);
  EXPECT_EQ(fresh["firstSetFound"], 0);
  EXPECT_EQ(fresh["objectState"], std::vector<int>(10, 100));
  EXPECT_GE(fresh["secondsLeft"].get<int>(), 119) << "the clock starts again at 120";
  EXPECT_EQ(st[3]["HINTS"], r.grantedHints) << "hints are granted anew on the new visit";
  EXPECT_EQ(fresh["hintLabel"], "*");
  EXPECT_EQ(st[3]["keys"]["get_Hints"], r.grantedHints - 1)
      << "the stored count is not what a visit starts with";
  if (r.body.x >= 0) {
    EXPECT_EQ(fresh["bodyExamined"], false);
  }
  EXPECT_EQ(st[3]["SCORE"], -5);

  EXPECT_EQ(st[4]["SCORE"], -5) << "a completed stage leaves the last game over's score";
  if (std::string(r.finishedScreen) == "Puzzle_5") {
    EXPECT_EQ(st[4]["screen"], "Puzzle_5");
  } else {
    EXPECT_EQ(st[4]["scene"]["score"], 100);
    EXPECT_EQ(st[4]["scene"]["secondSetFound"], 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, ReplayAfterGameOver, testing::ValuesIn(kReplayRoads),
                         [](const testing::TestParamInfo<ReplayRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
