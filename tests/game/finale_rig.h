#pragma once
// A finale screen running on the headless backend: the real engine, the placeholder art pack and an
// in-memory SQLite store, with helpers that speak in design coordinates like the screens do.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screen_registry.h"
#include "engine/headless/headless_app.h"
#include "engine/sprite.h"
#include "engine/tree_walk.h"
#include "finale/case_finale.h"
#include "game/game_state.h"
#include "game/screen.h"

namespace finale_test {

constexpr double kFrame = eng::headless::HeadlessApp::kFrameTime;

inline eng::headless::HeadlessOptions rigOptions(eng::Size world) {
  eng::headless::HeadlessOptions options;
  options.worldSize = world;
  options.assetRoot = FIVECASES_TEST_ASSETS;
  options.adUnitId = "test-ad-unit";
  return options;
}

class FinaleRig {
 public:
  explicit FinaleRig(const std::string& screenId, eng::Size world = {1024, 768}, int music = 1)
      : app(rigOptions(world)), world_(world) {
    resetSharedValues();
    MUSIC = music;
    installScreens(app.director());
    app.director().runWithScene(createScreen(screenId, app.director()));
    buildAudio = app.takeAudioCalls();
  }

  eng::headless::HeadlessApp app;
  // What the screen played while it was built.
  std::vector<std::string> buildAudio;

  eng::Director& director() { return app.director(); }
  Screen* screen() { return screenOf(director().runningScene()); }
  std::string screenId() {
    Screen* s = screen();
    return s == nullptr ? std::string() : s->screenId();
  }
  CaseFinale* finale() { return dynamic_cast<CaseFinale*>(screen()); }

  nlohmann::json state() {
    nlohmann::json scene = nlohmann::json::object();
    if (Screen* s = screen()) s->describe(scene);
    return scene;
  }
  std::string phase() { return state().value("phase", std::string()); }

  eng::Vec2 world(eng::Vec2 design) const {
    return {design.x * world_.width / 1024.0f, design.y * world_.height / 768.0f};
  }
  eng::Vec2 toDesign(eng::Vec2 w) const {
    return {w.x * 1024.0f / world_.width, w.y * 768.0f / world_.height};
  }

  void tap(eng::Vec2 design) { app.tap(world(design)); }
  void down(eng::Vec2 design, int id = 0) { app.touchDown(world(design), id); }
  void move(eng::Vec2 design, int id = 0) { app.touchMove(world(design), id); }
  void up(eng::Vec2 design, int id = 0) { app.touchUp(world(design), id); }

  // Every sprite of the running scene showing this image, in drawing order.
  std::vector<eng::Sprite*> sprites(const std::string& image) {
    std::vector<eng::Sprite*> found;
    if (director().runningScene() == nullptr) return found;
    for (eng::Node* node : eng::nodesInDrawingOrder(*director().runningScene())) {
      auto* sprite = dynamic_cast<eng::Sprite*>(node);
      if (sprite != nullptr && sprite->imageName() == image) found.push_back(sprite);
    }
    return found;
  }
  eng::Sprite* sprite(const std::string& image) {
    auto found = sprites(image);
    return found.empty() ? nullptr : found.front();
  }
  // Position in drawing order among the running scene's nodes; -1 when absent.
  int drawIndex(const eng::Node* node) {
    auto nodes = eng::nodesInDrawingOrder(*director().runningScene());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i] == node) return static_cast<int>(i);
    }
    return -1;
  }

  // Audio calls made since the previous take.
  std::vector<std::string> audio() { return app.takeAudioCalls(); }
  // Steps frames until the absolute game time t.
  void advanceTo(double t) {
    while (app.time() < t - 1e-9) app.stepFrame();
  }

 private:
  eng::Size world_;
};

inline std::string effect(const std::string& name) {
  return "effect " + name;
}

// Design point of a world position, for comparing positions reported in pixels.
inline ::testing::AssertionResult nearPoint(eng::Vec2 actual, eng::Vec2 expected, float tolerance) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ")";
}

inline eng::Vec2 jsonPoint(const nlohmann::json& p) {
  return {p.at(0).get<float>(), p.at(1).get<float>()};
}

}  // namespace finale_test
