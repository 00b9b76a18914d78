// The whole game played headless from launch, as a player would: main menu, map, every case's four
// stages and its finale, the right arrest each time, back to the main menu, on the placeholder art
// pack and a real SQLite store in a temporary directory. Prints the game time played, the wall time
// it took and their ratio ("x real time").
//   whole_game_bench                       no screenshots
//   whole_game_bench --screenshot-finales  a screenshot at every finale's suspect choice
//   whole_game_bench --screenshot-screens  a screenshot of every screen reached
//   whole_game_bench --first-stage         only up to the first search stage and one screenshot of
//                                          it (the largest single screen, to compare peak memory)
// FIVECASES_BENCH_ASSETS=DIR plays on another art pack than the build's placeholder pack.
// Exits 1 if the play got stuck (the game changed under the bench's feet).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

namespace {

constexpr double kFrame = eng::headless::HeadlessApp::kFrameTime;

[[noreturn]] void stuck(const std::string& where) {
  std::fprintf(stderr, "whole game: stuck %s\n", where.c_str());
  std::exit(1);
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fivecases-whole-XXXXXX").string();
    if (!mkdtemp(pattern.data())) stuck("making a temporary directory");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

enum class Shots { None, Finales, Screens };

class Player {
 public:
  Player(const TempDir& dir, Shots shots) : dir_(dir), shots_(shots), app_(options(dir), &game_) {}

  eng::headless::HeadlessApp& app() { return app_; }
  int screenshots() const { return screenshots_; }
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

  void tapWorld(eng::Vec2 p) {
    app_.tap(p);
    app_.stepFrame();
  }
  void tapNode(const eng::Node* node) {
    if (!node) stuck("without a node to tap on " + screenId());
    const eng::Rect box = node->boundingBox();
    tapWorld({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  }
  void expectScreen(const std::string& id) {
    if (screenId() != id) stuck("on " + screenId() + ", expected " + id);
  }
  // Steps until another scene runs and its fade is over.
  void settleOn(const std::string& id, double limitSeconds = 3.0) {
    const eng::Scene* before = app_.director().runningScene();
    const double start = app_.time();
    while (app_.director().runningScene() == before && app_.time() - start < limitSeconds) app_.stepFrame();
    while (app_.director().isFading() && app_.time() - start < limitSeconds + 3) app_.stepFrame();
    expectScreen(id);
    if (shots_ == Shots::Screens) shoot();
  }
  void shoot() {
    const std::string path = dir_.path() + "/shot" + std::to_string(screenshots_++) + ".png";
    if (!app_.saveScreenshot(path)) stuck("writing a screenshot");
  }

  // Only as far as the first search stage, drawn once: the largest single screen, for memory.
  void openFirstStage() {
    tapNode(screenAs<Map_Screen>()->marker(1));
    settleOn("LevelScene");
    tapNode(screenAs<LevelScene>()->stageButton(1, 1));
    settleOn(searchSceneDataFor(1, 1).screenId);
    shoot();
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
    if (shots_ == Shots::Finales) shoot();
    const FinaleData& row = screenAs<CaseFinale>()->finaleData();
    tapWorld(design(row.guiltySuspect == 1 ? kSuspect1Position : kSuspect2Position));
    settleOn(row.afterSolving, 8.0);
  }

 private:
  static eng::headless::HeadlessOptions options(const TempDir& dir) {
    eng::headless::HeadlessOptions o;
    const char* pack = std::getenv("FIVECASES_BENCH_ASSETS");
    o.assetRoot = pack ? pack : FIVECASES_TEST_ASSETS;
    o.storePath = dir.path() + "/progress.sqlite";
    return o;
  }
  eng::Vec2 design(eng::Vec2 d) {
    const eng::Size w = app_.director().winSize();
    return {d.x * w.width / 1024.0f, d.y * w.height / 768.0f};
  }

  void playStage() {
    SearchScene* stage = screenAs<SearchScene>();
    const SearchSceneData& data = stage->data();
    if (data.isCrimeScene()) tapNode(stage->deadBodySprite());
    for (int k = 0; k < 5; ++k) tapWorld(design(data.objects[static_cast<std::size_t>(k)].position));
    app_.advance(2.5 + 2 * kFrame);
    for (int k = 5; k < 10; ++k) tapWorld(design(data.objects[static_cast<std::size_t>(k)].position));
    if (data.endsInFinaleDirectly) {
      settleOn(data.nextScene);
      return;
    }
    app_.advance(1.0 + 2 * kFrame);
    if (stage->isPopupOpen(SearchScene::PopupKind::Clue)) tapNode(stage->clueButton());
    if (!stage->isPopupOpen(SearchScene::PopupKind::Inventory))
      stuck("without the inventory in " + data.screenId);
    tapNode(stage->popupNodes(SearchScene::PopupKind::Inventory).itemA);
    settleOn(data.nextScene);
  }

  void doFinaleTask() {
    const std::string id = screenId();
    if (id == "Laboratory") {
      app_.advance(5.0 + 2 * kFrame);
      tapWorld(design({512, 80}));
    } else if (id == "Puzzle_5") {
      pullShirtsAndTapTheClue();
      app_.advance(2.0 + 2 * kFrame);
    } else {
      const int c = screenAs<CaseFinale>()->finaleData().caseNumber;
      for (const PuzzlePiece& piece : puzzleDataFor(c).pieces) {
        app_.touchDown(design(piece.home));
        app_.touchMove(design(piece.target));
        app_.touchUp(design(piece.target));
        app_.stepFrame();
      }
      app_.advance(0.4 + 2.0 + 4 * kFrame);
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
      app_.stepFrame();
    }
    stuck("under the shirts");
  }

  const TempDir& dir_;
  Shots shots_;
  int screenshots_ = 0;
  GameApp game_;
  eng::headless::HeadlessApp app_;
};

}  // namespace

int main(int argc, char** argv) {
  Shots shots = Shots::None;
  const std::string option = argc > 1 ? argv[1] : "";
  if (option == "--screenshot-finales") shots = Shots::Finales;
  if (option == "--screenshot-screens") shots = Shots::Screens;

  const auto start = std::chrono::steady_clock::now();
  TempDir dir;
  double gameSeconds = 0;
  int screenshots = 0, reads = 0, pixelDecodes = 0;
  {
    Player player(dir, shots);
    player.expectScreen("HelloWorld");
    player.tapNode(player.screenAs<HelloWorld>()->playButtonSprite());
    player.settleOn("Map_Screen");
    if (option == "--first-stage") {
      player.openFirstStage();
    } else {
      for (int c = 1; c <= 5; ++c) player.playCase(c);
      player.expectScreen("HelloWorld");
    }
    gameSeconds = player.app().time();
    screenshots = player.screenshots();
    reads = player.app().director().imageCache().decodeCount();
    pixelDecodes = player.app().director().imageCache().pixelDecodeCount();
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("whole game: %.1f game seconds in %.3f s with %d screenshots = %.0fx real time\n", gameSeconds,
              wall.count(), screenshots, gameSeconds / wall.count());
  std::printf("image files read: %d, pixel decodes: %d\n", reads, pixelDecodes);
  return 0;
}
