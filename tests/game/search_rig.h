#pragma once
// One search stage running on the headless backend: the real engine, the placeholder art pack and a
// real SQLite store in a temporary directory, with helpers that tap in design coordinates and play a
// stage through the way a player would.

#include <unistd.h>
#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screen_registry.h"
#include "engine/headless/headless_app.h"
#include "engine/sprite.h"
#include "engine/tree_walk.h"
#include "game/game_state.h"
#include "game/screen.h"
#include "search/search_scene.h"

namespace search_test {

constexpr double kFrame = eng::headless::HeadlessApp::kFrameTime;

class StoreDir {
 public:
  std::string storePath() const { return dir_.path() + "/progress.sqlite"; }

 private:
  test_support::TempDir dir_;
};

inline eng::headless::HeadlessOptions rigOptions(const StoreDir& dir, eng::Size world) {
  eng::headless::HeadlessOptions options;
  options.worldSize = world;
  options.assetRoot = FIVECASES_TEST_ASSETS;
  options.storePath = dir.storePath();
  return options;
}

class SearchRig {
 public:
  explicit SearchRig(const std::string& screenId, eng::Size world = {1024, 768}, int music = 1)
      : app(rigOptions(dir_, world)), world_(world) {
    resetSharedValues();
    MUSIC = music;
    installScreens(app.director());
    app.director().runWithScene(createScreen(screenId, app.director()));
    buildAudio = app.takeAudioCalls();
  }

 private:
  StoreDir dir_;  // before app: the store lives in it

 public:
  eng::headless::HeadlessApp app;
  std::vector<std::string> buildAudio;  // the audio calls made while the stage was built

  eng::Director& director() { return app.director(); }
  Screen* screen() { return screenOf(director().runningScene()); }
  std::string screenId() {
    Screen* s = screen();
    return s == nullptr ? std::string() : s->screenId();
  }
  // The stage, or nullptr once another screen runs.
  SearchScene* stage() { return dynamic_cast<SearchScene*>(screen()); }
  SearchScene& scene() {
    SearchScene* s = stage();
    EXPECT_NE(s, nullptr) << "no search stage is running";
    return *s;
  }
  nlohmann::json state() {
    nlohmann::json json = nlohmann::json::object();
    if (Screen* s = screen()) s->describe(json);
    return json;
  }
  std::string popup() { return state().value("popup", std::string("?")); }
  int score() { return scene().currentScore(); }

  eng::Vec2 world(eng::Vec2 design) const {
    return {design.x * world_.width / 1024.0f, design.y * world_.height / 768.0f};
  }
  // A tap, then one frame, so the late feedback of a find has run before the next tap.
  void tap(eng::Vec2 design) { tapWorld(world(design)); }
  void tapWorld(eng::Vec2 point) {
    app.tap(point);
    app.stepFrame();
  }
  void tapNode(const eng::Node* node) {
    ASSERT_NE(node, nullptr);
    // Nodes sit on the layer or on a menu at the origin, so the box is in world pixels.
    const eng::Rect box = node->boundingBox();
    tapWorld({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  }
  void tapObject(int index) { tap(scene().data().objects[index].position); }
  void examineBody() { tapNode(scene().deadBodySprite()); }
  void tapPopupItem(SearchScene::PopupKind kind, bool second = false) {
    const auto& nodes = scene().popupNodes(kind);
    tapNode(second ? nodes.itemB : nodes.itemA);
  }

  // The first set found, and the swap to the second set waited for.
  void findFirstSet() {
    for (int k = 0; k < 5; ++k) tapObject(k);
    app.advance(2.5 + 2 * kFrame);
  }
  void findSecondSet() {
    for (int k = 5; k < 10; ++k) tapObject(k);
  }
  void findAll() {
    if (scene().data().isCrimeScene()) examineBody();
    findFirstSet();
    findSecondSet();
  }

  int storedValue(const std::string& key) { return director().store().getInteger(key); }
  std::vector<std::string> audio() { return app.takeAudioCalls(); }

  // Every node of this kind in the running scene, in drawing order.
  template <class T>
  std::vector<T*> nodesOf() {
    std::vector<T*> found;
    if (director().runningScene() == nullptr) return found;
    for (eng::Node* node : eng::nodesInDrawingOrder(*director().runningScene())) {
      if (auto* t = dynamic_cast<T*>(node)) found.push_back(t);
    }
    return found;
  }
  std::vector<eng::Sprite*> sprites(const std::string& image) {
    std::vector<eng::Sprite*> found;
    for (eng::Sprite* s : nodesOf<eng::Sprite>()) {
      if (s->imageName() == image) found.push_back(s);
    }
    return found;
  }

  // Runs the action (which may step frames itself), then steps until the running scene has changed
  // and its fade has ended. Returns the new screen's identifier, or "" if nothing changed in time.
  template <class Action>
  std::string switchAfter(Action action, double limitSeconds = 3.0) {
    const eng::Scene* before = director().runningScene();
    action();
    const double start = app.time();
    while (director().runningScene() == before && app.time() - start < limitSeconds) app.stepFrame();
    if (director().runningScene() == before) return "";
    while (director().isFading() && app.time() - start < limitSeconds + 5) app.stepFrame();
    return screenId();
  }

 private:
  eng::Size world_;
};

inline int count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
inline int effectCalls(const std::vector<std::string>& calls) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [](const std::string& c) { return c.rfind("effect ", 0) == 0; }));
}

}  // namespace search_test
