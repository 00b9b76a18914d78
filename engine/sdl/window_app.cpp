#include "engine/sdl/window_app.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sdl/pointer_tracker.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sqlite/sqlite_store.h"

namespace eng::sdl {
namespace {

struct SdlSession {
  bool ok = false;
  SdlSession() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0; }
  ~SdlSession() { SDL_Quit(); }
};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// Turns SDL's events into the engine's input; pointer phases come from a PointerTracker, so a press
// that SDL reports both as a finger and as a mouse button is counted once.
class EventPump {
 public:
  EventPump(Director& director, Application& app, SDL_Window* window, SDL_Renderer* renderer,
            std::function<void(const InputEvent&)> onInput)
      : director_(director), app_(app), window_(window), renderer_(renderer), onInput_(std::move(onInput)) {}

  void pump(double gameTime) {
    now_ = gameTime;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }
  bool inBackground() const { return background_; }
  // The window system reports the window hidden and shown while it first maps it; that is not the
  // player leaving, so visibility only counts once the first frame is on screen.
  void windowIsReady() { ready_ = true; }
  void waitWhileInBackground() {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) handle(e);
  }
  // Sleeps up to the given time, waking at once for an event. The event stays queued, so handling
  // it (and whatever screen it builds) counts in the next frame's time.
  void waitFor(double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }

 private:
  void handle(const SDL_Event& e) {
    if (auto pointer = pointers_.take(e, director_.winSize())) {
      dispatch(*pointer);
      return;
    }
    switch (e.type) {
      case SDL_QUIT:
        director_.end();
        break;
      case SDL_KEYDOWN:
        if (isBackKey(e)) {
          record(InputEvent::Kind::Back, {});
          director_.backKey();
        } else if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) {
          bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        break;
      case SDL_WINDOWEVENT:
        // Whatever the window system did to the window, the picture may be gone or the wrong size.
        director_.requestRedraw();
        if (!ready_) break;
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          toBackground();
        } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
          toForeground();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        toBackground();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        toForeground();
        break;
      default:
        break;
    }
  }

  void dispatch(const PointerEvent& pointer) {
    switch (pointer.phase) {
      case PointerEvent::Phase::Down:
        record(InputEvent::Kind::TouchDown, pointer.view);
        director_.touchDown(pointer.id, pointer.view);
        break;
      case PointerEvent::Phase::Move:
        record(InputEvent::Kind::TouchMove, pointer.view);
        director_.touchMove(pointer.id, pointer.view);
        break;
      case PointerEvent::Phase::Up:
        record(InputEvent::Kind::TouchUp, pointer.view);
        director_.touchUp(pointer.id, pointer.view);
        break;
    }
  }
  void toBackground() {
    if (background_) return;
    background_ = true;
    record(InputEvent::Kind::Background, {});
    app_.didEnterBackground(director_);
  }
  void toForeground() {
    if (!background_) return;
    background_ = false;
    record(InputEvent::Kind::Foreground, {});
    app_.willEnterForeground(director_);
  }
  void record(InputEvent::Kind kind, Vec2 view) {
    director_.requestRedraw();
    if (onInput_) onInput_(InputEvent{kind, director_.convertToGL(view), now_});
  }

  Director& director_;
  Application& app_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::function<void(const InputEvent&)> onInput_;
  PointerTracker pointers_;
  bool background_ = false;
  bool ready_ = false;
  double now_ = 0;
};

constexpr double kFrameSeconds = 1.0 / 60;
// One worker decodes a stage's pictures well within a fade's dark half, and more would compete with
// the renderer (a software GL rasterises on every core); a switch at once still gets the main thread
// decoding beside the worker, since a frame that needs a picture not yet begun decodes it itself.
constexpr int kDecodeThreads = 1;
constexpr int kFramesAfterSwitch = 30;

// With FIVECASES_FRAME_TIMES set, one line per frame: its whole time, whether it was drawn, and
// whether it belongs to a switch (from the request until kFramesAfterSwitch frames after the
// switch completes, so the frames that first show a new screen's pictures count too).
class FrameTimeLog {
 public:
  FrameTimeLog() : on_(std::getenv("FIVECASES_FRAME_TIMES") != nullptr) {}
  void frame(double seconds, bool presented, bool switching) {
    if (!on_) return;
    sinceSwitch_ = switching ? 0 : sinceSwitch_ + 1;
    logLine("frame time: %.2f ms %s%s", seconds * 1000, presented ? "drawn" : "not drawn",
            sinceSwitch_ <= kFramesAfterSwitch ? " switch" : "");
  }

 private:
  bool on_;
  int sinceSwitch_ = kFramesAfterSwitch + 1;
};

}  // namespace

int runWindowApp(Application& app, const WindowOptions& options,
                 std::function<void(const InputEvent&)> onInput) {
  SdlSession session;
  if (!session.ok) {
    logLine("window: cannot start SDL: %s", SDL_GetError());
    return 1;
  }
  const int w = static_cast<int>(options.worldSize.width);
  const int h = static_cast<int>(options.worldSize.height);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SDL_Window, WindowDeleter> window(
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
  if (!window) {
    logLine("window: cannot open a window: %s", SDL_GetError());
    return 1;
  }
  std::unique_ptr<SDL_Renderer, RendererDeleter> sdlRenderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!sdlRenderer) sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!sdlRenderer) {
    logLine("window: cannot create a renderer: %s", SDL_GetError());
    return 1;
  }

  // Declared in this order so the director (and every scene, image and sound it holds) goes first.
  SdlRenderer renderer(sdlRenderer.get(), options.worldSize);
  auto decoder = makeImageDecoder();
  auto fonts = makeFontRasterizer();
  auto audio = makeMixerAudio(options.assetRoot);
  auto urls = makeUrlOpener();
  SqliteStore store(options.storePath);
  auto director =
      std::make_unique<Director>(Backends{renderer, *decoder, *fonts, *audio, store, *urls},
                                 DirectorSettings{options.worldSize, options.assetRoot, options.adUnitId});
  EventPump events(*director, app, window.get(), sdlRenderer.get(), std::move(onInput));

  // Decoding runs beside the main thread, so a screen built at a switch has its pictures by the
  // time the fade brings it in.
  director->imageCache().decodeAhead(kDecodeThreads);
  FrameTimeLog frameLog;

  app.didFinishLaunching(*director);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double gameTime = 0;
  bool announced = false;
  while (!director->hasEnded()) {
    // The frame is timed from here, so event handling (and the screen building it may cause) counts.
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    events.pump(gameTime);
    if (director->hasEnded()) break;
    const double elapsed = static_cast<double>(frameStart - last) / frequency;
    last = frameStart;
    if (events.inBackground()) {
      events.waitWhileInBackground();
      continue;
    }
    // A stall (a busy machine, a dragged window) must not make the game jump ahead.
    const float dt = static_cast<float>(elapsed < kMaxFrameTime ? elapsed : kMaxFrameTime);
    gameTime += dt;
    const bool switching = director->hasPendingSwitch() || director->isFading();
    const std::uint64_t switches = director->switchCount();
    director->update(dt);
    const bool presented = director->renderIfChanged();
    const double frameSeconds = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    frameLog.frame(frameSeconds, presented, switching || director->switchCount() != switches);
    // Some drivers ignore vsync (a virtual display, for one), and a frame with nothing new is not
    // presented at all: either way the rest of the display refresh is slept, not spun, and input
    // cuts the sleep short.
    const double rest = kFrameSeconds - frameSeconds;
    if (rest > 0.001) events.waitFor(rest);
    if (!announced && presented) {
      announced = true;
      events.windowIsReady();
      logDebug("window ready");
    }
  }
  director.reset();
  return 0;
}

}  // namespace eng::sdl
