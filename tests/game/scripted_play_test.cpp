// The player's roads through the finished game, walked the way an outside script walks them: the real
// `fivecases` binary, the placeholder pack, a data directory of its own, and nothing but `state` lines to
// judge by. Each script waits a few frames either side of a deadline, so a timing that is off by more
// than a frame shows up as the wrong screen, popup or sound at the wrong line.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "scripted_play_rig.h"

namespace {

using namespace scripted_play;

// ---------------------------------------------------------------------------------------------------
// Main menu and case map

TEST_F(ScriptedPlay, PlayWaitsThreeTenthsThenFadesToTheMapForOneSecond) {
  Script s;
  // Counted from the tap, the reports come at 0.25, 0.35, 1.2 and 1.4 s. The first two enclose the
  // switch at 0.3 s, and the last two enclose the end of the fade at 1.3 s.
  s.wait(3.6).tap(kPlay).wait(0.25).state().wait(0.1).state().wait(0.85).state().wait(0.2).state();
  const auto st = play(s, 4);
  EXPECT_EQ(st[0]["screen"], "HelloWorld");
  EXPECT_EQ(st[0]["scene"]["newGamePending"], true);
  // While a fade runs, the report already names the screen being entered, so the name alone does
  // not show that the change is over. That is why fading is checked beside it.
  EXPECT_EQ(st[1]["screen"], "Map_Screen");
  EXPECT_EQ(st[1]["fading"], true);
  EXPECT_EQ(st[2]["fading"], true) << "the fade lasts 1.0 s";
  EXPECT_EQ(st[3]["fading"], false);
  EXPECT_EQ(st[3]["screen"], "Map_Screen");
}

// One touch on a map without stored progress, with the screen, fade, button sound and LEVELS
// values it must lead to.
struct MapTouch {
  const char* name;
  Point at;  // tapped on a fresh map; {-1, -1} means the back key
  const char* screenAfter;
  bool fades;
  bool clicks;
  std::vector<int> levels;
};

class MapTouches : public ScriptedPlay, public testing::WithParamInterface<MapTouch> {};

TEST_P(MapTouches, LeadWhereTheMapSays) {
  const MapTouch& t = GetParam();
  Script s;
  s.wait(3.6).tap(kPlay).wait(1.5).state();
  // The design points used here have no negative x, so it is free to stand for the back key.
  if (t.at.x < 0) {
    s.say("back");
  } else {
    s.tap(t.at);
  }
  // The reports come 0.05 and 1.05 s after the input: inside a 1.0 s fade that starts at once, and
  // just past its end.
  s.wait(0.05).state().wait(1.0).state();
  const auto st = play(s, 3);
  EXPECT_EQ(st[1]["screen"], t.screenAfter);
  EXPECT_EQ(st[1]["fading"], t.fades);
  EXPECT_EQ(st[2]["screen"], t.screenAfter);
  EXPECT_EQ(st[2]["fading"], false);
  EXPECT_EQ(hasEffect(st[1], "Button Tap.wav"), t.clicks) << st[1]["audio"];
  EXPECT_EQ(st[1]["LEVELS"], t.levels);
}

// The closed cases do not behave alike: case two's marker clicks and sets its LEVELS entry while
// the map stays, whereas those of cases three and five leave no trace. The home button fades with
// a sound, and the back key does neither.
INSTANTIATE_TEST_SUITE_P(
    Touches, MapTouches,
    testing::Values(
        MapTouch{"OpenCaseOne", kMarkers[0], "LevelScene", true, true, {1, 0, 0, 0, 0}},
        MapTouch{
            "ClosedCaseTwoClicksAndChoosesButStays", kMarkers[1], "Map_Screen", false, true, {0, 1, 0, 0, 0}},
        MapTouch{"ClosedCaseThreeDoesNothing", kMarkers[2], "Map_Screen", false, false, {0, 0, 0, 0, 0}},
        MapTouch{"ClosedCaseFiveDoesNothing", kMarkers[4], "Map_Screen", false, false, {0, 0, 0, 0, 0}},
        MapTouch{"HomeButton", kMapHome, "HelloWorld", true, true, {0, 0, 0, 0, 0}},
        MapTouch{"BackKeyAtOnce", {-1, -1}, "HelloWorld", false, false, {0, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<MapTouch>& info) { return info.param.name; });

TEST_F(ScriptedPlay, SolvedCasesOpenTheirSuccessorsOnTheMapOnly) {
  // A marker opens only when the case before it holds exactly 10002. Case two opens through
  // Case1Solve and case four through Case3Solve; case three stays dim at a Case2Solve of 1, and
  // case five because Case4Solve is absent and reads as 0.
  seed({{"Case1Solve", 10002}, {"Case2Solve", 1}, {"Case3Solve", 10002}, {"Case5Solve", 10002}});
  Script s;
  s.wait(3.6).tap(kPlay).wait(1.5).state().tap(kMarkers[2]).wait(0.05).state();
  const auto st = play(s, 2);
  // Four values, for cases one to four. Case5Solve is seeded but has no place in this list, as no
  // case follows the fifth.
  EXPECT_EQ(st[0]["scene"]["solvedKeys"], (std::vector<int>{10002, 1, 10002, 0}));
  EXPECT_EQ(st[0]["scene"]["markerOpacity"], (std::vector<int>{255, 255, 150, 255, 150}));
  EXPECT_EQ(st[1]["screen"], "Map_Screen") << "case 3 stays closed while Case2Solve is not 10002";
  EXPECT_FALSE(hasEffect(st[1], "Button Tap.wav"));
}

// ---------------------------------------------------------------------------------------------------
// Level select

TEST_F(ScriptedPlay, LevelSelectLocksFollowTheExactStoredValues) {
  // Of the three keys for case one, lvl_1_2 alone holds its proper value, 1002. 2003 under lvl_1_3
  // would need to be 1003, and 1 under lvl_1_4 shows that a value other than zero is not enough.
  seed({{"lvl_1_2", 1002}, {"lvl_1_3", 2003}, {"lvl_1_4", 1}, {"lvl_2_2", 2002}});
  Script s;
  toLevelSelect(s, 1).state();
  s.tap(kStageButtons[2]).wait(0.05).state();  // locked: nothing
  s.tap(kStageButtons[1]).wait(0.05).state();  // open: the stage
  const auto st = play(s, 3);
  EXPECT_EQ(st[0]["scene"]["stageKeys"][0], (std::vector<int>{1002, 2003, 1}));
  EXPECT_EQ(st[0]["scene"]["locksVisible"][0], (std::vector<bool>{false, true, true}));
  for (int c = 1; c < 5; ++c) {
    EXPECT_EQ(st[0]["scene"]["locksVisible"][c], (std::vector<bool>{false, false, false}))
        << "other cases' locks are off screen, case " << c + 1;
  }
  EXPECT_EQ(st[1]["screen"], "LevelScene");
  // The report before this one took the earlier sounds with it, so an empty list speaks for the
  // locked button alone.
  EXPECT_EQ(st[1]["audio"], json::array()) << "a locked stage makes no sound";
  // The second stage of case one goes by the screen name LevelScene1_1; the first is LevelScene1.
  EXPECT_EQ(st[2]["screen"], "LevelScene1_1");
  EXPECT_EQ(st[2]["fading"], true);
}

TEST_F(ScriptedPlay, LevelSelectBackButtonFadesHomeAndBackKeyShowsTheMapAtOnce) {
  Script s;
  // The first visit leaves by the button and is back on the main menu when this chain ends.
  toLevelSelect(s, 1).tap(kLevelBack).wait(0.05).state().wait(1.0).state();
  // The helper can be used again because it starts from the main menu with its own wait for the
  // Play button. The report before "back" empties the audio list, so the last one holds just what
  // the key caused.
  toLevelSelect(s, 1).state().say("back").wait(0.02).state();
  const auto st = play(s, 4);
  EXPECT_EQ(st[0]["screen"], "HelloWorld");
  EXPECT_EQ(st[0]["fading"], true);
  EXPECT_TRUE(hasEffect(st[0], "Button Tap.wav"));
  EXPECT_EQ(st[1]["fading"], false);
  EXPECT_EQ(st[2]["ads"], 2) << "one advertisement per visit of the level select";
  EXPECT_EQ(st[3]["screen"], "Map_Screen");
  EXPECT_EQ(st[3]["fading"], false);
  EXPECT_EQ(st[3]["audio"], json::array()) << "the back key plays nothing";
}

// ---------------------------------------------------------------------------------------------------
// Search stages

TEST_F(ScriptedPlay, CrimeSceneFromBodyToInventoryOpensStageTwo) {
  // The number beside each report is its index in st, which the expectations below follow in the
  // same order.
  Script s;
  toLevelSelect(s, 1);
  intoStage(s, 1).state();                                    // 0
  s.tap(kCase1Crime[0]).tap(kHintButton).wait(0.05).state();  // 1: before the body
  s.tap(kCase1Body).wait(0.05).state();                       // 2
  s.tap(kEmptyPicture).wait(0.05).state();                    // 3: a miss now
  // The fifth tap is followed by 0.05 and then 2.4 s, so report 4 comes 2.45 s after it and report
  // 5 at 2.55 s, on either side of the swap at 2.5 s.
  for (int k = 0; k < 5; ++k) s.tap(kCase1Crime[k]).wait(0.05);
  s.wait(2.4).state();  // 4: just before the swap
  s.wait(0.1).state();  // 5: just after
  // The short gaps keep the sums exact: the tenth tap is followed by 0.02 and 0.88 s, which makes
  // 0.90 s, and report 7 comes at 1.05 s. The inventory is due between them.
  for (int k = 5; k < 10; ++k) s.tap(kCase1Crime[k]).wait(0.02);
  s.wait(0.88).state();                    // 6: 0.9 s after the tenth
  s.wait(0.15).state();                    // 7: the inventory
  s.tap(kPopupMiddle).wait(1.05).state();  // 8: the level select again
  const auto st = play(s, 9);

  EXPECT_EQ(st[0]["screen"], "LevelScene1");
  EXPECT_EQ(st[0]["scene"]["hintLabel"], "2");
  EXPECT_EQ(st[0]["scene"]["bodyExamined"], false);

  EXPECT_EQ(st[1]["scene"]["score"], 0) << "objects do not count before the body";
  // 100 is still the value of an untouched object, so the early tap has not used it up and the
  // same object can be found later.
  EXPECT_EQ(st[1]["scene"]["objectState"][0], 100);
  EXPECT_EQ(st[1]["HINTS"], 2) << "the hint button does nothing before the body";
  EXPECT_EQ(st[1]["audio"], json::array());

  EXPECT_EQ(st[2]["scene"]["bodyExamined"], true);
  EXPECT_EQ(st[2]["audio"], Strings{"effect Button Tap.wav"});
  EXPECT_EQ(st[2]["scene"]["score"], 0);

  EXPECT_EQ(st[3]["scene"]["score"], -5);
  EXPECT_EQ(st[3]["scene"]["scoreLabel"], "-5");
  EXPECT_EQ(st[3]["audio"], Strings{"effect Wrong_tap.wav"});

  EXPECT_EQ(st[4]["scene"]["firstSetFound"], 5);
  EXPECT_EQ(st[4]["scene"]["thumbnailOpacity"], (std::vector<int>{80, 80, 80, 80, 80, 0, 0, 0, 0, 0}));
  // The counter does not stay at 5: it reads 1000 once the sets have been swapped, and at the same
  // time the thumbnails of the second set take over from the first.
  EXPECT_EQ(st[5]["scene"]["firstSetFound"], 1000);
  EXPECT_EQ(st[5]["scene"]["thumbnailOpacity"], (std::vector<int>{0, 0, 0, 0, 0, 255, 255, 255, 255, 255}));
  EXPECT_EQ(st[5]["audio"], Strings{"effect fire.mp3"});

  EXPECT_EQ(st[6]["scene"]["secondSetFound"], 5);
  // Ten finds at 10 points each less the one miss at 5 give 95.
  EXPECT_EQ(st[6]["scene"]["score"], 95);
  EXPECT_EQ(st[6]["scene"]["popup"], "none");
  // Together with the key in the next report, this shows that progress is not stored at the tenth
  // find itself.
  EXPECT_EQ(st[6]["keys"], json::object());
  EXPECT_EQ(st[7]["scene"]["popup"], "inventory") << "no clue button in a crime scene";
  EXPECT_EQ(st[7]["scene"]["touchesEnabled"], false);
  EXPECT_EQ(st[7]["keys"], (json{{"lvl_1_2", 1002}})) << "written when the inventory opens";

  EXPECT_EQ(st[8]["screen"], "LevelScene");
  EXPECT_EQ(st[8]["scene"]["locksVisible"][0], (std::vector<bool>{false, true, true}));
  EXPECT_EQ(st[8]["ads"], 2);
  EXPECT_EQ(st[8]["LEVELS"], (std::vector<int>{1, 0, 0, 0, 0}));
}

TEST_F(ScriptedPlay, FollowUpStageShowsItsClueOneSecondAfterTheTenthFind) {
  seed({{"lvl_1_2", 1002}});
  Script s;
  toLevelSelect(s, 1);
  intoStage(s, 2);
  // The tenth find gets its own tap so that its time is known: the reports follow at 0.95 and 1.05
  // s, around the second after which the clue appears.
  findNine(s, kCase1Stage2).tap(kCase1Stage2[9]).wait(0.95).state();  // 0
  s.wait(0.1).state();                                                // 1: the clue pulses
  s.tap(kEmptyPicture).wait(0.05).state();                            // 2: the picture is dead
  s.tap(kCase1Stage2Clue).wait(0.05).state();                         // 3: inventory
  const auto st = play(s, 4);
  EXPECT_EQ(st[0]["scene"]["popup"], "none");
  EXPECT_EQ(st[1]["scene"]["popup"], "clue");
  EXPECT_EQ(st[1]["scene"]["touchesEnabled"], false);
  // The ten finds gave 100. Had the touch counted as a miss, the score would be 95.
  EXPECT_EQ(st[2]["scene"]["score"], 100) << "a touch on the picture while the clue pulses costs nothing";
  EXPECT_EQ(st[2]["audio"], json::array());
  EXPECT_EQ(st[3]["scene"]["popup"], "inventory");
  // Finishing stage two adds 1003 under lvl_1_3, the exact value that opens stage three, and
  // leaves the key of stage two as it was.
  EXPECT_EQ(st[3]["keys"], (json{{"lvl_1_2", 1002}, {"lvl_1_3", 1003}}));
  EXPECT_EQ(st[3]["audio"], json::array()) << "the clue and the inventory are silent";
}

// One button of the game-over popup and the screen it must lead to.
struct GameOverWay {
  const char* name;
  Point button;
  const char* screenAfter;
};

class GameOverWays : public ScriptedPlay, public testing::WithParamInterface<GameOverWay> {};

TEST_P(GameOverWays, ClockRunsOutOnceAndThePopupLeads) {
  Script s;
  // Waits 0.02 s instead of using intoStage, because the clock already runs during the fade and
  // its start has to be known closely.
  toLevelSelect(s, 1).tap(kStageButtons[0]).wait(0.02);  // the stage is built here; its clock starts
  s.wait(1.0).state();                                   // 0
  // The body comes first, since misses cost nothing before it has been examined. The three misses
  // then give -15, which makes the stored score easy to recognise.
  s.tap(kCase1Body).tap(kEmptyPicture).tap(kEmptyPicture).tap(kEmptyPicture);
  // Since the stage was built, 0.02 + 1.0 + 118.95 makes 119.97 s. The next reports fall at
  // 120.07, 120.95 and 121.05 s, so the popup must open one second after the clock reaches zero.
  s.wait(118.95).state();                       // 1: 119.97 s, the last tick is near
  s.wait(0.1).state();                          // 2: 00:00, game over pending
  s.wait(0.88).state();                         // 3: 120.95 s
  s.wait(0.1).state();                          // 4: game over
  s.wait(3).state();                            // 5: stopped
  s.tap(GetParam().button).wait(0.05).state();  // 6
  s.wait(1.0).state();                          // 7
  const auto st = play(s, 8);
  EXPECT_EQ(st[0]["scene"]["clockLabel"], "01:59");
  EXPECT_EQ(st[0]["scene"]["secondsLeft"], 119);
  EXPECT_EQ(st[1]["scene"]["clockLabel"], "00:01");
  EXPECT_EQ(st[2]["scene"]["clockLabel"], "00:00");
  EXPECT_EQ(st[2]["scene"]["popup"], "none");
  EXPECT_EQ(st[3]["scene"]["popup"], "none");
  EXPECT_EQ(st[4]["scene"]["popup"], "gameover");
  EXPECT_EQ(st[4]["SCORE"], -15) << "the score of the visit, negative as it is";
  EXPECT_EQ(st[4]["scene"]["touchesEnabled"], false);
  EXPECT_EQ(st[5]["scene"]["clockLabel"], "00:00") << "the clock never goes below zero";
  EXPECT_EQ(st[5]["scene"]["secondsLeft"], st[4]["scene"]["secondsLeft"]) << "the clock has stopped";
  // Both buttons must still work although touches on the stage have been switched off.
  EXPECT_EQ(st[6]["screen"], GetParam().screenAfter);
  EXPECT_EQ(st[6]["fading"], true);
  EXPECT_TRUE(hasEffect(st[6], "Button Tap.wav"));
  EXPECT_EQ(st[7]["fading"], false);
  // Only the restart comes back to a stage. SCORE keeps the -15 of the lost visit, while the new
  // scene counts from 0 and wants its body examined again.
  if (std::string(GetParam().screenAfter) == "LevelScene1") {
    EXPECT_EQ(st[7]["scene"]["score"], 0) << "the replay starts from scratch";
    EXPECT_EQ(st[7]["scene"]["bodyExamined"], false);
    EXPECT_EQ(st[7]["SCORE"], -15);
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameOverWays,
                         testing::Values(GameOverWay{"HomeButton", kPopupLeft, "HelloWorld"},
                                         GameOverWay{"RestartReplaysTheSameStage", kPopupRight,
                                                     "LevelScene1"}),
                         [](const testing::TestParamInfo<GameOverWay>& info) { return info.param.name; });

TEST_F(ScriptedPlay, PauseStopsTheClockHomeQuestionDoesNotAndBackLeavesAPausedStage) {
  Script s;
  toLevelSelect(s, 1);
  // Leaves the clock in mid-run; the later readings are compared with this one, not with fixed
  // numbers.
  intoStage(s, 1).wait(1.0).state();                              // 0
  s.tap(kPauseButton).wait(0.05).state().wait(3.0).state();       // 1, 2
  s.tap(kPopupMiddle).wait(0.05).state();                         // 3
  // From report 0 to report 5 the clock runs for 0.05 + 0.05 + 2.0 = 2.1 s, as the paused stretch
  // does not count. That makes the two ticks expected below.
  s.tap(kHomeButton).wait(0.05).state().wait(2.0).state();        // 4, 5
  s.tap(kPopupRight).wait(0.05).state();                          // 6: no
  // The key is pressed while the pause popup is open, so leaving must also undo the pause;
  // otherwise the map would appear with the engine standing still.
  s.tap(kPauseButton).wait(0.05).say("back").wait(0.05).state();  // 7
  s.wait(1.5).state();                                            // 8: the map is alive
  const auto st = play(s, 9);
  const int start = st[0]["scene"]["secondsLeft"];
  EXPECT_EQ(st[1]["paused"], true);
  EXPECT_EQ(st[1]["scene"]["popup"], "pause");
  EXPECT_EQ(st[2]["scene"]["secondsLeft"], start) << "paused for 3 s, the clock stood still";
  EXPECT_EQ(st[3]["paused"], false);
  EXPECT_EQ(st[3]["scene"]["popup"], "none");
  EXPECT_EQ(st[3]["scene"]["touchesEnabled"], true);
  EXPECT_EQ(st[4]["scene"]["popup"], "home");
  EXPECT_EQ(st[4]["paused"], false);
  EXPECT_EQ(st[5]["scene"]["secondsLeft"], start - 2) << "the clock runs behind the home question";
  EXPECT_EQ(st[6]["scene"]["popup"], "none");
  EXPECT_EQ(st[6]["screen"], "LevelScene1");
  EXPECT_EQ(st[7]["screen"], "Map_Screen");
  EXPECT_EQ(st[7]["paused"], false) << "the back key resumes the engine first";
  EXPECT_EQ(st[7]["fading"], false);
  // The extra 1.5 s give the map time to run, and the first marker is then at full opacity.
  EXPECT_EQ(st[8]["scene"]["markerOpacity"][0], 255);
}

TEST_F(ScriptedPlay, HomeQuestionYesFadesToTheMainMenu) {
  Script s;
  toLevelSelect(s, 1);
  // On the home question the left button means yes, and the right one, used in the test above,
  // means no.
  intoStage(s, 1).tap(kHomeButton).wait(0.05).tap(kPopupLeft).wait(0.05).state().wait(1.0).state();
  const auto st = play(s, 2);
  EXPECT_EQ(st[0]["screen"], "HelloWorld");
  EXPECT_EQ(st[0]["fading"], true);
  EXPECT_EQ(st[1]["fading"], false);
  EXPECT_EQ(st[1]["paused"], false);
}

TEST_F(ScriptedPlay, SoundSwitchSilencesTheStageAndTheRunAndRestartsTheMusic) {
  Script s;
  toLevelSelect(s, 1);
  intoStage(s, 1).state();                 // 0
  s.tap(kSoundButton).wait(0.05).state();  // 1: off
  // Body, miss, find, pause and play are touches that would make a sound with the switch on. The
  // score of 5, from -5 and +10, shows that they were carried out, so the silence is not due to
  // touches that did nothing.
  s.tap(kCase1Body).tap(kEmptyPicture).tap(kCase1Crime[0]).tap(kPauseButton).wait(0.05);
  s.tap(kPopupMiddle).wait(0.05).state();                                                 // 2: nothing heard
  s.say("background").say("foreground").state();                                          // 3
  s.tap(kSoundButton).wait(0.05).state();                                                 // 4: on again
  // Switches the sound off once more, goes to the map with the back key and fades to the main
  // menu, where the last report comes after the 1.0 s fade.
  s.tap(kSoundButton).wait(0.05).say("back").wait(0.05).tap(kMapHome).wait(1.1).state();  // 5
  const auto st = play(s, 6);
  EXPECT_EQ(st[0]["scene"]["soundButtonImage"], "sound.png");
  EXPECT_EQ(st[1]["MUSIC"], 0);
  EXPECT_EQ(st[1]["scene"]["soundButtonImage"], "mute-sound.png");
  EXPECT_EQ(st[1]["audio"], (Strings{"stop-effects", "stop-music"})) << "the switch has no button sound";
  EXPECT_EQ(st[2]["audio"], json::array()) << "no effect at all while the sound is off";
  EXPECT_EQ(st[2]["scene"]["score"], 5);
  // Going to the background and back is passed on to the music even while the switch is off; MUSIC
  // is not what decides it.
  EXPECT_EQ(st[3]["audio"], (Strings{"pause-music", "resume-music"}));
  EXPECT_EQ(st[4]["MUSIC"], 1);
  EXPECT_EQ(st[4]["scene"]["soundButtonImage"], "sound.png");
  EXPECT_EQ(st[4]["audio"], (Strings{"resume-effects", "resume-music", "music BGM.mp3 loop"}));
  EXPECT_EQ(st[5]["screen"], "HelloWorld");
  EXPECT_EQ(st[5]["MUSIC"], 0) << "the switch holds for the rest of the run";
  // The first pair comes from the switch and the second from the new main menu. No effect stands
  // between them, so the home button on the map was silent too.
  EXPECT_EQ(st[5]["audio"], (Strings{"stop-effects", "stop-music", "stop-effects", "stop-music"}))
      << "the main menu, built with the sound off, stops it again and clicks nothing";
}

TEST_F(ScriptedPlay, HintsCountDownDimAtZeroAndAreStored) {
  // Opens stages two and three of case one, so the script can enter the third directly.
  seed({{"lvl_1_2", 1002}, {"lvl_1_3", 1003}});
  Script s;
  toLevelSelect(s, 1);
  intoStage(s, 3).state();                // 0: a "*" stage
  // The grant is 2, so the first two taps bring it to 1 and 0. The third finds nothing left and
  // only dims the button.
  s.tap(kHintButton).wait(0.05).state();  // 1
  s.tap(kHintButton).wait(0.05).state();  // 2
  s.tap(kHintButton).wait(0.05).state();  // 3: none left
  // The back key ends on the map, so the way back in goes through the first marker; 1.5 s are
  // enough for the fade to the level select.
  s.say("back").wait(0.05).tap(kMarkers[0]).wait(1.5);
  intoStage(s, 3).state();  // 4: a new visit
  const auto st = play(s, 5);
  // The star hides the number until a hint is used, while HINTS already holds the grant of 2.
  EXPECT_EQ(st[0]["scene"]["hintLabel"], "*");
  EXPECT_EQ(st[0]["HINTS"], 2);
  EXPECT_EQ(st[1]["scene"]["hintLabel"], "1");
  EXPECT_EQ(st[1]["keys"]["get_Hints"], 1);
  EXPECT_EQ(st[1]["audio"], Strings{"effect magical_stars.mp3"});
  EXPECT_EQ(st[2]["scene"]["hintLabel"], "0");
  EXPECT_EQ(st[2]["keys"]["get_Hints"], 0);
  EXPECT_EQ(st[2]["scene"]["hintButtonOpacity"], 255) << "dimmed only on a touch at zero";
  EXPECT_EQ(st[3]["scene"]["hintButtonOpacity"], 100);
  EXPECT_EQ(st[3]["audio"], json::array());
  EXPECT_EQ(st[3]["HINTS"], 0);
  EXPECT_EQ(st[4]["HINTS"], 2) << "every visit starts with the stage's grant";
  EXPECT_EQ(st[4]["scene"]["hintLabel"], "*");
  // The stored value is still the 0 of the last visit: the new grant shows in HINTS but is not
  // written when the stage opens.
  EXPECT_EQ(st[4]["keys"]["get_Hints"], 0);
}

// ---------------------------------------------------------------------------------------------------
// Finales and arrests

// From a fresh launch with stage 4 of case 1 open, through that stage into Puzzle_1, settled.
Script& intoPuzzle1(Script& s) {
  // Stage four must have been opened by seeding lvl_1_4 with 1004 before the run; otherwise the
  // tap on its button does nothing and the remaining taps miss their screens.
  toLevelSelect(s, 1);
  intoStage(s, 4);
  // 1.1 s after the tenth find the clue is there to be tapped, and that opens the inventory. Its
  // OK button then leads on to the puzzle.
  findNine(s, kCase1Stage4).tap(kCase1Stage4[9]).wait(1.1).tap(kCase1Stage4Clue).wait(0.05);
  return s.tap(kPopupMiddle).wait(1.05);
}

TEST_F(ScriptedPlay, PuzzleOneSolvedAndTheRightArrestFollowsTimingA) {
  seed({{"lvl_1_4", 1004}});
  Script s;
  intoPuzzle1(s).state();                      // 0
  // Press and release on the same spot must neither place the piece nor move it.
  s.tap(kPuzzle1[1].home).wait(0.05).state();  // 1: a tap leaves it home
  // The drags have no waits between them, so the four placements fall practically together. The
  // reports after them come at 0.35, 0.45, 2.35 and 2.45 s, around the solved picture at 0.4 s and
  // the choice about two seconds later.
  for (const PuzzlePiece& p : kPuzzle1) s.drag(p.home, p.target);
  s.wait(0.35).state();  // 2: the check is pending
  s.wait(0.1).state();   // 3: solved picture, ad
  s.wait(1.9).state();   // 4
  s.wait(0.1).state();   // 5: the choice
  s.tap(kSuspect2);
  // Seconds counted from the arrest tap. They enclose the vault sound at 3.8 s, the stamp at 4.0 s
  // and the stored solution at 5.9 s, each with a report 0.05 s before and after.
  const double marks[] = {0.05, 3.75, 3.85, 3.95, 4.05, 5.85, 5.95};
  double now = 0;
  for (double t : marks) {
    // A wait is relative, so the difference to the previous mark is written: 0.05 s first, then
    // 3.70 s, then 0.10 s.
    s.wait(t - now).state();  // 6 … 12
    now = t;
  }
  // Report 13 comes 8.05 s after the arrest. The fade begins at 5.9 s and lasts 2.0 s, so it has
  // ended by 7.9 s.
  s.wait(2.1).state();  // 13: the map
  const auto st = play(s, 14);

  EXPECT_EQ(st[0]["screen"], "Puzzle_1");
  EXPECT_EQ(st[0]["scene"]["phase"], "task");
  EXPECT_EQ(st[0]["keys"], (json{{"lvl_1_4", 1004}})) << "the fourth stage writes no key";
  EXPECT_EQ(st[1]["scene"]["placed"], (std::vector<bool>{false, false, false, false}));
  // Compared with a tolerance because positions may be rounded on their way through the game and
  // the report.
  EXPECT_NEAR(st[1]["scene"]["piecePositions"][1][0].get<double>(), kPuzzle1[1].home.x, 0.01);
  EXPECT_EQ(st[2]["scene"]["placed"], (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(st[2]["ads"], 1);
  EXPECT_EQ(st[3]["ads"], 2) << "the solved puzzle asks for an advertisement 0.4 s after the first placement";
  EXPECT_EQ(st[4]["scene"]["phase"], "task");
  EXPECT_EQ(st[5]["scene"]["phase"], "choosing");

  EXPECT_EQ(st[6]["scene"]["phase"], "jailing");
  EXPECT_EQ(st[6]["audio"], Strings{"effect Button Tap.wav"});
  // Empty lists between the sounds show that neither comes early or twice.
  EXPECT_EQ(st[7]["audio"], json::array());
  EXPECT_EQ(st[8]["audio"], Strings{"effect Close Vault.mp3"}) << "at 3.8 s";
  EXPECT_EQ(st[9]["audio"], json::array());
  EXPECT_EQ(st[10]["audio"], Strings{"effect Stamp.wav"}) << "at 4.0 s";
  // Uses count because the key must be absent here: looking up a missing key with [] on a const
  // JSON object is not allowed.
  EXPECT_EQ(st[11]["keys"].count("Case1Solve"), 0u);
  EXPECT_EQ(st[12]["keys"]["Case1Solve"], 10002) << "at 5.9 s";
  EXPECT_EQ(st[12]["screen"], "Map_Screen");
  EXPECT_EQ(st[12]["fading"], true);
  EXPECT_EQ(st[13]["fading"], false) << "a 2.0 s fade";
  EXPECT_EQ(st[13]["scene"]["markerOpacity"][1], 255) << "case 2 is open now";
}

TEST_F(ScriptedPlay, WrongArrestSendsThePlayerBackToTheCrimeSceneUnsolved) {
  seed({{"lvl_1_2", 1002}, {"lvl_1_3", 1003}, {"lvl_1_4", 1004}});
  Script s;
  intoPuzzle1(s);
  for (const PuzzlePiece& p : kPuzzle1) s.drag(p.home, p.target);
  // 2.5 s after the drags the choice is open, so the next taps reach the suspects.
  s.wait(2.5).state();                  // 0: the choice
  s.tap(kSuspect1).wait(0.05).state();  // 1
  // The second tap comes 0.05 s after the first. Report 2 is then at 1.05 s and report 3 at 1.15
  // s, around the switch that the first tap has set for 1.1 s.
  s.tap(kSuspect1).wait(1.0).state();   // 2: 1.05 s after the first
  s.wait(0.1).state();                  // 3: the switch
  s.wait(2.0).state();                  // 4
  const auto st = play(s, 5);
  EXPECT_EQ(st[0]["scene"]["phase"], "choosing");
  EXPECT_EQ(st[1]["scene"]["phase"], "rejected");
  EXPECT_EQ(st[1]["audio"], Strings{"effect Wrong_tap.wav"});
  EXPECT_EQ(st[2]["screen"], "Puzzle_1");
  EXPECT_EQ(st[2]["scene"]["wrongMessages"], 2) << "a second wrong tap lays a second stamp";
  EXPECT_EQ(st[3]["screen"], "LevelScene1") << "1.1 s after the first wrong tap, not the second";
  EXPECT_EQ(st[3]["fading"], true);
  EXPECT_EQ(st[4]["fading"], false);
  // The three seeded keys and nothing more: the wrong arrest neither writes Case1Solve nor takes
  // progress away.
  EXPECT_EQ(st[4]["keys"], (json{{"lvl_1_2", 1002}, {"lvl_1_3", 1003}, {"lvl_1_4", 1004}}))
      << "not solved; the open stages stay open";
}

TEST_F(ScriptedPlay, LaboratoryShowsTheHairAfterFiveSecondsAndArrestsOnItsFirstTap) {
  // Case1Solve opens case two on the map, and 2004 opens its fourth stage.
  seed({{"Case1Solve", 10002}, {"lvl_2_4", 2004}});
  Script s;
  toLevelSelect(s, 2);
  intoStage(s, 4);
  findNine(s, kCase2Stage4).tap(kCase2Stage4[9]).wait(1.1).tap(kCase2Stage4Clue).wait(0.05);
  // The extra report before the OK tap collects the sounds of the search stage, so that the next
  // one holds just those of the laboratory.
  s.state().tap(kPopupMiddle).wait(0.02).state();  // 1: the lab is built
  // The early tap falls 4.92 s after the lab is built and its report at 4.94 s. The next report,
  // at 5.04 s, is just past the five seconds the scan takes.
  s.wait(4.9).tap(kHair).wait(0.02).state();       // 2: still scanning
  s.wait(0.1).state();                             // 3: the hair is out
  s.tap(kHair).wait(0.05).state();                 // 4: the choice
  // 6.0 s pass the moment at 5.9 s when the arrest is stored, and 2.1 s more pass the end of the
  // fade to the map.
  s.tap(kSuspect1).wait(6.0).state();              // 5: solved
  s.wait(2.1).state();                             // 6
  const auto all = play(s, 7);
  // Drops the report that only emptied the audio list. Each index below is therefore one less than
  // the number beside the script line.
  const std::vector<json> st(all.begin() + 1, all.end());
  EXPECT_EQ(st[0]["screen"], "Laboratory");
  EXPECT_EQ(st[0]["audio"], Strings{"effect Scanning.mp3"});
  EXPECT_EQ(st[0]["scene"]["hairShown"], false);
  EXPECT_EQ(st[1]["scene"]["phase"], "task") << "a tap during the scan does nothing";
  EXPECT_EQ(st[1]["scene"]["hairShown"], false);
  EXPECT_EQ(st[2]["scene"]["hairShown"], true);
  EXPECT_EQ(st[2]["audio"], Strings{"effect Magnifier.mp3"});
  EXPECT_EQ(st[3]["scene"]["phase"], "choosing");
  EXPECT_EQ(st[4]["keys"]["Case2Solve"], 10002);
  EXPECT_EQ(st[5]["screen"], "Map_Screen");
  EXPECT_EQ(st[5]["scene"]["markerOpacity"][2], 255);
}

TEST_F(ScriptedPlay, CaseFiveEndsStraightInTheShirtsAndTheArrestEndsOnTheMainMenu) {
  seed({{"Case4Solve", 10002}, {"lvl_5_4", 5004}});
  Script s;
  toLevelSelect(s, 5);
  intoStage(s, 4);
  // The report follows 0.02 s after the tenth find, too soon for a clue or an inventory, because
  // this stage leads on without either.
  findNine(s, kCase5Stage4).tap(kCase5Stage4[9]).wait(0.02).state();  // 0
  s.wait(1.0).state();                                                // 1
  // Each drag takes the lowest shirt over the clue; once none is left the next press finds the clue.
  for (int k = 0; k < 7; ++k) s.down(kNewClue).wait(0.01).state().move({100, 650}).up({100, 650});
  // Up to seven waits of 0.01 s lie between the find and here, so report 9 comes 1.81 to 1.87 s
  // after it and report 10 at 2.06 to 2.12 s. Both stay on their side of the 2.0 s whichever press
  // hit the clue.
  s.wait(1.8).state();                  // 9: under 1.9 s after the find
  s.wait(0.25).state();                 // 10: past 2.0 s
  // The reports at 4.05 and 4.15 s enclose the moment at 4.1 s when this case is stored. One
  // second later the fade to the main menu is over.
  s.tap(kSuspect1).wait(4.05).state();  // 11
  s.wait(0.1).state();                  // 12
  s.wait(1.0).state();                  // 13
  const auto st = play(s, 14);
  EXPECT_EQ(st[0]["screen"], "Puzzle_5") << "the tenth find switches at once";
  EXPECT_EQ(st[0]["fading"], true);
  EXPECT_EQ(st[0]["LEVELS"][4], 1);
  EXPECT_EQ(st[0]["keys"], (json{{"Case4Solve", 10002}, {"lvl_5_4", 5004}})) << "no key written";
  EXPECT_EQ(st[1]["fading"], false);

  // Find the press that hit the clue; every earlier press took a shirt, lowest number first.
  int found = -1;
  // Shirt numbers start above 0, since 0 in selectedShirt means that the press took none. The
  // first shirt therefore always passes the comparison.
  int lastShirt = 0;
  // Press k was reported right after it went down, as st[2 + k], because two reports came before
  // the loop. The search ends at the first press that held no shirt.
  for (int k = 0; k < 7 && found < 0; ++k) {
    const json& scene = st[2 + k]["scene"];
    if (scene["selectedShirt"] == 0) {
      found = k;
    } else {
      EXPECT_GT(scene["selectedShirt"].get<int>(), lastShirt) << "press " << k;
      lastShirt = scene["selectedShirt"];
    }
  }
  // Stops the test both when no press reached the clue, which leaves found at -1, and when the
  // very first one did. Only after this is 2 + found the index of the right report.
  ASSERT_GE(found, 1) << "the clue lies under at least one shirt";
  EXPECT_EQ(st[2 + found]["scene"]["clueMessages"], 1);
  EXPECT_TRUE(hasEffect(st[2 + found], "Button Tap.wav"));
  // Presses after the find add copies of the message; the choice still comes 2.0 s after the first.
  EXPECT_EQ(st[9]["scene"]["phase"], "task");
  EXPECT_EQ(st[10]["scene"]["phase"], "choosing");
  EXPECT_EQ(st[10]["scene"]["clueMessages"], 0) << "every copy is hidden when the choice opens";

  // Absent at 4.05 s, so the arrest is not stored ahead of its time.
  EXPECT_EQ(st[11]["keys"].count("Case5Solve"), 0u);
  EXPECT_EQ(st[12]["keys"]["Case5Solve"], 10002) << "timing B: written at 4.1 s";
  EXPECT_EQ(st[12]["screen"], "HelloWorld");
  EXPECT_EQ(st[12]["fading"], true);
  EXPECT_EQ(st[13]["fading"], false) << "a 1.0 s fade to the main menu";
}

}  // namespace
