// The level select: locks from the exact stored stage values, the chosen case's row only, one
// advertisement per visit, and its two ways back.

#include <gtest/gtest.h>

#include "shell/level_scene.h"
#include "shell/map_screen.h"
#include "shell_rig.h"

namespace shell_test {
namespace {

using LockRows = std::vector<std::vector<bool>>;

// The table has a row for each case and a column for each of stages 2 to 4, because stage 1 has no
// lock. Stage n of case c is therefore at [c - 1][n - 2], so case 3's stage 2 is [2][0].
LockRows locksVisible(ShellRig& rig) {
  return rig.describe()["locksVisible"].get<LockRows>();
}

// The level select of one case, built over the given progress.
struct LevelSelectRig : ShellRig {
  // The flag has to be raised before show(), which takes no case number: the flag is how the scene
  // learns whose stages to lay out.
  LevelSelectRig(int chosenCase, const StoredKeys& stored = {}) : ShellRig(stored) {
    caseFlag(chosenCase) = 1;
    show("LevelScene");
    select = screenAs<LevelScene>();
  }
  // Not owned here. The tests take their buttons from it before they leave the level select.
  LevelScene* select = nullptr;
};

TEST(LevelSelect, OnlyTheChosenCasesLocksAreOnScreen) {
  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE(testing::Message() << "case " << c);
    LevelSelectRig rig(c);
    ASSERT_NE(rig.select, nullptr);
    // Nothing is stored, so the three locks of the chosen case are all up. For case 2 the second
    // row is true and the other four are false.
    LockRows expected(5, std::vector<bool>(3, false));
    expected[c - 1] = {true, true, true};
    EXPECT_EQ(locksVisible(rig), expected);
    EXPECT_EQ(rig.describe()["shownCase"], c);
    for (int other = 1; other <= 5; ++other) {
      if (other == c) continue;
      // A hidden lock still exists and is parked far off the screen, so lock() gives a node for
      // the other cases too, whereas their buttons are never made.
      EXPECT_EQ(rig.select->lock(other, 3)->position(), (eng::Vec2{10000, 10000}));
      EXPECT_EQ(rig.select->stageButton(other, 1), nullptr) << "only the shown case gets buttons";
    }
    // The locks draw over the buttons although the buttons came later.
    EXPECT_GT(rig.select->lock(c, 2)->zOrder(), rig.select->stageButton(c, 2)->zOrder());
    // A lock has to sit exactly on its button to cover it.
    EXPECT_EQ(rig.select->lock(c, 4)->position(), rig.select->stageButton(c, 4)->position());
  }
}

TEST(LevelSelect, StageButtonsOfTheChosenCaseInTheirGrid) {
  LevelSelectRig rig(4);
  // The first stage's picture has no suffix and stage n ends in n - 1, so stage 2 is "_01".
  EXPECT_EQ(rig.describe()["stageButtons"],
            (std::vector<std::string>{"levelscreen_level-04.png", "levelscreen_level-04_01.png",
                                      "levelscreen_level-04_02.png", "levelscreen_level-04_03.png"}));
  // Stages 1 and 2 share the row y = 412, stages 3 and 4 the row y = 175. The script in
  // first_writes_script.h taps 290 412 and 723 412, so moving the grid affects that play as well.
  EXPECT_EQ(rig.select->stageButton(4, 1)->position(), rig.world(290, 412));
  EXPECT_EQ(rig.select->stageButton(4, 2)->position(), rig.world(723, 412));
  EXPECT_EQ(rig.select->stageButton(4, 3)->position(), rig.world(290, 175));
  EXPECT_EQ(rig.select->stageButton(4, 4)->position(), rig.world(723, 175));
}

TEST(LevelSelect, CompletedStageOneOfCaseThreeOpensStageTwoThereOnly) {
  // The key names the stage it opens, not the one that was completed, and the value is 1000 times
  // the case plus that stage: 3 and 2 give 3002.
  const StoredKeys stored{{"lvl_3_2", 3002}};
  LevelSelectRig three(3, stored);
  EXPECT_EQ(locksVisible(three)[2], (std::vector<bool>{false, true, true}));
  EXPECT_EQ(three.describe()["stageKeys"][2], (std::vector<int>{3002, 0, 0}));

  // The same progress seen from case 4 opens nothing, since the key belongs to case 3.
  LevelSelectRig four(4, stored);
  EXPECT_EQ(locksVisible(four)[3], (std::vector<bool>{true, true, true}));
}

TEST(LevelSelect, EveryExactValueOpensItsStage) {
  StoredKeys all;
  for (int c = 1; c <= 5; ++c) {
    // Starts at 2 because stage 1 needs no key; that makes 15 entries for the five cases.
    for (int n = 2; n <= 4; ++n) all[keys::stageKey(c, n)] = keys::stageValue(c, n);
  }
  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE(testing::Message() << "case " << c);
    LevelSelectRig rig(c, all);
    // The other rows would be false even with nothing stored, so the row of case c is the one that
    // proves something here.
    EXPECT_EQ(locksVisible(rig), LockRows(5, std::vector<bool>(3, false)));
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(rig.select->isStageOpen(c, n)) << "stage " << n;
  }
}

// Anything but the exact value leaves the stage locked, and a locked stage ignores its touch.
class WrongStageValue : public testing::TestWithParam<int> {};

TEST_P(WrongStageValue, LeavesTheStageLockedAndSilent) {
  LevelSelectRig rig(3, {{"lvl_3_2", GetParam()}});
  EXPECT_EQ(locksVisible(rig)[2][0], true);
  EXPECT_FALSE(rig.select->isStageOpen(3, 2));
  // The button is there under its lock, so the touch lands on a real target and it is the stored
  // value that keeps it silent.
  rig.tapNode(rig.select->stageButton(3, 2));
  rig.app->advance(0.2);
  EXPECT_EQ(rig.screenId(), "LevelScene");
  EXPECT_TRUE(rig.app->takeAudioCalls().empty()) << "a locked stage makes no sound";
}

// Near misses of 3002: stages 1, 3 and 4 of the same case, stage 2 of cases 2 and 4, an extra
// digit and a changed sign. 0 is also what a key that was never written reads as.
INSTANTIATE_TEST_SUITE_P(Values, WrongStageValue,
                         testing::Values(0, 1, 2002, 3003, 3004, 4002, 30002, -3002, 3001),
                         [](const testing::TestParamInfo<int>& info) {
                           // Test names may hold only letters, digits and underscores, so -3002
                           // becomes "minus3002".
                           const int v = info.param;
                           return (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v));
                         });

TEST(LevelSelect, StageKeyOfAnotherCaseNeverOpensThisOne) {
  // "lvl_1_2" with case 2's value, and case 2's key with case 1's.
  LevelSelectRig one(1, {{"lvl_1_2", 2002}, {"lvl_2_2", 1002}});
  // Both values are valid somewhere, so a check that ignored which case the key belongs to would
  // open this stage.
  EXPECT_EQ(locksVisible(one)[0][0], true);
  LevelSelectRig two(2, {{"lvl_1_2", 2002}, {"lvl_2_2", 1002}});
  EXPECT_EQ(locksVisible(two)[1][0], true);
}

TEST(LevelSelect, OpenStageClicksAndLeavesForItsStage) {
  LevelSelectRig rig(3, {{"lvl_3_2", 3002}});
  rig.tapNode(rig.select->stageButton(3, 2));
  // The calls are taken before any time passes, so the click has to come with the touch itself.
  EXPECT_EQ(rig.effectCount(rig.app->takeAudioCalls(), "Button Tap.wav"), 1);
  // Scene names count like the pictures: stage 2 of case 3 is "LevelScene3_1", and stage 1 of case
  // 5 is plain "LevelScene5".
  EXPECT_EQ(watchSwitch(rig).to, "LevelScene3_1");
}

TEST(LevelSelect, StageOneIsAlwaysOpen) {
  LevelSelectRig rig(5);
  rig.tapNode(rig.select->stageButton(5, 1));
  EXPECT_EQ(watchSwitch(rig).to, "LevelScene5");
}

TEST(LevelSelect, BackButtonLeadsToTheMainMenuAndTheBackKeyToTheMap) {
  LevelSelectRig button(1);
  button.tapNode(button.select->backButtonSprite());
  const SwitchSeen viaButton = watchSwitch(button);
  EXPECT_EQ(viaButton.to, "HelloWorld");
  EXPECT_TRUE(viaButton.faded);

  // A second rig is needed because the first has already left the level select.
  LevelSelectRig key(1);
  key.app->backKey();
  const SwitchSeen viaKey = watchSwitch(key);
  EXPECT_EQ(viaKey.to, "Map_Screen");
  EXPECT_FALSE(viaKey.faded);
}

TEST(LevelSelect, EveryVisitRequestsOneAdvertisement) {
  ShellRig rig;
  rig.show("Map_Screen");
  EXPECT_EQ(rig.director().advertisementRequests(), 0u);
  for (unsigned visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE(testing::Message() << "visit " << visit);
    // The map is fetched anew on each pass, since the one from the pass before was left for the
    // level select.
    rig.tapNode(rig.screenAs<Map_Screen>()->marker(1));
    ASSERT_EQ(watchSwitch(rig).to, "LevelScene");
    // Half a second on the screen would let a request repeated while it is shown push the count
    // past one per visit.
    rig.app->advance(0.5);
    EXPECT_EQ(rig.director().advertisementRequests(), visit);
    EXPECT_EQ(rig.app->urlRequests().size(), visit);
    EXPECT_EQ(rig.app->urlRequests().back(), "test-ad-unit");
    rig.app->backKey();
    ASSERT_EQ(watchSwitch(rig).to, "Map_Screen");
  }
}

TEST(LevelSelect, TwoTapsInOneFrameOnAMarkerMakeOneVisit) {
  ShellRig rig;
  rig.show("Map_Screen");
  const eng::Node* marker = rig.screenAs<Map_Screen>()->marker(1);
  rig.tapNode(marker);
  rig.tapNode(marker);
  ASSERT_EQ(watchSwitch(rig).to, "LevelScene");
  // Long enough for a second visit, had the second tap queued one, to be built and counted.
  rig.app->advance(2.0);
  EXPECT_EQ(rig.director().advertisementRequests(), 1u);
  EXPECT_EQ(rig.app->urlRequests().size(), 1u);
}

TEST(LevelSelect, WritesNothing) {
  LevelSelectRig rig(2, {{"lvl_2_2", 2002}});
  // One touch well away from the four stage buttons, then one on stage 3, which is still locked.
  rig.tapDesign(600, 700);
  rig.tapNode(rig.select->stageButton(2, 3));
  rig.app->advance(0.5);
  // The whole store is compared, so an added key would fail this as surely as a changed value.
  EXPECT_EQ(rig.app->store().entries(), (std::map<std::string, int>{{"lvl_2_2", 2002}}));
  EXPECT_EQ((std::vector<int>{LEVELS_1, LEVELS_2, LEVELS_3, LEVELS_4, LEVELS_5}),
            (std::vector<int>{0, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace shell_test
