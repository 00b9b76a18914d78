#pragma once
// The whole game on the headless backend, launched the way the platform launches it: GameApp, the
// placeholder art pack and a real SQLite store in a temporary directory that can be seeded with
// progress before launch.

#include <unistd.h>
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/screen_registry.h"
#include "engine/headless/headless_app.h"
#include "engine/sprite.h"
#include "engine/sqlite/sqlite_store.h"
#include "game/game_state.h"
#include "game/screen.h"

namespace shell_test {

using StoredKeys = std::map<std::string, int>;

using test_support::TempDir;

// Writes progress the way an earlier run of the game would have left it.
inline void seedStore(const std::string& storePath, const StoredKeys& stored) {
  eng::SqliteStore store(storePath);
  for (const auto& [key, value] : stored) store.setInteger(key, value);
}

class ShellRig {
 public:
  explicit ShellRig(const StoredKeys& stored = {}, eng::Size world = {1024, 768}) : world_(world) {
    seedStore(storePath(), stored);
    eng::headless::HeadlessOptions options;
    options.worldSize = world;
    options.assetRoot = FIVECASES_TEST_ASSETS;
    options.storePath = storePath();
    options.adUnitId = "test-ad-unit";
    app = std::make_unique<eng::headless::HeadlessApp>(options, &game);
  }

  std::string storePath() const { return dir_.path() + "/progress.sqlite"; }
  eng::Director& director() { return app->director(); }
  Screen* screen() { return screenOf(director().runningScene()); }
  std::string screenId() {
    Screen* s = screen();
    return s == nullptr ? std::string("(none)") : s->screenId();
  }
  template <class T>
  T* screenAs() {
    return dynamic_cast<T*>(screen());
  }
  nlohmann::json describe() {
    nlohmann::json scene = nlohmann::json::object();
    if (Screen* s = screen()) s->describe(scene);
    return scene;
  }

  // Replaces whatever runs by a new instance of the screen, as a switch at once would, and forgets
  // the audio calls made so far.
  void show(const std::string& screenId) {
    installScreens(director());
    director().replaceScene(createScreen(screenId, director()));
    app->stepFrame();
    app->takeAudioCalls();
  }

  eng::Vec2 world(float x, float y) const { return {x * world_.width / 1024.0f, y * world_.height / 768.0f}; }
  void tapDesign(float x, float y) { app->tap(world(x, y)); }
  // Taps the middle of a node of the running screen (its parent is the screen layer at the origin).
  void tapNode(const eng::Node* node) {
    const eng::Rect box = node->boundingBox();
    app->tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  }

  int effectCount(const std::vector<std::string>& calls, const std::string& name) {
    int n = 0;
    for (const auto& call : calls) n += call == "effect " + name;
    return n;
  }

 private:
  TempDir dir_;
  eng::Size world_;

 public:
  GameApp game;
  std::unique_ptr<eng::headless::HeadlessApp> app;
};

// The first sprite of a screen showing this image, or nullptr.
inline eng::Sprite* findSprite(eng::Node* parent, const std::string& image) {
  for (eng::Node* child : parent->children()) {
    auto* sprite = dynamic_cast<eng::Sprite*>(child);
    if (sprite != nullptr && sprite->imageName() == image) return sprite;
  }
  return nullptr;
}

// What a requested switch did, watched frame by frame.
struct SwitchSeen {
  std::string to;           // the screen running once the switch took effect ("" if none happened)
  double afterSeconds = 0;  // game time from the start of watching until it took effect
  bool faded = false;       // a fade ran when it took effect
  double fadeSeconds = 0;   // how long the fade ran
};

inline SwitchSeen watchSwitch(ShellRig& rig, double limitSeconds = 3.0) {
  SwitchSeen seen;
  const eng::Scene* before = rig.director().runningScene();
  const double start = rig.app->time();
  while (rig.app->time() - start < limitSeconds && !rig.app->hasEnded()) {
    rig.app->stepFrame();
    if (rig.director().runningScene() != before) {
      seen.to = rig.screenId();
      seen.afterSeconds = rig.app->time() - start;
      seen.faded = rig.director().isFading();
      const double fadeStart = rig.app->time() - eng::headless::HeadlessApp::kFrameTime;
      while (rig.director().isFading() && rig.app->time() - fadeStart < 5) rig.app->stepFrame();
      if (seen.faded) seen.fadeSeconds = rig.app->time() - fadeStart;
      return seen;
    }
  }
  return seen;
}

}  // namespace shell_test
