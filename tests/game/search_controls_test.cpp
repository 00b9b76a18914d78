// Pause, the home question, the sound switch and the back key of a search stage.

#include "search_rig.h"

namespace search_test {
namespace {

using Kind = SearchScene::PopupKind;

TEST(Pause, HoldsTheClockAndEveryAnimationUntilPlay) {
  SearchRig rig("LevelScene1_1");
  rig.app.advance(0.5);  // the first thumbnails are still dropping
  // A copy of the position, so it keeps the value from before the pause for the comparison below.
  const eng::Vec2 dropping = rig.scene().thumbnailSprite(0)->position();
  rig.audio();
  rig.tapNode(rig.scene().pauseButtonSprite());
  EXPECT_EQ(rig.popup(), "pause");
  EXPECT_TRUE(rig.director().isPaused());
  EXPECT_FALSE(rig.scene().isTouchEnabled());
  EXPECT_EQ(count(rig.audio(), "effect Button Tap.wav"), 1);
  const std::string frame = rig.scene().backgroundSprite()->imageName();

  // The app goes on stepping frames while the director is paused. Five seconds would bring several
  // clock ticks and move the thumbnail if anything still ran.
  rig.app.advance(5);
  EXPECT_EQ(rig.scene().clockText()->string(), "00:00");
  EXPECT_EQ(rig.scene().thumbnailSprite(0)->position(), dropping);
  EXPECT_EQ(rig.scene().backgroundSprite()->imageName(), frame);

  rig.tapPopupItem(Kind::Pause);
  EXPECT_FALSE(rig.director().isPaused());
  EXPECT_EQ(rig.popup(), "none");
  EXPECT_TRUE(rig.scene().isTouchEnabled());
  // A closed pop-up is scaled to zero and its nodes stay in place, which is why they can still be
  // asked for here.
  EXPECT_EQ(rig.scene().popupNodes(Kind::Pause).menu->scaleX(), 0);
  EXPECT_EQ(rig.scene().popupNodes(Kind::Pause).background->scaleX(), 0);
  // 0.5 s before the pause and 0.6 s after it make 1.1 s of play, enough for the first tick. A
  // clock restarted by play would still show 00:00.
  rig.app.advance(0.6);
  EXPECT_EQ(rig.scene().clockText()->string(), "01:59") << "the clock goes on from where it stood";
}

// Unlike pause, the home question leaves the director running. After 3.05 s three ticks have
// passed, and 120 - 3 = 117 s reads 01:57.
TEST(Home, TheClockRunsBehindTheQuestionAndNoClosesIt) {
  SearchRig rig("LevelScene2_1");
  rig.tapNode(rig.scene().homeButtonSprite());
  EXPECT_EQ(rig.popup(), "home");
  EXPECT_FALSE(rig.director().isPaused());
  rig.tapObject(0);
  EXPECT_EQ(rig.scene().firstSetCount(), 0) << "the picture takes no touches behind the question";
  rig.app.advance(3.05);
  EXPECT_EQ(rig.scene().clockText()->string(), "01:57");
  rig.tapPopupItem(Kind::Home, true);
  EXPECT_EQ(rig.popup(), "none");
  EXPECT_TRUE(rig.scene().isTouchEnabled());
  // The same tap that was ignored behind the question counts now, which shows that closing it gave
  // the picture its touches back.
  rig.tapObject(0);
  EXPECT_EQ(rig.scene().firstSetCount(), 1);
}

TEST(Home, YesLeadsToTheMainMenu) {
  SearchRig rig("LevelScene2_1");
  rig.tapNode(rig.scene().homeButtonSprite());
  EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::Home); }), "HelloWorld");
}

// Two pop-ups are open at once here. The clue does not block the question beneath it, so "no"
// still works, but it must hide the question's own nodes and must not hand touches back to the
// picture while the clue is up.
TEST(Home, NoClosesExactlyTheQuestionWhenTheClueCameUpMeanwhile) {
  SearchRig rig("LevelScene1_2");
  rig.findAll();
  rig.tapNode(rig.scene().homeButtonSprite());  // within the second before the clue
  rig.app.advance(1.0);
  ASSERT_EQ(rig.popup(), "clue");
  const auto& home = rig.scene().popupNodes(Kind::Home);
  rig.tapPopupItem(Kind::Home, true);
  EXPECT_EQ(home.menu->scaleX(), 0);
  EXPECT_EQ(home.background->scaleX(), 0);
  EXPECT_EQ(home.frame->scaleX(), 0);
  EXPECT_EQ(rig.popup(), "clue");
  EXPECT_NE(rig.scene().popupNodes(Kind::Clue).menu->scaleX(), 0) << "the clue is still there";
  EXPECT_FALSE(rig.scene().isTouchEnabled()) << "the clue still owns the screen";

  rig.tapNode(rig.scene().clueButton());
  EXPECT_EQ(rig.popup(), "inventory");
  // The clue tap still does its full work after the question has closed: case 1, stage 3 stores
  // 1004.
  EXPECT_EQ(rig.storedValue("lvl_1_4"), 1004);
  EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::Inventory); }), "LevelScene");
}

TEST(Home, TheInventoryOverTheQuestionTakesItsTapsAlone) {
  SearchRig rig("LevelScene3_2");
  rig.findAll();
  rig.tapNode(rig.scene().homeButtonSprite());
  rig.app.advance(1.0);
  rig.tapNode(rig.scene().clueButton());
  ASSERT_EQ(rig.popup(), "inventory");
  // The inventory, in contrast to the clue, disables the menu of the question below it.
  EXPECT_FALSE(rig.scene().popupNodes(Kind::Home).menu->isEnabled());
  // "no" is still drawn under the inventory's backdrop, but the tap is the inventory's.
  rig.tapPopupItem(Kind::Home, true);
  EXPECT_EQ(rig.popup(), "inventory");
  EXPECT_EQ(rig.screenId(), "LevelScene3_2");
  EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::Inventory); }), "LevelScene");
}

TEST(Sound, OffSilencesEveryEffectAndOnRestartsTheMusic) {
  SearchRig rig("LevelScene1_1");
  rig.tapNode(rig.scene().soundButtonSprite());
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(rig.scene().soundButtonSprite()->imageName(), "mute-sound.png");
  // The switch is already off when the tap would sound, so the log holds the two stop calls and
  // nothing else.
  EXPECT_EQ(rig.audio(), (std::vector<std::string>{"stop-effects", "stop-music"})) << "and no button sound";

  // Five finds complete the first set and start the swap to the second, whose sound must be silent
  // too.
  for (int k = 0; k < 5; ++k) rig.tapObject(k);
  rig.tap({600, 700});
  rig.tapNode(rig.scene().hintButtonSprite());
  // Lets the swap between the sets run to its end before the other buttons are tried.
  rig.app.advance(2.6);
  rig.tapNode(rig.scene().pauseButtonSprite());
  rig.tapPopupItem(Kind::Pause);
  rig.tapNode(rig.scene().homeButtonSprite());
  rig.tapPopupItem(Kind::Home, true);
  // The log was last read right after the switch, so this one check covers everything done since.
  EXPECT_EQ(effectCalls(rig.audio()), 0) << "finds, misses, the swap, hints and buttons stay silent";

  rig.tapNode(rig.scene().soundButtonSprite());
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(rig.scene().soundButtonSprite()->imageName(), "sound.png");
  // Resuming is not enough by itself: the music is also started again from its file.
  EXPECT_EQ(rig.audio(), (std::vector<std::string>{"resume-effects", "resume-music", "music BGM.mp3 loop"}));
}

TEST(Sound, TheSwitchAtBuildingDecidesMusicAndButton) {
  SearchRig on("LevelScene2");
  EXPECT_EQ(on.scene().soundButtonSprite()->imageName(), "sound.png");
  // The order differs from the switch tap: while building, the music starts first and the resume
  // calls follow.
  EXPECT_EQ(on.buildAudio,
            (std::vector<std::string>{"music BGM.mp3 loop", "resume-effects", "resume-music"}));

  // The second argument is the window size, the third the sound setting the stage is built with.
  SearchRig off("LevelScene2", {1024, 768}, 0);
  EXPECT_EQ(off.scene().soundButtonSprite()->imageName(), "mute-sound.png");
  EXPECT_EQ(off.buildAudio, (std::vector<std::string>{"stop-effects", "stop-music"}));
}

TEST(Sound, ThePressedButtonKeepsOneScaleOnAWideWindow) {
  SearchRig rig("LevelScene1_1", {1280, 720});
  rig.tapNode(rig.scene().soundButtonSprite());  // steps the first of the pulse's frames
  // The tap has already stepped one frame, so this lands at 0.2 s, where the pulse is largest.
  rig.app.advance(0.2 - kFrame);
  // The picture is laid out for 1024 x 768. The factors 1.25 and 0.9375 average to 1.09375, so the
  // pulse peaks at 1.2 * 1.09375 = 1.3125 on the checked axis.
  const float mean = (1280 / 1024.0f + 720 / 768.0f) / 2;
  EXPECT_NEAR(rig.scene().soundButtonSprite()->scaleX(), 1.2f * mean, 0.005);
  rig.app.advance(0.25);
  EXPECT_FLOAT_EQ(rig.scene().soundButtonSprite()->scaleX(), mean);
  // Both axes must end at the mean. Scaling them separately would leave 1.25 across and 0.9375 up,
  // a stretched button.
  EXPECT_FLOAT_EQ(rig.scene().soundButtonSprite()->scaleY(), mean);
}

// The back key leads to the case map at once from every state, with the engine running again.
struct BackKeyState {
  const char* name;
  // Brings a freshly built stage into the state under test. A plain function pointer is enough
  // because the lambdas below capture nothing.
  void (*enter)(SearchRig&);
};

class BackKey : public ::testing::TestWithParam<BackKeyState> {};

TEST_P(BackKey, LeadsToTheCaseMapAtOnceWithTheEngineRunning) {
  SearchRig rig("LevelScene1_1");
  GetParam().enter(rig);
  // Drops the sounds made on the way into the state, so the final check covers the back key alone.
  rig.audio();
  rig.app.backKey();
  // Checked before the next frame, so the key itself must resume the director and not leave that
  // to the new screen.
  EXPECT_FALSE(rig.director().isPaused());
  // A single frame must be enough for the change of screen, which rules out a fade.
  rig.app.stepFrame();
  EXPECT_EQ(rig.screenId(), "Map_Screen");
  EXPECT_FALSE(rig.director().isFading());
  EXPECT_EQ(effectCalls(rig.audio()), 0) << "no button sound";
}

// Waits just past the second that lies between the tenth find and the clue. The signature matches
// BackKeyState::enter, so the table can name the function directly.
void clueUp(SearchRig& rig) {
  rig.findAll();
  rig.app.advance(1.1);
}

INSTANTIATE_TEST_SUITE_P(
    States, BackKey,
    ::testing::Values(BackKeyState{"Playing", [](SearchRig&) {}},
                      BackKeyState{"Paused", [](SearchRig& r) { r.tapNode(r.scene().pauseButtonSprite()); }},
                      BackKeyState{"HomeQuestion",
                                   [](SearchRig& r) { r.tapNode(r.scene().homeButtonSprite()); }},
                      BackKeyState{"Clue", clueUp},
                      BackKeyState{"Inventory",
                                   [](SearchRig& r) {
                                     clueUp(r);
                                     r.tapNode(r.scene().clueButton());
                                   }},
                      BackKeyState{"GameOver", [](SearchRig& r) { r.app.advance(121.1); }}),
    [](const ::testing::TestParamInfo<BackKeyState>& info) { return info.param.name; });

TEST(BackKey, AnUnlockWrittenBeforeStays) {
  SearchRig rig("LevelScene1_1");
  clueUp(rig);
  // The unlock is stored by this tap and does not wait for OK in the inventory, so leaving by the
  // back key keeps it.
  rig.tapNode(rig.scene().clueButton());
  rig.app.backKey();
  rig.app.stepFrame();
  EXPECT_EQ(rig.storedValue("lvl_1_3"), 1003);
}

}  // namespace
}  // namespace search_test
