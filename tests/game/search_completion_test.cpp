// Every stage can be played to its end by tapping its objects where the record puts them, and the
// end stores the right progress and leads to the right screen.

#include "search_rig.h"

namespace search_test {
namespace {

using Kind = SearchScene::PopupKind;

class EveryStage : public ::testing::TestWithParam<std::string> {};

// The stage is played from its own data record, so a wrong object position shows up as a wrong
// score: a find gives 10 points and a miss takes 5.
TEST_P(EveryStage, TappingTheObjectsInOrderCompletesTheStage) {
  SearchRig rig(GetParam());
  const SearchSceneData& data = rig.scene().data();

  if (data.endsInFinaleDirectly) {
    rig.findFirstSet();
    for (int k = 5; k < 9; ++k) rig.tapObject(k);
    EXPECT_EQ(rig.score(), 90) << "a position hit the wrong object or missed";
    // No clue, no pop-up: the touch that finds the tenth object asks for the finale at once.
    const double before = rig.app.time();
    // The last tap is made inside the callback so that the measured time covers nothing but the
    // switch it starts.
    EXPECT_EQ(rig.switchAfter([&] { rig.app.tap(rig.world(data.objects[9].position)); }), data.nextScene);
    EXPECT_NEAR(rig.app.time() - before, 1.0 + kFrame, 2 * kFrame) << "a 1.0 s fade, started at once";
    EXPECT_EQ(LEVELS_5, 1);
    // Progress here is the LEVELS_5 flag alone; the store must stay without any entry.
    EXPECT_TRUE(rig.director().store().entries().empty()) << "the last stage of case 5 writes no key";
    return;
  }

  rig.findAll();
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(rig.scene().stateOfObject(k), SearchScene::kFound) << "object " << k + 1;
  }
  EXPECT_EQ(rig.score(), 100) << "a position hit the wrong object or missed";

  rig.app.advance(0.9);
  EXPECT_EQ(rig.popup(), "none") << "the evidence comes a full second after the tenth find";
  // Together with the 0.9 s above this passes the full second, and two extra frames absorb
  // rounding in the frame steps.
  rig.app.advance(0.1 + 2 * kFrame);
  if (data.isCrimeScene()) {
    EXPECT_EQ(rig.popup(), "inventory") << "a crime scene shows its inventory without a clue";
  } else {
    ASSERT_EQ(rig.popup(), "clue");
    EXPECT_FALSE(rig.scene().isTouchEnabled());
    // Some stages have no unlock key, so it is tested before it is dereferenced.
    if (data.unlockKey) {
      EXPECT_EQ(rig.storedValue(*data.unlockKey), 0) << "written only when the clue is taken";
    }
    rig.tapNode(rig.scene().clueButton());
    ASSERT_EQ(rig.popup(), "inventory");
  }
  // The ticks stand for the stages before this one: none in stage 1, three in stage 4.
  EXPECT_EQ(static_cast<int>(rig.sprites("inventory_tick.png").size()), data.stage - 1);
  EXPECT_EQ(caseFlag(data.caseNumber), 1);
  if (data.unlockKey) {
    // The number holds the case and the stage that opens. Stage 3 of case 4, for example, stores 4
    // * 1000 + 3 + 1 = 4004.
    EXPECT_EQ(rig.storedValue(*data.unlockKey), data.caseNumber * 1000 + data.stage + 1);
  } else {
    EXPECT_TRUE(rig.director().store().entries().empty()) << "stage 4 opens nothing";
  }

  EXPECT_EQ(rig.switchAfter([&] { rig.tapPopupItem(Kind::Inventory); }), data.nextScene);
}

// The list is built from the records themselves, so a newly added stage is tested without a change
// here.
std::vector<std::string> stageIds() {
  std::vector<std::string> ids;
  for (const SearchSceneData& data : allSearchSceneData()) ids.push_back(data.screenId);
  return ids;
}

// The screen id doubles as the test name, so ids must be unique and made of characters that
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Stages, EveryStage, ::testing::ValuesIn(stageIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// EveryStage compares the next screen with the same record that the scene plays from, so a wrong
// entry would pass there. This table holds the expected screens as literals.
TEST(StageEnd, NextScreensFollowTheRoadOfACase) {
  const std::vector<std::pair<std::string, std::string>> road = {
      {"LevelScene1", "LevelScene"},   {"LevelScene2_2", "LevelScene"}, {"LevelScene1_3", "Puzzle_1"},
      {"LevelScene2_3", "Laboratory"}, {"LevelScene3_3", "Puzzle_3"},   {"LevelScene4_3", "Puzzle_4"},
      {"LevelScene5_3", "Puzzle_5"}};
  for (const auto& [stage, next] : road) {
    SCOPED_TRACE(stage);
    // A failed ASSERT leaves the test, which keeps the next line from dereferencing a null record.
    ASSERT_NE(searchSceneDataForScreen(stage), nullptr);
    EXPECT_EQ(searchSceneDataForScreen(stage)->nextScene, next);
  }
}

TEST(StageEnd, TouchingThePictureWhileTheCluePulsesDoesNothing) {
  SearchRig rig("LevelScene1_1");
  rig.findAll();
  rig.app.advance(1.0 + 2 * kFrame);
  ASSERT_EQ(rig.popup(), "clue");
  rig.tap({600, 600});
  rig.tapObject(0);
  // A touch that got through to the picture would count as a miss and lower the score to 95.
  EXPECT_EQ(rig.score(), 100);
  EXPECT_EQ(rig.popup(), "clue");
}

TEST(StageEnd, EvidenceComesOnceHoweverOftenThePictureIsTouchedBeforeIt) {
  SearchRig rig("LevelScene2_1");
  rig.findAll();
  // Each touch in the zone before the clue is a miss and asks for the clue again.
  rig.tap({600, 600});
  rig.app.advance(0.5);
  rig.tap({600, 600});
  EXPECT_EQ(rig.score(), 90);
  // The clock now stands 1.0 s after the tenth find. A wait restarted by the second miss would run
  // until 1.5 s.
  rig.app.advance(0.5);
  EXPECT_EQ(rig.popup(), "clue") << "still 1.0 s after the tenth find, not after the last touch";
  // Gives the requests made by the two misses time to fire, had they been kept beside the first
  // one.
  rig.app.advance(3);
  EXPECT_EQ(rig.sprites("inventory_tick.png").size(), 0u);
  int clueMenus = 0;
  for (eng::MenuItem* item : rig.nodesOf<eng::MenuItem>()) clueMenus += item == rig.scene().clueButton();
  EXPECT_EQ(clueMenus, 1);
  // The loop above finds the current clue button; this total would also reveal a second clue menu
  // whose button clueButton() does not return.
  EXPECT_EQ(rig.nodesOf<eng::MenuItem>().size(), 1u);
}

TEST(StageEnd, CompletingAStageAgainWritesTheSameValue) {
  SearchRig rig("LevelScene4_2");
  // The value a first completion would have left, so the test plays a stage that was finished
  // before.
  rig.director().store().setInteger("lvl_4_4", 4004);
  rig.findAll();
  rig.app.advance(1.0 + 2 * kFrame);
  rig.tapNode(rig.scene().clueButton());
  EXPECT_EQ(rig.storedValue("lvl_4_4"), 4004);
  EXPECT_EQ(LEVELS_4, 1);
  EXPECT_EQ(LEVELS_1 + LEVELS_2 + LEVELS_3 + LEVELS_5, 0) << "only the stage's own case flag is set";
}

TEST(StageEnd, TwoTapsInOneFrameOnOkMakeOneVisitOfTheNextScreen) {
  SearchRig rig("LevelScene1_1");
  ASSERT_EQ(rig.scene().data().nextScene, "LevelScene");
  rig.findAll();
  rig.app.advance(1.0 + 2 * kFrame);
  rig.tapNode(rig.scene().clueButton());
  ASSERT_EQ(rig.popup(), "inventory");
  // The centre of the button is worked out beforehand so that both taps reach the app with no
  // frame step between them.
  const eng::Rect box = rig.scene().popupNodes(Kind::Inventory).itemA->boundingBox();
  const eng::Vec2 ok{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
  EXPECT_EQ(rig.switchAfter([&] {
    rig.app.tap(ok);
    rig.app.tap(ok);
  }),
            "LevelScene");
  rig.app.advance(2.0);
  // The advertisement requests stand for visits of the next screen; a second visit would raise the
  // count to 2.
  EXPECT_EQ(rig.director().advertisementRequests(), 1u);
}

TEST(StageEnd, CompletionSoundsNothingOfItsOwn) {
  SearchRig rig("LevelScene3_1");
  rig.findAll();
  // Empties the log of the sounds made by the finds. What follows covers the evidence, the clue
  // tap and the OK tap, none of which may play an effect.
  rig.audio();
  rig.app.advance(1.0 + 2 * kFrame);
  rig.tapNode(rig.scene().clueButton());
  rig.tapPopupItem(Kind::Inventory);
  EXPECT_EQ(effectCalls(rig.audio()), 0);
}

}  // namespace
}  // namespace search_test
