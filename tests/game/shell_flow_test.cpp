// Launch, background and foreground, and every switch and back-key row that starts or ends on the main
// menu, the case map or the level select.

#include <gtest/gtest.h>

#include "shell/hello_world.h"
#include "shell/level_scene.h"
#include "shell/map_screen.h"
#include "shell_rig.h"

namespace shell_test {
namespace {

// The unit of the timing tolerances below: changes show only on whole frames, so a measured time
// can be off by a frame or two.
constexpr double kFrame = eng::headless::HeadlessApp::kFrameTime;

// Stored progress must affect neither the first screen nor the shared values. The three stores are
// an empty one, one with four solved cases, and a mix of stage, hint and solve keys.
TEST(Launch, AlwaysOpensOnTheMainMenuWithLaunchValuesWhateverIsStored) {
  const std::vector<StoredKeys> stores = {
      {},
      {{"Case1Solve", 10002}, {"Case2Solve", 10002}, {"Case3Solve", 10002}, {"Case4Solve", 10002}},
      {{"lvl_3_2", 3002}, {"lvl_3_3", 3003}, {"get_Hints", 1}, {"Case5Solve", 10002}},
  };
  for (const StoredKeys& stored : stores) {
    SCOPED_TRACE(testing::Message() << stored.size() << " stored keys");
    // Whatever an earlier screen of this process left behind must not leak into a launch.
    MUSIC = 0;
    LEVELS_3 = 1;
    SCORE = 120;
    ShellRig rig(stored);
    EXPECT_EQ(rig.screenId(), "HelloWorld");
    EXPECT_FALSE(rig.director().isFading()) << "the first screen is shown at once";
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(SCORE, 0);
    // caseFlag(c) stands for the LEVELS_n values, so this covers the LEVELS_3 set above as well as
    // the four others.
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(caseFlag(c), 0) << "case " << c;
    // Compares the whole list, so order matters and an extra call fails: both channels are resumed
    // before the looping music starts.
    EXPECT_EQ(rig.app->takeAudioCalls(),
              (std::vector<std::string>{"resume-effects", "resume-music", "music BGM.mp3 loop"}));
  }
}

TEST(Launch, MainMenuWithTheSoundSwitchOffStopsEverything) {
  ShellRig rig;
  // Set after the rig is built, because a launch puts MUSIC back to 1. The menu is then built a
  // second time to read the changed value.
  MUSIC = 0;
  rig.app->takeAudioCalls();
  rig.director().replaceScene(createScreen("HelloWorld", rig.director()));
  EXPECT_EQ(rig.app->takeAudioCalls(), (std::vector<std::string>{"stop-effects", "stop-music"}));
}

// Uses the scale of an animated sprite as a clock: it must stand still over 0.4 s in the
// background and move again afterwards.
TEST(Lifecycle, BackgroundPausesEngineAndMusicAndForegroundResumesBoth) {
  ShellRig rig;
  rig.app->advance(0.5);
  // Drops the calls made by the launch, so that the exact comparisons below see only the lifecycle
  // ones.
  rig.app->takeAudioCalls();
  eng::Sprite* handPrint = findSprite(rig.screen(), "mainscren_Bloody-Hand-Print---VECTOR.png");
  ASSERT_NE(handPrint, nullptr);

  rig.app->enterBackground();
  EXPECT_TRUE(rig.director().isPaused());
  EXPECT_EQ(rig.app->takeAudioCalls(), std::vector<std::string>{"pause-music"});
  const float frozenScale = handPrint->scaleX();
  rig.app->advance(0.4);
  EXPECT_FLOAT_EQ(handPrint->scaleX(), frozenScale) << "nothing animates in the background";

  rig.app->enterForeground();
  EXPECT_FALSE(rig.director().isPaused());
  EXPECT_EQ(rig.app->takeAudioCalls(), std::vector<std::string>{"resume-music"});
  rig.app->advance(0.2);
  EXPECT_NE(handPrint->scaleX(), frozenScale);
}

// Coming to the foreground resumes without regard to who paused. A pause made before the
// background is therefore lost, and code that pauses the engine cannot count on it lasting across
// a switch of applications.
TEST(Lifecycle, ForegroundResumesEvenWhatTheScreenPausedItself) {
  ShellRig rig;
  rig.director().pause();  // as a stage's pause pop-up does
  rig.app->enterBackground();
  rig.app->enterForeground();
  EXPECT_FALSE(rig.director().isPaused());
}

// The Play button: wherever it is while it slides in, one press sound per tap, one switch in all.
TEST(MainMenu, TwoPlayTapsWithinTheDelaySwitchOnceAfterThreeTenths) {
  ShellRig rig;
  auto* menu = rig.screenAs<HelloWorld>();
  ASSERT_NE(menu, nullptr);
  rig.app->advance(1.0);  // still sliding in
  rig.app->takeAudioCalls();
  rig.tapNode(menu->playButtonSprite());
  rig.app->advance(0.1);
  rig.tapNode(menu->playButtonSprite());
  // Each tap plays its sound, although only the first one decides when the switch happens.
  EXPECT_EQ(rig.effectCount(rig.app->takeAudioCalls(), "Button Tap.wav"), 2);

  const SwitchSeen seen = watchSwitch(rig);
  EXPECT_EQ(seen.to, "Map_Screen");
  // 0.3 s after the first tap, 0.1 s of which had already passed.
  EXPECT_NEAR(seen.afterSeconds, 0.2, 2 * kFrame);
  EXPECT_TRUE(seen.faded);
  EXPECT_NEAR(seen.fadeSeconds, 1.0, 2 * kFrame);

  // The scene pointer is compared rather than the identifier, because a second switch to the map
  // would again read "Map_Screen". Three seconds is well past the 0.3 s that a switch from the
  // second tap would need.
  const eng::Scene* map = rig.director().runningScene();
  rig.app->advance(3.0);
  EXPECT_EQ(rig.director().runningScene(), map) << "a second switch followed the first";
  EXPECT_FALSE(rig.director().isFading());
}

// The button's resting scale is the mean of the two window scales, so it is never distorted. For
// 1280x768 that is (1.25 + 1) / 2 = 1.125; the other two windows give 1 and 2.
TEST(MainMenu, PressAnimationEndsAtTheUniformWindowScale) {
  for (eng::Size world : {eng::Size{1024, 768}, eng::Size{2048, 1536}, eng::Size{1280, 768}}) {
    SCOPED_TRACE(testing::Message() << world.width << "x" << world.height);
    ShellRig rig({}, world);
    auto* menu = rig.screenAs<HelloWorld>();
    ASSERT_NE(menu, nullptr);
    // Lets the slide-in finish, so only the press animation is still to run.
    rig.app->advance(3.6);
    rig.tapNode(menu->playButtonSprite());
    // Long enough for the press animation to end, yet short of the 0.3 s after which the menu is
    // replaced and this pointer could no longer be used.
    rig.app->advance(0.25);
    const float rest = (world.width / 1024 + world.height / 768) / 2;
    EXPECT_FLOAT_EQ(menu->playButtonSprite()->scaleX(), rest);
    EXPECT_FLOAT_EQ(menu->playButtonSprite()->scaleY(), rest);
  }
}

// Uses a window twice the design size in both directions, so a picture that follows the window
// shows 2 and one that keeps its image size shows 1. At 1024x768 both would read 1.
TEST(MainMenu, WindowScaledPicturesAndImageSizedOnes) {
  ShellRig rig({}, {2048, 1536});
  rig.app->advance(3.6);
  Screen* menu = rig.screen();
  for (const char* scaled : {"mainscreen_bg.png", "mainscren_Vector-Smart-Object-copy-11.png"}) {
    eng::Sprite* sprite = findSprite(menu, scaled);
    ASSERT_NE(sprite, nullptr) << scaled;
    EXPECT_FLOAT_EQ(sprite->scaleX(), 2) << scaled;
    EXPECT_FLOAT_EQ(sprite->scaleY(), 2) << scaled;
  }
  for (const char* own : {"mainscren_handcuffs.png", "mainscren_investigation.png"}) {
    eng::Sprite* sprite = findSprite(menu, own);
    ASSERT_NE(sprite, nullptr) << own;
    EXPECT_FLOAT_EQ(sprite->scaleX(), 1) << own;
  }
  auto* menuScreen = rig.screenAs<HelloWorld>();
  // Read after the 3.6 s above, when the button has come to rest; the expected point is given in
  // design units and scaled to the window.
  EXPECT_EQ(menuScreen->playButtonSprite()->position(), rig.world(518.971497f, 346.953766f));
}

// Every screen past the map: the back key goes straight to the map, at once.
class BackKeyToMap : public testing::TestWithParam<std::string> {};

// The back key skips both the fade and the delay of the Play button. The limit of 0.5 s is ample,
// as the switch is expected one frame after the key.
TEST_P(BackKeyToMap, SwitchesToTheMapAtOnce) {
  ShellRig rig;
  rig.show(GetParam());
  ASSERT_EQ(rig.screenId(), GetParam());
  rig.app->backKey();
  const SwitchSeen seen = watchSwitch(rig, 0.5);
  EXPECT_EQ(seen.to, "Map_Screen");
  EXPECT_NEAR(seen.afterSeconds, kFrame, 0.001) << "it takes effect at the next frame";
  EXPECT_FALSE(seen.faded);
  EXPECT_FALSE(rig.director().isPaused());
}

// Built from the registry, so a newly registered screen is tested without a change here. The two
// left out answer the back key differently and have tests of their own below.
std::vector<std::string> screensPastTheMap() {
  std::vector<std::string> ids;
  for (const std::string& id : allScreenIds()) {
    if (id != "HelloWorld" && id != "Map_Screen") ids.push_back(id);
  }
  return ids;
}

// The identifier doubles as the test name, so it has to be unique and made of letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryScreen, BackKeyToMap, testing::ValuesIn(screensPastTheMap()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A paused engine must not hold up the switch, and the pause must not carry over to the map.
TEST(BackKey, InAPausedStageResumesTheEngineBeforeTheMap) {
  ShellRig rig;
  rig.show("LevelScene2_1");
  rig.director().pause();
  rig.app->backKey();
  EXPECT_EQ(watchSwitch(rig, 0.5).to, "Map_Screen");
  EXPECT_FALSE(rig.director().isPaused());
}

TEST(BackKey, OnTheMainMenuEndsTheApplication) {
  ShellRig rig;
  rig.app->backKey();
  EXPECT_TRUE(rig.app->hasEnded());
}

TEST(BackKey, OnTheMapShowsTheMainMenuAtOnce) {
  ShellRig rig;
  rig.show("Map_Screen");
  rig.app->backKey();
  const SwitchSeen seen = watchSwitch(rig, 0.5);
  EXPECT_EQ(seen.to, "HelloWorld");
  EXPECT_FALSE(seen.faded);
}

TEST(BackKey, DoesNothingElse) {
  ShellRig rig;
  rig.show("LevelScene");
  rig.app->backKey();
  rig.app->stepFrame();
  EXPECT_EQ(rig.screenId(), "Map_Screen");
  // The map has been built by this point, so the empty list also means that showing it makes no
  // audio call.
  EXPECT_TRUE(rig.app->takeAudioCalls().empty()) << "no sound on the back key";
  EXPECT_TRUE(rig.app->store().entries().empty()) << "the back key stores nothing";
}

// Button switches of these screens, each through a fade of 1.0 s.
struct ButtonSwitch {
  // Becomes part of the test's name, so it must be unique within the table.
  const char* name;
  const char* from;
  StoredKeys stored;
  int chosenCase;  // LEVELS_n set before the screen is built (0 = none)
  const char* image;
  const char* to;
};

class ButtonSwitches : public testing::TestWithParam<ButtonSwitch> {};

TEST_P(ButtonSwitches, FadeForOneSecondToTheTarget) {
  const ButtonSwitch& row = GetParam();
  ShellRig rig(row.stored);
  // Has to come after the rig, whose launch clears the case flags, and before show(), which builds
  // the screen for the chosen case.
  if (row.chosenCase != 0) caseFlag(row.chosenCase) = 1;
  rig.show(row.from);
  eng::Sprite* button = findSprite(rig.screen(), row.image);
  ASSERT_NE(button, nullptr) << row.image;
  rig.tapNode(button);
  // Read before any frame is stepped by watchSwitch: the press sound comes with the touch itself.
  EXPECT_EQ(rig.effectCount(rig.app->takeAudioCalls(), "Button Tap.wav"), 1);
  const SwitchSeen seen = watchSwitch(rig);
  EXPECT_EQ(seen.to, row.to);
  // These buttons start their switch at the next frame, unlike Play, which waits 0.3 s first.
  EXPECT_NEAR(seen.afterSeconds, kFrame, 0.001);
  EXPECT_TRUE(seen.faded);
  EXPECT_NEAR(seen.fadeSeconds, 1.0, 2 * kFrame);
}

// Case 1 is open from the start, and each later one needs the solve key of the case before it:
// Case2Solve opens case 3. The level select's own back button leads to the main menu, whereas the
// back key there leads to the map.
std::vector<ButtonSwitch> buttonSwitches() {
  std::vector<ButtonSwitch> rows = {
      {"MapHome", "Map_Screen", {}, 0, "home_btn.png", "HelloWorld"},
      {"MapCase1", "Map_Screen", {}, 0, "map-screen_1.png", "LevelScene"},
      {"MapCase2Open", "Map_Screen", {{"Case1Solve", 10002}}, 0, "map-screen_2.png", "LevelScene"},
      {"MapCase3Open", "Map_Screen", {{"Case2Solve", 10002}}, 0, "map-screen_3.png", "LevelScene"},
      {"MapCase4Open", "Map_Screen", {{"Case3Solve", 10002}}, 0, "map-screen_4.png", "LevelScene"},
      {"MapCase5Open", "Map_Screen", {{"Case4Solve", 10002}}, 0, "map-screen_5.png", "LevelScene"},
      {"LevelBack", "LevelScene", {}, 1, "levelscreen_Back.png", "HelloWorld"},
  };
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shell, ButtonSwitches, testing::ValuesIn(buttonSwitches()),
                         [](const testing::TestParamInfo<ButtonSwitch>& info) { return info.param.name; });

// Every open stage button of every case leads to its own search stage.
struct StageButton {
  int caseNumber;
  int stage;
};

class StageButtons : public testing::TestWithParam<StageButton> {};

// Stages 2 to 4 are opened through their stored keys; stage 1 needs none, so the loop starts at 2.
TEST_P(StageButtons, OpenStageLeadsToItsSearchStage) {
  const auto [c, stage] = GetParam();
  StoredKeys stored;
  for (int n = 2; n <= 4; ++n) stored[keys::stageKey(c, n)] = keys::stageValue(c, n);
  ShellRig rig(stored);
  caseFlag(c) = 1;
  rig.show("LevelScene");
  auto* select = rig.screenAs<LevelScene>();
  ASSERT_NE(select, nullptr);
  rig.tapNode(select->stageButton(c, stage));
  // Screen identifiers count from the second stage: case 3 stage 1 is "LevelScene3", stage 2 is
  // "LevelScene3_1" and stage 4 is "LevelScene3_3".
  std::string expected = "LevelScene" + std::to_string(c);
  if (stage > 1) expected += "_" + std::to_string(stage - 1);
  const SwitchSeen seen = watchSwitch(rig);
  EXPECT_EQ(seen.to, expected);
  EXPECT_TRUE(seen.faded);
  EXPECT_NEAR(seen.fadeSeconds, 1.0, 2 * kFrame);
}

// Five cases of four stages give 20 rows.
std::vector<StageButton> everyStage() {
  std::vector<StageButton> all;
  for (int c = 1; c <= 5; ++c) {
    for (int stage = 1; stage <= 4; ++stage) all.push_back({c, stage});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageButtons, testing::ValuesIn(everyStage()),
                         [](const testing::TestParamInfo<StageButton>& info) {
                           return "Case" + std::to_string(info.param.caseNumber) + "Stage" +
                                  std::to_string(info.param.stage);
                         });

// The road of a case through these screens, with real taps only.
TEST(Road, MainMenuToMapToLevelSelectOfTheChosenCase) {
  // Case 3 is open because case 2 is stored as solved. No case flag is set by hand: the tap on the
  // marker has to make the choice that shownCase reports at the end.
  ShellRig rig({{"Case2Solve", 10002}});
  auto* menu = rig.screenAs<HelloWorld>();
  rig.app->advance(3.6);
  rig.tapNode(menu->playButtonSprite());
  EXPECT_EQ(watchSwitch(rig).to, "Map_Screen");
  auto* map = rig.screenAs<Map_Screen>();
  ASSERT_NE(map, nullptr);
  rig.tapNode(map->marker(3));
  EXPECT_EQ(watchSwitch(rig).to, "LevelScene");
  EXPECT_EQ(rig.describe()["shownCase"], 3);
  // Counted over the whole road, so the three screens together may ask for one advertisement only.
  EXPECT_EQ(rig.director().advertisementRequests(), 1u);
}

}  // namespace
}  // namespace shell_test
