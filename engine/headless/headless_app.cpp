#include "engine/headless/headless_app.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/audio_recorder.h"
#include "engine/headless/png_writer.h"
#include "engine/log.h"
#include "engine/sdl/asset_path.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sqlite/sqlite_store.h"

namespace eng::headless {

namespace {

// Why a sound file would not play, or "" if it looks like a WAV or an MP3. The recorder does not
// decode, but it must still tell the game's author about a missing sound as the real mixer would.
std::string soundFileProblem(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no such file";
  unsigned char head[4] = {0, 0, 0, 0};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const std::streamsize got = in.gcount();
  if (got == 0) return "empty file";
  if (got == 4 && head[0] == 'R' && head[1] == 'I' && head[2] == 'F' && head[3] == 'F') return "";
  if (got >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3') return "";
  // An MP3 without a tag starts with a frame: eleven set sync bits.
  if (got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return "";
  return "neither WAV nor MP3";
}

// No sound at all, but each sound the game asks for is looked at once, so a missing or broken file
// is named in the log as it would be by a real mixer.
class SoundFileCheck : public AudioBackend {
 public:
  explicit SoundFileCheck(std::string assetRoot) : root_(std::move(assetRoot)) {}

  void playBackgroundMusic(const std::string& name, bool) override { check(name); }
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  void stopBackgroundMusic() override {}
  void playEffect(const std::string& name) override { check(name); }
  void stopAllEffects() override {}
  void resumeAllEffects() override {}

 private:
  void check(const std::string& name) {
    if (checked_.count(name)) return;
    const std::string problem = soundFileProblem(sdl::joinAssetPath(root_, name));
    checked_[name] = problem.empty();
    if (!problem.empty()) logLine("missing sound: %s (%s)", name.c_str(), problem.c_str());
  }

  std::string root_;
  std::map<std::string, bool> checked_;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  void openUrl(const std::string& url) override {
    logDebug("advertisement request: %s", url.c_str());
    requests_.push_back(url);
  }
  std::vector<std::string> requests_;
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererFree {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// Creating the surface and renderer fails only when memory runs out; a headless run cannot do
// anything useful without them, so that is the one place where the backend gives up.
std::unique_ptr<SDL_Surface, SurfaceFree> makeSurface(Size world) {
  // Left unset, SDL probes for a display server and complains about it before anything is drawn.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const int w = std::max(1, static_cast<int>(std::lround(world.width)));
  const int h = std::max(1, static_cast<int>(std::lround(world.height)));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    logLine("headless: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
    std::abort();
  }
  return std::unique_ptr<SDL_Surface, SurfaceFree>(s);
}

std::unique_ptr<SDL_Renderer, RendererFree> makeSoftwareRenderer(SDL_Surface* surface) {
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    logLine("headless: cannot make the software renderer: %s", SDL_GetError());
    std::abort();
  }
  return std::unique_ptr<SDL_Renderer, RendererFree>(r);
}

}  // namespace

struct HeadlessApp::Impl {
  explicit Impl(HeadlessOptions o)
      : options(std::move(o)),
        surface(makeSurface(options.worldSize)),
        sdlRenderer(makeSoftwareRenderer(surface.get())),
        renderer(sdlRenderer.get(), options.worldSize),
        images(sdl::makeImageDecoder()),
        fonts(sdl::makeFontRasterizer()),
        sounds(options.assetRoot),
        audio(sounds),
        store(options.storePath),
        director(Backends{renderer, *images, *fonts, audio, store, urls},
                 DirectorSettings{options.worldSize, options.assetRoot, options.adUnitId}) {}

  // Members are destroyed in reverse: the Director (and with it every image and its texture) goes
  // before the renderer, the renderer before the SDL renderer, that before its surface.
  HeadlessOptions options;
  std::unique_ptr<SDL_Surface, SurfaceFree> surface;
  std::unique_ptr<SDL_Renderer, RendererFree> sdlRenderer;
  sdl::SdlRenderer renderer;
  std::unique_ptr<ImageDecoder> images;
  std::unique_ptr<FontRasterizer> fonts;
  SoundFileCheck sounds;
  // A call for a missing sound is still recorded: the game asked for it, and that is what tests check.
  AudioRecorder audio;
  RecordingUrlOpener urls;
  SqliteStore store;
  Director director;
  Application* app = nullptr;
  std::uint64_t frames = 0;

  void draw() {
    director.render();
    SDL_RenderFlush(sdlRenderer.get());
  }
};

HeadlessApp::HeadlessApp(HeadlessOptions options, Application* app)
    : impl_(std::make_unique<Impl>(std::move(options))) {
  impl_->app = app;
  if (app) app->didFinishLaunching(impl_->director);
}

HeadlessApp::~HeadlessApp() = default;

Director& HeadlessApp::director() {
  return impl_->director;
}
KeyValueStore& HeadlessApp::store() {
  return impl_->store;
}

void HeadlessApp::stepFrame() {
  impl_->director.update(static_cast<float>(kFrameTime));
  ++impl_->frames;
}

void HeadlessApp::advance(double seconds) {
  // The epsilon keeps a whole number of frames from gaining one through rounding (1.0 · 60 is
  // exactly 60, but 0.1 · 60 is 6.000000000000001).
  const double frames = std::ceil(seconds * 60.0 - 1e-9);
  for (double i = 0; i < frames; ++i) stepFrame();
}

// Counted in frames and divided, so a long run never drifts by summing 1/60.
double HeadlessApp::time() const {
  return static_cast<double>(impl_->frames) / 60.0;
}

void HeadlessApp::touchDown(Vec2 world, int id) {
  impl_->director.touchDown(id, {world.x, impl_->options.worldSize.height - world.y});
}
void HeadlessApp::touchMove(Vec2 world, int id) {
  impl_->director.touchMove(id, {world.x, impl_->options.worldSize.height - world.y});
}
void HeadlessApp::touchUp(Vec2 world, int id) {
  impl_->director.touchUp(id, {world.x, impl_->options.worldSize.height - world.y});
}
void HeadlessApp::tap(Vec2 world) {
  touchDown(world);
  touchUp(world);
}
void HeadlessApp::backKey() {
  impl_->director.backKey();
}

void HeadlessApp::enterBackground() {
  if (impl_->app) impl_->app->didEnterBackground(impl_->director);
}
void HeadlessApp::enterForeground() {
  if (impl_->app) impl_->app->willEnterForeground(impl_->director);
}
bool HeadlessApp::hasEnded() {
  return impl_->director.hasEnded();
}

const std::vector<std::string>& HeadlessApp::audioCalls() const {
  return impl_->audio.calls();
}

std::vector<std::string> HeadlessApp::takeAudioCalls() {
  return impl_->audio.takeCalls();
}

const std::vector<std::string>& HeadlessApp::urlRequests() const {
  return impl_->urls.requests_;
}

bool HeadlessApp::saveScreenshot(const std::string& path) {
  const std::vector<std::uint8_t> rgba = renderPixels();
  std::string error;
  if (!writePng(path, impl_->surface->w, impl_->surface->h, rgba, &error)) {
    logLine("screenshot: cannot write %s: %s", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

std::vector<std::uint8_t> HeadlessApp::renderPixels() {
  impl_->draw();
  SDL_Surface* s = impl_->surface.get();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s->w) * s->h * 4);
  if (SDL_RenderReadPixels(impl_->sdlRenderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                           s->w * 4) != 0) {
    logLine("headless: cannot read the frame: %s", SDL_GetError());
  }
  return rgba;
}

}  // namespace eng::headless
