// The whole game, played headless from launch the way a player would: main menu, map, level select,
// all twenty stages and all five finales, with a real SQLite store in a temporary directory.

#include <unistd.h>
#include "support/temp_dir.h"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "content/search_scene_data.h"
#include "engine/headless/headless_app.h"
#include "finale/case_finale.h"
#include "finale/finale_data.h"
#include "game/game_state.h"
#include "game/screen.h"
#include "puzzle/puzzle_data.h"
#include "search/search_scene.h"
#include "shell/hello_world.h"
#include "shell/level_scene.h"
#include "shell/map_screen.h"

namespace {

constexpr double kFrame = eng::headless::HeadlessApp::kFrameTime;

using test_support::TempDir;

eng::headless::HeadlessOptions gameOptions(const TempDir& dir) {
  eng::headless::HeadlessOptions options;
  options.assetRoot = FIVECASES_TEST_ASSETS;
  options.storePath = dir.path() + "/progress.sqlite";
  options.adUnitId = "test-ad-unit";
  return options;
}

// A player at the keyboard of the headless backend. Every helper ends with the game settled on the
// screen it led to, or leaves a test failure saying where it got stuck.
class Player {
 public:
  Player() : app_(gameOptions(dir_), &game_) {}

  eng::headless::HeadlessApp& app() { return app_; }
  eng::KeyValueStore& store() { return app_.store(); }
  std::string screenId() {
    Screen* s = screen();
    return s == nullptr ? std::string() : s->screenId();
  }
  template <class T>
  T* screenAs() {
    return dynamic_cast<T*>(screen());
  }

  void tapWorld(eng::Vec2 p) {
    app_.tap(p);
    app_.stepFrame();
  }
  void tapNode(const eng::Node* node) {
    ASSERT_NE(node, nullptr) << "on " << screenId();
    const eng::Rect box = node->boundingBox();
    tapWorld({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  }
  // Steps until the running scene is another one and its fade is over; the new screen's identifier.
  std::string settle(double limitSeconds) {
    const eng::Scene* before = app_.director().runningScene();
    const double start = app_.time();
    while (app_.director().runningScene() == before && app_.time() - start < limitSeconds) app_.stepFrame();
    while (app_.director().isFading() && app_.time() - start < limitSeconds + 3) app_.stepFrame();
    return screenId();
  }

  void openMap() {
    ASSERT_EQ(screenId(), "HelloWorld");
    tapNode(screenAs<HelloWorld>()->playButtonSprite());
    ASSERT_EQ(settle(3.0), "Map_Screen");
  }
  void openCase(int c) {
    ASSERT_EQ(screenId(), "Map_Screen");
    tapNode(screenAs<Map_Screen>()->marker(c));
    ASSERT_EQ(settle(3.0), "LevelScene");
  }
  void openStage(int c, int stage) {
    ASSERT_EQ(screenId(), "LevelScene");
    ASSERT_TRUE(screenAs<LevelScene>()->isStageOpen(c, stage)) << "case " << c << " stage " << stage;
    tapNode(screenAs<LevelScene>()->stageButton(c, stage));
    ASSERT_EQ(settle(3.0), searchSceneDataFor(c, stage).screenId);
  }

  // Finds the ten objects where the record puts them (the body first in a crime scene), collects the
  // clue and leaves through the inventory; ends on whatever screen the stage leads to.
  void playStage() {
    SearchScene* stage = screenAs<SearchScene>();
    ASSERT_NE(stage, nullptr) << "on " << screenId();
    const SearchSceneData& data = stage->data();
    SCOPED_TRACE(data.screenId);
    if (data.isCrimeScene()) tapNode(stage->deadBodySprite());
    for (int k = 0; k < 5; ++k) tapWorld(design(data.objects[static_cast<std::size_t>(k)].position));
    app_.advance(2.5 + 2 * kFrame);
    for (int k = 5; k < 10; ++k) tapWorld(design(data.objects[static_cast<std::size_t>(k)].position));
    if (data.endsInFinaleDirectly) {
      ASSERT_EQ(settle(3.0), data.nextScene);
      return;
    }
    app_.advance(1.0 + 2 * kFrame);
    if (stage->isPopupOpen(SearchScene::PopupKind::Clue)) tapNode(stage->clueButton());
    ASSERT_TRUE(stage->isPopupOpen(SearchScene::PopupKind::Inventory)) << stage->topmostPopup();
    tapNode(stage->popupNodes(SearchScene::PopupKind::Inventory).itemA);
    ASSERT_EQ(settle(3.0), data.nextScene);
  }

  // Does the finale's own task and waits for the suspect choice.
  void doFinaleTask() {
    const std::string id = screenId();
    SCOPED_TRACE(id);
    if (id == "Laboratory") {
      app_.advance(5.0 + 2 * kFrame);
      tapWorld(design({512, 80}));
    } else if (id == "Puzzle_5") {
      pullShirtsAndTapTheClue();
      app_.advance(2.0 + 2 * kFrame);
    } else {
      const int c = finale()->finaleData().caseNumber;
      for (const PuzzlePiece& piece : puzzleDataFor(c).pieces) {
        app_.touchDown(design(piece.home));
        app_.touchMove(design(piece.target));
        app_.touchUp(design(piece.target));
        app_.stepFrame();
      }
      app_.advance(0.4 + 2.0 + 4 * kFrame);
    }
    ASSERT_EQ(finale()->phase(), CaseFinale::Phase::Choosing);
  }
  // Taps a suspect and returns where the game ends up.
  std::string arrest(bool guilty) {
    const FinaleData& row = finale()->finaleData();
    const bool first = (row.guiltySuspect == 1) == guilty;
    tapWorld(design(first ? kSuspect1Position : kSuspect2Position));
    return settle(8.0);
  }

  CaseFinale* finale() {
    CaseFinale* f = screenAs<CaseFinale>();
    EXPECT_NE(f, nullptr) << "on " << screenId();
    return f;
  }

 private:
  Screen* screen() { return screenOf(app_.director().runningScene()); }
  eng::Vec2 design(eng::Vec2 d) {
    const eng::Size w = app_.director().winSize();
    return {d.x * w.width / 1024.0f, d.y * w.height / 768.0f};
  }
  void pullShirtsAndTapTheClue() {
    const eng::Vec2 clue = design({538.913208f, 380.919556f});
    for (int moved = 0; moved < 8; ++moved) {
      app_.touchDown(clue);
      nlohmann::json after;
      screen()->describe(after);
      if (after["selectedShirt"].get<int>() == 0) {
        app_.touchUp(clue);  // no shirt box covered it: that touch found the clue
        return;
      }
      const eng::Vec2 away = design({100.0f + 120.0f * static_cast<float>(moved), 690});
      app_.touchMove(away);
      app_.touchUp(away);
      app_.stepFrame();
    }
    ADD_FAILURE() << "the clue never came free";
  }

  TempDir dir_;  // before the app: the store lives in it
  GameApp game_;
  eng::headless::HeadlessApp app_;
};

std::map<std::string, int> everyKeyOfAFinishedGame() {
  std::map<std::string, int> expected;
  for (int c = 1; c <= 5; ++c) {
    for (int stage = 2; stage <= 4; ++stage) expected[keys::stageKey(c, stage)] = keys::stageValue(c, stage);
    expected[keys::solvedKey(c)] = keys::kSolvedValue;
  }
  return expected;
}

void playCaseToItsFinale(Player& player, int c) {
  player.openCase(c);
  for (int stage = 1; stage <= 4; ++stage) {
    if (::testing::Test::HasFatalFailure()) return;
    if (stage > 1) {
      ASSERT_EQ(player.screenId(), "LevelScene");
    }
    player.openStage(c, stage);
    player.playStage();
  }
  ASSERT_EQ(player.screenId(), finaleDataFor(c).screenId);
  player.doFinaleTask();
}

TEST(WholeGame, EveryCaseSolvedFromLaunchToTheMainMenu) {
  Player player;
  ASSERT_EQ(player.screenId(), "HelloWorld");
  player.openMap();
  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    playCaseToItsFinale(player, c);
    if (HasFatalFailure()) return;
    ASSERT_EQ(player.arrest(true), finaleDataFor(c).afterSolving);
    EXPECT_EQ(player.store().getInteger(keys::solvedKey(c)), keys::kSolvedValue);
  }
  EXPECT_EQ(player.screenId(), "HelloWorld");
  EXPECT_EQ(player.store().entries(), everyKeyOfAFinishedGame());
  EXPECT_GE(player.app().director().advertisementRequests(), 3u) << "one per picture puzzle at least";
}

TEST(WholeGame, WrongArrestReturnsToTheCrimeSceneWithTheCaseStillOpen) {
  Player player;
  player.openMap();
  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    playCaseToItsFinale(player, c);
    if (HasFatalFailure()) return;
    ASSERT_EQ(player.arrest(false), finaleDataFor(c).crimeScene);
    EXPECT_EQ(player.store().getInteger(keys::solvedKey(c)), 0);
    for (int stage = 2; stage <= 4; ++stage) {
      EXPECT_EQ(player.store().getInteger(keys::stageKey(c, stage)), keys::stageValue(c, stage));
    }

    // Back to the map and straight into the last stage, still open, for the right arrest this time.
    player.app().backKey();
    ASSERT_EQ(player.settle(1.0), "Map_Screen");
    player.openCase(c);
    player.openStage(c, 4);
    player.playStage();
    ASSERT_EQ(player.screenId(), finaleDataFor(c).screenId);
    player.doFinaleTask();
    if (HasFatalFailure()) return;
    ASSERT_EQ(player.arrest(true), finaleDataFor(c).afterSolving);
    if (c < 5) {
      ASSERT_EQ(player.screenId(), "Map_Screen");
    }
  }
  EXPECT_EQ(player.store().entries(), everyKeyOfAFinishedGame());
}

}  // namespace
