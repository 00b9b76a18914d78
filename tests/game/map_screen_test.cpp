// The case map: which markers are open, and what touching each one does.

#include <gtest/gtest.h>

#include "shell/map_screen.h"
#include "shell_rig.h"

namespace shell_test {
namespace {

// One number for each marker, case 1 first: 255 is an open case and 150 a closed one.
std::vector<int> opacities(ShellRig& rig) {
  return rig.describe()["markerOpacity"].get<std::vector<int>>();
}

TEST(MapMarkers, FreshInstallationOpensOnlyCaseOne) {
  ShellRig rig;
  rig.show("Map_Screen");
  EXPECT_EQ(opacities(rig), (std::vector<int>{255, 150, 150, 150, 150}));
  // Four entries for five cases: solving case 5 opens nothing, so the map has no use for its key.
  EXPECT_EQ(rig.describe()["solvedKeys"], (std::vector<int>{0, 0, 0, 0}));
}

TEST(MapMarkers, OnlyTheExactSolvedValueOpensTheNextCase) {
  // 10002 is the value that counts. The list has both its neighbours, its negative and 1002, which
  // lacks a zero, so a test for "not zero" or "at least" would fail here.
  for (int value : {0, 1, 2, 10001, 10003, -10002, 20004, 1002}) {
    SCOPED_TRACE(testing::Message() << "Case1Solve = " << value);
    ShellRig rig({{"Case1Solve", value}});
    rig.show("Map_Screen");
    EXPECT_EQ(opacities(rig)[1], 150);
    EXPECT_FALSE(rig.screenAs<Map_Screen>()->isCaseOpen(2));
  }
}

TEST(MapMarkers, EachSolvedCaseOpensExactlyTheNextOne) {
  // Case 1 is left unsolved on purpose. Case 3 opens while case 2 stays closed, so each marker
  // looks at the case just before it and not at the whole chain.
  ShellRig rig({{"Case2Solve", 10002}});
  rig.show("Map_Screen");
  EXPECT_EQ(opacities(rig), (std::vector<int>{255, 150, 255, 150, 150}));
  EXPECT_EQ(rig.describe()["solvedKeys"], (std::vector<int>{0, 10002, 0, 0}));
}

TEST(MapMarkers, AllSolvedOpensAllAndCaseFiveSolvedChangesNothing) {
  StoredKeys all{{"Case1Solve", 10002}, {"Case2Solve", 10002}, {"Case3Solve", 10002}, {"Case4Solve", 10002}};
  ShellRig rig(all);
  rig.show("Map_Screen");
  EXPECT_EQ(opacities(rig), (std::vector<int>{255, 255, 255, 255, 255}));

  // There is no sixth marker to open, and the value must not leak into the other four.
  ShellRig onlyFive({{"Case5Solve", 10002}});
  onlyFive.show("Map_Screen");
  EXPECT_EQ(opacities(onlyFive), (std::vector<int>{255, 150, 150, 150, 150}));
}

// One touch on one marker: the sound, the pulse, the flags and whether the map is left.
struct MarkerTouch {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  StoredKeys stored;
  int marker;
  bool sound;
  bool pulse;
  bool leaves;
  int chosenCase;  // the flag that is 1 afterwards (0: all flags untouched at 0)
};

class MarkerTouches : public testing::TestWithParam<MarkerTouch> {};

TEST_P(MarkerTouches, SoundPulseFlagsAndSwitch) {
  const MarkerTouch& row = GetParam();
  ShellRig rig(row.stored);
  rig.show("Map_Screen");
  auto* map = rig.screenAs<Map_Screen>();
  ASSERT_NE(map, nullptr);
  rig.tapNode(map->marker(row.marker));

  // Sound, pulse and flags are all checked before time moves on: they belong to the touch, not to
  // the switch that may follow.
  EXPECT_EQ(rig.effectCount(rig.app->takeAudioCalls(), "Button Tap.wav"), row.sound ? 1 : 0);
  EXPECT_EQ(map->marker(row.marker)->numberOfRunningActions() > 0, row.pulse);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(caseFlag(c), c == row.chosenCase ? 1 : 0) << "LEVELS_" << c;
  if (row.pulse) {
    rig.app->advance(0.2);
    // The expected 1.2 is absolute because this rig's window has scale 1.
    EXPECT_NEAR(map->marker(row.marker)->scaleX(), 1.2f, 0.01)
        << "the pulse peaks at 1.2 times the window scale";
  }
  // Gives the switch time to happen, or to show that it does not: 0.5 seconds after the touch with
  // a pulse, 0.3 without.
  rig.app->advance(0.3);
  EXPECT_EQ(rig.screenId(), row.leaves ? "LevelScene" : "Map_Screen");
}

std::vector<MarkerTouch> markerTouches() {
  // Closed markers do not all behave alike. Case 2 clicks, pulses and even sets its flag but stays
  // on the map, while cases 3 to 5 ignore the touch entirely. Stored values such as 10001 or 10003
  // count as unsolved.
  return {
      {"Case1AlwaysOpen", {}, 1, true, true, true, 1},
      {"Case1OpenWhateverIsStored", {{"Case1Solve", 10002}, {"Case4Solve", 10002}}, 1, true, true, true, 1},
      {"ClosedCase2ClicksPulsesAndStays", {}, 2, true, true, false, 2},
      {"ClosedCase2WithWrongValue", {{"Case1Solve", 10001}}, 2, true, true, false, 2},
      {"OpenCase2", {{"Case1Solve", 10002}}, 2, true, true, true, 2},
      {"ClosedCase3Silent", {}, 3, false, false, false, 0},
      {"ClosedCase4Silent", {{"Case3Solve", 10003}}, 4, false, false, false, 0},
      {"ClosedCase5Silent", {{"Case4Solve", 1}}, 5, false, false, false, 0},
      {"OpenCase3OnlyNeedsCase2", {{"Case2Solve", 10002}}, 3, true, true, true, 3},
      {"OpenCase4", {{"Case3Solve", 10002}}, 4, true, true, true, 4},
      {"OpenCase5", {{"Case4Solve", 10002}}, 5, true, true, true, 5},
  };
}

INSTANTIATE_TEST_SUITE_P(Map, MarkerTouches, testing::ValuesIn(markerTouches()),
                         [](const testing::TestParamInfo<MarkerTouch>& info) { return info.param.name; });

TEST(MapMarkers, ChoosingACaseClearsTheOtherFlags) {
  ShellRig rig({{"Case3Solve", 10002}});
  // Flags left over from earlier choices. If one survived the tap on marker 4, two cases would be
  // chosen at once.
  LEVELS_1 = LEVELS_2 = LEVELS_5 = 1;
  rig.show("Map_Screen");
  rig.tapNode(rig.screenAs<Map_Screen>()->marker(4));
  EXPECT_EQ((std::vector<int>{LEVELS_1, LEVELS_2, LEVELS_3, LEVELS_4, LEVELS_5}),
            (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST(MapMarkers, TouchesAnswerInTheWindowsOwnScale) {
  // A window in which the marker is drawn at scale 2. The touch has to be matched against the
  // scaled position, or tapping the marker where it is seen would miss it.
  ShellRig rig({{"Case1Solve", 10002}}, {2048, 1536});
  rig.show("Map_Screen");
  auto* map = rig.screenAs<Map_Screen>();
  EXPECT_EQ(map->marker(2)->position(), rig.world(349.223572f, 230.221664f));
  EXPECT_FLOAT_EQ(map->marker(2)->scaleX(), 2);
  rig.tapNode(map->marker(2));
  rig.app->advance(0.1);
  EXPECT_EQ(rig.screenId(), "LevelScene");
}

TEST(MapMarkers, TouchOutsideEverythingDoesNothing) {
  ShellRig rig;
  rig.show("Map_Screen");
  rig.tapDesign(1000, 20);
  // Twice the time in which the open marker of the test above has already led to the level select.
  rig.app->advance(0.2);
  EXPECT_EQ(rig.screenId(), "Map_Screen");
  EXPECT_TRUE(rig.app->takeAudioCalls().empty());
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(caseFlag(c), 0);
}

}  // namespace
}  // namespace shell_test
