#pragma once
// The whole game played headless from launch, as a player would: main menu, map, every case's four
// stages and its finale, the right arrest each time, back to the main menu. The programs that measure
// a whole game (the headless-speed benchmark, the sound-mix measurement) share this one road, so they
// measure the same play. It stops the program with a message if the play gets stuck: the game
// changed under the player's feet.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "content/search_scene_data.h"
#include "engine/headless/headless_app.h"
#include "finale/case_finale.h"
#include "finale/finale_data.h"
#include "game/screen.h"
#include "puzzle/puzzle_data.h"
#include "search/search_scene.h"
#include "shell/hello_world.h"
#include "shell/level_scene.h"
#include "shell/map_screen.h"

namespace whole_game {

struct PlayerHooks {
  std::string name = "whole game";   // names the program in a "stuck" message
  std::function<void()> afterFrame;  // after every frame the player steps
  std::function<void()> onScreen;    // once each new screen has settled
  std::function<void()> atChoice;    // at each finale's suspect choice
  double lookBeforeEachFind = 0;     // seconds a player looks around before each find
};

class Player {
 public:
  Player(const eng::headless::HeadlessOptions& options, PlayerHooks hooks)
      : hooks_(std::move(hooks)), app_(options, &game_) {}

  eng::headless::HeadlessApp& app() { return app_; }

  // From the main menu to the map.
  void start() {
    expectScreen("HelloWorld");
    tapNode(screenAs<HelloWorld>()->playButtonSprite());
    settleOn("Map_Screen");
  }
  // Every case in order, ending back on the main menu.
  void playWholeGame() {
    start();
    for (int c = 1; c <= 5; ++c) playCase(c);
    expectScreen("HelloWorld");
  }
  // Only as far as the first search stage.
  void openFirstStage() {
    tapNode(screenAs<Map_Screen>()->marker(1));
    settleOn("LevelScene");
    tapNode(screenAs<LevelScene>()->stageButton(1, 1));
    settleOn(searchSceneDataFor(1, 1).screenId);
  }

  void playCase(int c) {
    tapNode(screenAs<Map_Screen>()->marker(c));
    settleOn("LevelScene");
    for (int stage = 1; stage <= 4; ++stage) {
      tapNode(screenAs<LevelScene>()->stageButton(c, stage));
      settleOn(searchSceneDataFor(c, stage).screenId);
      playStage();
    }
    expectScreen(finaleDataFor(c).screenId);
    doFinaleTask();
    if (hooks_.atChoice) hooks_.atChoice();
    const FinaleData& row = screenAs<CaseFinale>()->finaleData();
    tapWorld(design(row.guiltySuspect == 1 ? kSuspect1Position : kSuspect2Position));
    settleOn(row.afterSolving, 8.0);
  }

  void step() {
    app_.stepFrame();
    if (hooks_.afterFrame) hooks_.afterFrame();
  }
  // Whole frames, rounded up, as the scripted `wait` counts them.
  void wait(double seconds) {
    const double frames = std::ceil(seconds * 60.0 - 1e-9);
    for (double i = 0; i < frames; ++i) step();
  }

  std::string screenId() {
    Screen* s = screenOf(app_.director().runningScene());
    return s == nullptr ? std::string() : s->screenId();
  }
  template <class T>
  T* screenAs() {
    auto* s = dynamic_cast<T*>(screenOf(app_.director().runningScene()));
    if (!s) stuck("on " + screenId());
    return s;
  }
  void expectScreen(const std::string& id) {
    if (screenId() != id) stuck("on " + screenId() + ", expected " + id);
  }

 private:
  static constexpr double kFrame = eng::headless::HeadlessApp::kFrameTime;

  [[noreturn]] void stuck(const std::string& where) {
    std::fprintf(stderr, "%s: stuck %s\n", hooks_.name.c_str(), where.c_str());
    std::exit(1);
  }
  eng::Vec2 design(eng::Vec2 d) {
    const eng::Size w = app_.director().winSize();
    return {d.x * w.width / 1024.0f, d.y * w.height / 768.0f};
  }
  void tapWorld(eng::Vec2 p) {
    app_.tap(p);
    step();
  }
  void tapNode(const eng::Node* node) {
    if (!node) stuck("without a node to tap on " + screenId());
    const eng::Rect box = node->boundingBox();
    tapWorld({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  }
  // Steps until another scene runs and its fade is over.
  void settleOn(const std::string& id, double limitSeconds = 3.0) {
    const eng::Scene* before = app_.director().runningScene();
    const double start = app_.time();
    while (app_.director().runningScene() == before && app_.time() - start < limitSeconds) step();
    while (app_.director().isFading() && app_.time() - start < limitSeconds + 3) step();
    expectScreen(id);
    if (hooks_.onScreen) hooks_.onScreen();
  }

  void find(const SearchSceneData& data, int k) {
    if (hooks_.lookBeforeEachFind > 0) wait(hooks_.lookBeforeEachFind);
    tapWorld(design(data.objects[static_cast<std::size_t>(k)].position));
  }
  void playStage() {
    SearchScene* stage = screenAs<SearchScene>();
    const SearchSceneData& data = stage->data();
    if (data.isCrimeScene()) tapNode(stage->deadBodySprite());
    for (int k = 0; k < 5; ++k) find(data, k);
    wait(2.5 + 2 * kFrame);
    for (int k = 5; k < 10; ++k) find(data, k);
    if (data.endsInFinaleDirectly) {
      settleOn(data.nextScene);
      return;
    }
    wait(1.0 + 2 * kFrame);
    if (stage->isPopupOpen(SearchScene::PopupKind::Clue)) tapNode(stage->clueButton());
    if (!stage->isPopupOpen(SearchScene::PopupKind::Inventory))
      stuck("without the inventory in " + data.screenId);
    tapNode(stage->popupNodes(SearchScene::PopupKind::Inventory).itemA);
    settleOn(data.nextScene);
  }

  void doFinaleTask() {
    const std::string id = screenId();
    if (id == "Laboratory") {
      wait(5.0 + 2 * kFrame);
      tapWorld(design({512, 80}));
    } else if (id == "Puzzle_5") {
      pullShirtsAndTapTheClue();
      wait(2.0 + 2 * kFrame);
    } else {
      const int c = screenAs<CaseFinale>()->finaleData().caseNumber;
      for (const PuzzlePiece& piece : puzzleDataFor(c).pieces) {
        app_.touchDown(design(piece.home));
        app_.touchMove(design(piece.target));
        app_.touchUp(design(piece.target));
        step();
      }
      wait(0.4 + 2.0 + 4 * kFrame);
    }
    if (screenAs<CaseFinale>()->phase() != CaseFinale::Phase::Choosing) stuck("before the choice in " + id);
  }
  void pullShirtsAndTapTheClue() {
    const eng::Vec2 clue = design({538.913208f, 380.919556f});
    for (int moved = 0; moved < 8; ++moved) {
      app_.touchDown(clue);
      nlohmann::json after;
      screenOf(app_.director().runningScene())->describe(after);
      if (after["selectedShirt"].get<int>() == 0) {
        app_.touchUp(clue);  // no shirt covered it: that touch found the clue
        return;
      }
      const eng::Vec2 away = design({100.0f + 120.0f * static_cast<float>(moved), 690});
      app_.touchMove(away);
      app_.touchUp(away);
      step();
    }
    stuck("under the shirts");
  }

  PlayerHooks hooks_;
  GameApp game_;
  eng::headless::HeadlessApp app_;
};

}  // namespace whole_game
