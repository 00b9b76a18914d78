#include "engine/web/browser_app.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "engine/audio_recorder.h"
#include "engine/log.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_services.h"
#include "engine/web/browser_events.h"
#include "engine/web/browser_store.h"

namespace eng::web {
namespace {

constexpr double kMaxFrameSeconds = 0.1;

EM_JS(void, tellPageGameEnded, (), {
  if (Module.onGameEnded) Module.onGameEnded();
});

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

class Session : public BrowserSession {
 public:
  Session(Application& app, const BrowserOptions& options, SDL_Window* window, SDL_Renderer* renderer)
      : app_(app),
        window_(window),
        sdlRenderer_(renderer),
        renderer_(renderer, options.worldSize),
        decoder_(sdl::makeImageDecoder()),
        fonts_(sdl::makeFontRasterizer()),
        mixer_(sdl::makeMixerAudio(options.assetRoot)),
        audio_(*mixer_),
        urls_(sdl::makeUrlOpener()),
        director_(std::make_unique<Director>(
            Backends{renderer_, *decoder_, *fonts_, audio_, store_, *urls_},
            DirectorSettings{options.worldSize, options.assetRoot, options.adUnitId})),
        events_(*director_) {}

  ~Session() override {
    director_.reset();  // first: every scene, image and sound it holds
  }

  Director& director() override { return *director_; }
  KeyValueStore& store() override { return store_; }
  std::vector<std::string> takeAudioCalls() override { return audio_.takeCalls(); }
  void backKey() override {
    if (!background_) director_->backKey();
  }

  void launch() { app_.didFinishLaunching(*director_); }

  // One animation frame of the browser. Returns false once the game has ended.
  bool frame() {
    events_.pumpAll();
    if (director_->hasEnded()) return false;
    const double now = emscripten_get_now() / 1000.0;
    double elapsed = lastFrame_ < 0 ? 0 : now - lastFrame_;
    lastFrame_ = now;
    // A stall (a busy phone, a tab switch the browser did not report) must not make the game jump.
    if (elapsed > kMaxFrameSeconds) elapsed = kMaxFrameSeconds;
    director_->frame(static_cast<float>(elapsed));
    if (!announced_) {
      announced_ = true;
      logLine("window ready");
    }
    return !director_->hasEnded();
  }

  void toBackground() {
    if (background_) return;
    background_ = true;
    app_.didEnterBackground(*director_);
  }
  void toForeground() {
    if (!background_) return;
    background_ = false;
    lastFrame_ = -1;  // the time away is not game time
    app_.willEnterForeground(*director_);
  }

 private:
  Application& app_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> sdlRenderer_;
  sdl::SdlRenderer renderer_;
  std::unique_ptr<ImageDecoder> decoder_;
  std::unique_ptr<FontRasterizer> fonts_;
  std::unique_ptr<AudioBackend> mixer_;
  AudioRecorder audio_;
  std::unique_ptr<UrlOpener> urls_;
  BrowserStore store_;
  std::unique_ptr<Director> director_;
  BrowserEvents events_;
  double lastFrame_ = -1;
  bool background_ = false;
  bool announced_ = false;
};

// The browser calls back into plain functions long after startBrowserApp has returned, so the one
// session of the page is kept here for them.
std::unique_ptr<Session>& pageSession() {
  static std::unique_ptr<Session> session;
  return session;
}

void runOneFrame() {
  Session* session = pageSession().get();
  if (session == nullptr || session->frame()) return;
  emscripten_cancel_main_loop();
  pageSession().reset();
  tellPageGameEnded();
}

// The browser stops animation frames on a hidden page, so the change is acted on here, at once,
// rather than when the next frame would have seen it.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  Session* session = pageSession().get();
  if (session == nullptr) return EM_FALSE;
  if (event->hidden) {
    session->toBackground();
  } else {
    session->toForeground();
  }
  return EM_FALSE;
}

}  // namespace

bool startBrowserApp(Application& app, const BrowserOptions& options) {
  // A touch gives a finger event; the mouse copy SDL would add is dropped by the event pump anyway,
  // and the page's canvas handlers keep the browser from adding its own.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    logLine("browser: cannot start SDL: %s", SDL_GetError());
    return false;
  }
  const int w = static_cast<int>(options.worldSize.width);
  const int h = static_cast<int>(options.worldSize.height);
  // Resizable with the canvas sized by the page's style sheet: SDL then follows the canvas's
  // size on every resize and rotation, at the device's pixel ratio.
  SDL_Window* window =
      SDL_CreateWindow("Five Cases", 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) {
    logLine("browser: cannot open the canvas: %s", SDL_GetError());
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    logLine("browser: cannot create a renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    return false;
  }
  pageSession() = std::make_unique<Session>(app, options, window, renderer);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  pageSession()->launch();
  emscripten_set_main_loop(runOneFrame, 0, EM_FALSE);
  return true;
}

BrowserSession* browserSession() {
  return pageSession().get();
}

}  // namespace eng::web
