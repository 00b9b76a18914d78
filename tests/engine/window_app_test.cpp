// The window backend on SDL's dummy video driver: a real window, renderer and event pump, with the
// platform's events pushed into SDL's queue as a touch screen would deliver them.

#include "engine/sdl/window_app.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/director.h"
#include "recording_layer.h"
#include "test_images.h"

namespace {

using test_nodes::LayerLog;
using test_nodes::RecordingLayer;

SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

void pushFinger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

// Widens the window to twice the world's width (letterboxed: the world sits in its middle half),
// then touches the window at one point and ends the run.
class LetterboxedTouch : public eng::Application {
 public:
  LetterboxedTouch(LayerLog& log, float windowX, float windowY) : log_(log), x_(windowX), y_(windowY) {}
  void didFinishLaunching(eng::Director& director) override {
    auto scene = eng::Scene::create();
    auto* layer = scene->addChild(std::make_unique<RecordingLayer>(director, log_));
    layer->scheduleOnce(
        "widen",
        [] {
          if (SDL_Window* w = theWindow()) SDL_SetWindowSize(w, 1024, 768);
        },
        0);
    layer->scheduleOnce(
        "touch",
        [this] {
          pushFinger(SDL_FINGERDOWN, x_, y_);
          pushFinger(SDL_FINGERUP, x_, y_);
        },
        0.1f);
    layer->scheduleOnce(
        "end", [&director] { director.end(); }, 0.3f);
    director.runWithScene(std::move(scene));
  }
  void didEnterBackground(eng::Director&) override {}
  void willEnterForeground(eng::Director&) override {}

 private:
  LayerLog& log_;
  float x_, y_;
};

TEST(WindowApp, TouchScreenPointsLandOnTheWorldThroughTheLetterbox) {
  test_images::TempDir data;
  eng::sdl::WindowOptions options;
  options.worldSize = {512, 768};
  options.storePath = data.path() + "/store.db";
  LayerLog log;
  // Window pixel (384, 192) of the widened 1024 x 768 window: the world starts 256 pixels in, so
  // that is world x 128, and a quarter of the way down is world y 576.
  LetterboxedTouch app(log, 384.0f / 1024, 192.0f / 768);
  ASSERT_EQ(eng::sdl::runWindowApp(app, options), 0);
  ASSERT_EQ(log.began.size(), 1u);
  EXPECT_NEAR(log.began[0].location.x, 128.0f, 1.0f);
  EXPECT_NEAR(log.began[0].location.y, 576.0f, 1.0f);
  ASSERT_EQ(log.ended.size(), 1u);
  EXPECT_NEAR(log.ended[0].location.x, 128.0f, 1.0f);
}

void pushAppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

// A screen where nothing moves: counts the frames presented over quiet stretches, after a resize
// and after a trip to the background.
class StaticScreen : public eng::Application {
 public:
  struct Counts {
    std::uint64_t settled = 0, quiet = 0, resized = 0, returned = 0, resizedSecond = 0;
  };
  explicit StaticScreen(Counts& counts) : counts_(counts) {}
  void didFinishLaunching(eng::Director& director) override {
    auto scene = eng::Scene::create();
    auto* node = scene->addChild(std::make_unique<eng::Node>());
    auto at = [&](const char* name, float when, std::function<void()> fn) {
      node->scheduleOnce(name, fn, when);
    };
    eng::Director* d = &director;
    at("settled", 0.3f, [this, d] { counts_.settled = d->presentCount(); });
    at("quiet", 0.6f, [this, d] {
      counts_.quiet = d->presentCount();
      if (SDL_Window* w = theWindow()) SDL_SetWindowSize(w, 800, 600);
    });
    at("resized", 0.7f, [this, d] {
      counts_.resized = d->presentCount();
      pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
      pushAppEvent(SDL_APP_DIDENTERFOREGROUND);
    });
    at("returned", 0.8f, [this, d] { counts_.returned = d->presentCount(); });
    at("end", 0.9f, [d] { d->end(); });
    director.runWithScene(std::move(scene));
  }
  void didEnterBackground(eng::Director&) override {}
  void willEnterForeground(eng::Director&) override {}

 private:
  Counts& counts_;
};

TEST(WindowApp, AStaticScreenIsNotRedrawnButAResizeAndComingBackAre) {
  test_images::TempDir data;
  eng::sdl::WindowOptions options;
  options.worldSize = {320, 240};
  options.storePath = data.path() + "/store.db";
  StaticScreen::Counts counts;
  StaticScreen app(counts);
  ASSERT_EQ(eng::sdl::runWindowApp(app, options), 0);
  EXPECT_GE(counts.settled, 1u);
  EXPECT_EQ(counts.quiet, counts.settled) << "0.3 s of a still screen drew nothing";
  EXPECT_GT(counts.resized, counts.quiet) << "a resize is drawn";
  EXPECT_LE(counts.resized, counts.quiet + 3) << "and then it is quiet again";
  EXPECT_GT(counts.returned, counts.resized) << "coming back from the background is drawn";
}

}  // namespace
