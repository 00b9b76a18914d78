// The two-minute clock, the game-over pop-up over whatever is open, and its two ways out.

#include "search_rig.h"

namespace search_test {
namespace {

using Kind = SearchScene::PopupKind;

// A second game-over pop-up would bring a second copy of the frame picture, so this count tells
// how many have been opened.
int gameOverFrames(SearchRig& rig) {
  return static_cast<int>(rig.sprites("Game-over_frame.png").size());
}

// The clock ticks once a second, and the samples lie just before or just after a tick. The steps
// add up to 0.9, 1.05, 60.05, 61.05, 120.05, 120.9 and 121.05 s, so the label reaches zero at the
// 120th tick and the pop-up comes with the 121st.
TEST(Clock, CountsDownAndEndsInOneGameOverASecondAfterZero) {
  SearchRig rig("LevelScene1_2");
  EXPECT_EQ(rig.scene().clockText()->string(), "00:00") << "until the first tick";
  rig.app.advance(0.9);
  EXPECT_EQ(rig.scene().clockText()->string(), "00:00");
  rig.app.advance(0.15);
  EXPECT_EQ(rig.scene().clockText()->string(), "01:59");
  rig.app.advance(59);
  EXPECT_EQ(rig.scene().clockText()->string(), "01:00");
  rig.app.advance(1);
  EXPECT_EQ(rig.scene().clockText()->string(), "00:59");
  rig.app.advance(59);
  EXPECT_EQ(rig.scene().clockText()->string(), "00:00");
  EXPECT_EQ(rig.popup(), "none");
  rig.app.advance(0.85);
  EXPECT_EQ(rig.popup(), "none");
  rig.app.advance(0.15);
  EXPECT_EQ(rig.popup(), "gameover");
  EXPECT_FALSE(rig.scene().isTouchEnabled());

  // Ten more seconds give a clock that had kept ticking the time to open another pop-up or to
  // count below zero.
  rig.app.advance(10);
  EXPECT_EQ(gameOverFrames(rig), 1) << "exactly once";
  EXPECT_EQ(rig.scene().secondsLeftOnClock(), 0);
  EXPECT_EQ(rig.scene().clockText()->string(), "00:00") << "never a negative time";
  EXPECT_FALSE(rig.scene().isScheduled("Timer")) << "the clock has stopped";
}

TEST(Clock, GameOverShowsTheScoreAsItIsAndHandsItOn) {
  SearchRig rig("LevelScene4_1");
  // With the objects far off the picture the three taps cannot hit one. They are misses at 5
  // points apiece, which gives the -15 checked below.
  for (int k = 0; k < 10; ++k) rig.scene().objectSprite(k)->setPosition(-5000, -5000);
  for (int i = 0; i < 3; ++i) rig.tap({600, 500});
  rig.app.advance(121.1);
  ASSERT_EQ(rig.popup(), "gameover");
  EXPECT_EQ(SCORE, -15);
  int shown = 0;
  // Text and font size must both match, so a label with the same score in another size is not
  // counted.
  for (eng::Label* label : rig.nodesOf<eng::Label>())
    shown += label->string() == "-15" && label->fontSize() == 35;
  EXPECT_EQ(shown, 1);
}

TEST(Clock, RestartPlaysTheSameStageFromScratch) {
  SearchRig rig("LevelScene3");
  // An examined body, a find and a spent hint leave state behind that the restart has to reset.
  rig.examineBody();
  rig.tapObject(0);
  rig.tapNode(rig.scene().hintButtonSprite());
  rig.app.advance(121.1);
  ASSERT_EQ(rig.popup(), "gameover");
  // Reading the audio log also empties it, so the count after the switch covers the restart tap
  // and not the sounds before it.
  rig.audio();
  // The second argument picks the other item of a pop-up: restart here, "no" in the home question.
  // Without it the tap goes to home or "yes".
  EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::GameOver, true); }), "LevelScene3");
  EXPECT_EQ(count(rig.audio(), "effect Button Tap.wav"), 1);
  EXPECT_EQ(rig.scene().currentScore(), 0);
  EXPECT_EQ(rig.scene().stateOfObject(0), SearchScene::kNotFound);
  EXPECT_FALSE(rig.scene().isBodyExamined());
  EXPECT_EQ(HINTS, 3);
  // The new stage's clock started when the switch took effect, at the start of the 1.0 s fade.
  EXPECT_GE(rig.scene().secondsLeftOnClock(), 119);
  EXPECT_EQ(rig.popup(), "none");
}

TEST(Clock, HomeFromGameOverLeadsToTheMainMenu) {
  SearchRig rig("LevelScene5_1");
  rig.app.advance(121.1);
  EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::GameOver); }), "HelloWorld");
}

// The pop-up that is open when the clock runs out ends under the game-over pop-up and takes no
// more taps: the game-over buttons are the only way on.
struct OpenWhenTimeRunsOut {
  const char* name;
  // Compared with the result of rig.popup(), and also used to choose the steps that open the
  // pop-up.
  const char* popup;
};

class GameOverOver : public ::testing::TestWithParam<OpenWhenTimeRunsOut> {};

TEST_P(GameOverOver, IsDrawnOnTopAndLeavesOnlyItsOwnButtons) {
  const std::string open = GetParam().popup;
  SearchRig rig("LevelScene1_1");
  if (open == "home") {
    rig.tapNode(rig.scene().homeButtonSprite());
  } else {
    rig.findAll();
    rig.app.advance(1.0 + 2 * kFrame);
    if (open == "inventory") rig.tapNode(rig.scene().clueButton());
  }
  ASSERT_EQ(rig.popup(), open);
  // Opening the pop-up has already used up some time. Subtracting it lands every case at 121.1 s,
  // just after the tick that ends the game.
  rig.app.advance(121.1 - rig.app.time());
  ASSERT_EQ(rig.popup(), "gameover");

  const Kind below = open == "home" ? Kind::Home : open == "clue" ? Kind::Clue : Kind::Inventory;
  const auto nodes = rig.nodesOf<eng::Node>();
  // The position in the node list stands for the drawing order: a larger index is drawn later and
  // so lies on top.
  const auto drawIndex = [&](const eng::Node* node) {
    return std::find(nodes.begin(), nodes.end(), node) - nodes.begin();
  };
  EXPECT_LT(drawIndex(rig.scene().popupNodes(below).menu),
            drawIndex(rig.scene().popupNodes(Kind::GameOver).background))
      << "the game-over backdrop is drawn over the pop-up below";

  EXPECT_FALSE(rig.scene().popupNodes(below).menu->isEnabled());
  EXPECT_TRUE(rig.scene().popupNodes(Kind::GameOver).menu->isEnabled());

  if (open == "home") {
    // "no" lies exactly under the restart button: the tap goes to the topmost item only.
    EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::Home, true); }), "LevelScene1_1");
    EXPECT_EQ(rig.popup(), "none") << "a new visit";
    return;
  }
  rig.tapPopupItem(below);
  // Longer than the 1.0 s fade, so a screen change set off by the covered item would show by now.
  rig.app.advance(1.5);
  EXPECT_EQ(rig.screenId(), "LevelScene1_1");
  EXPECT_EQ(rig.popup(), "gameover");
  EXPECT_FALSE(rig.scene().isTouchEnabled());
  // The key is written when the clue is tapped, which happened in the inventory case alone. The
  // value is case * 1000 + stage + 1, here 1003.
  EXPECT_EQ(rig.storedValue("lvl_1_3"), open == "inventory" ? 1003 : 0)
      << "an unlock written before game over stays, and none is written after";
  EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::GameOver, true); }), "LevelScene1_1");
  EXPECT_EQ(rig.storedValue("lvl_1_3"), open == "inventory" ? 1003 : 0);
}

INSTANTIATE_TEST_SUITE_P(Popups, GameOverOver,
                         ::testing::Values(OpenWhenTimeRunsOut{"HomeQuestion", "home"},
                                           OpenWhenTimeRunsOut{"Clue", "clue"},
                                           OpenWhenTimeRunsOut{"Inventory", "inventory"}),
                         [](const ::testing::TestParamInfo<OpenWhenTimeRunsOut>& info) {
                           return info.param.name;
                         });

TEST(Clock, TheEvidenceDoesNotComeUpOverTheGameOver) {
  SearchRig rig("LevelScene2_2");
  rig.findFirstSet();
  for (int k = 5; k < 9; ++k) rig.tapObject(k);
  rig.app.advance(120.5 - rig.app.time());
  rig.tapObject(9);  // the tenth find, half a second before the clock's last second
  // Game over is due at 121 s and the evidence at about 121.5 s; the three seconds cover both
  // moments.
  rig.app.advance(3);
  EXPECT_EQ(rig.popup(), "gameover");
  EXPECT_EQ(rig.scene().clueButton(), nullptr);
}

}  // namespace
}  // namespace search_test
