// What the scene graph costs on top of drawing: one frame of 200 moving sprites through the engine
// (actions stepped, tree walked, sprites drawn) against the same 200 textured quads drawn by a bare
// SDL software-renderer loop. Both draw into a 1024 x 768 surface with SDL's software renderer, so
// the difference is the engine's own work.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/headless/headless_app.h"
#include "engine/sprite.h"

namespace {

constexpr int kSprites = 200;
constexpr int kWorldW = 1024, kWorldH = 768;
constexpr float kFrame = 1.0f / 60.0f;

// A 48 x 48 picture with a soft edge, written once per run into a temp directory.
class SpriteImage {
 public:
  SpriteImage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fivecases-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 48; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < 48; ++x) {
        const float d = std::hypot(x - 23.5f, y - 23.5f) / 24.0f;
        row[x * 4 + 0] = static_cast<Uint8>(255 - 4 * x);
        row[x * 4 + 1] = static_cast<Uint8>(60 + 3 * y);
        row[x * 4 + 2] = 120;
        row[x * 4 + 3] = static_cast<Uint8>(d >= 1 ? 0 : 255 * (1 - d * d));
      }
    }
    if (IMG_SavePNG(s, path().c_str()) != 0) std::abort();
    SDL_FreeSurface(s);
  }
  ~SpriteImage() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::string& dir() const { return dir_; }
  std::string path() const { return dir_ + "/ball.png"; }

 private:
  std::string dir_;
};

const SpriteImage& spriteImage() {
  static SpriteImage image;
  return image;
}

// The same deterministic start and end points for both loops.
struct Path {
  eng::Vec2 from, to;
};
std::vector<Path> paths() {
  std::vector<Path> out;
  for (int i = 0; i < kSprites; ++i) {
    const float x = static_cast<float>((i * 97) % kWorldW), y = static_cast<float>((i * 61) % kWorldH);
    out.push_back({{x, y}, {static_cast<float>(kWorldW) - x, static_cast<float>(kWorldH) - y}});
  }
  return out;
}

std::unique_ptr<eng::headless::HeadlessApp> engineWithSprites() {
  eng::headless::HeadlessOptions options;
  options.worldSize = {kWorldW, kWorldH};
  options.assetRoot = spriteImage().dir();
  auto app = std::make_unique<eng::headless::HeadlessApp>(options);
  auto scene = eng::Scene::create();
  for (const Path& p : paths()) {
    auto* s = scene->addChild(eng::Sprite::create(app->director().imageCache(), "ball.png"));
    s->setPosition(p.from);
    s->runAction(eng::repeatForever(eng::seq(eng::moveTo(1.5f, p.to), eng::moveTo(1.5f, p.from))));
  }
  app->director().runWithScene(std::move(scene));
  app->director().frame(kFrame);  // the first frame uploads the texture
  return app;
}

void EngineFrame(benchmark::State& state) {
  auto app = engineWithSprites();
  for (auto _ : state) app->director().frame(kFrame);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

void EngineUpdateOnly(benchmark::State& state) {
  auto app = engineWithSprites();
  for (auto _ : state) app->director().update(kFrame);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(EngineUpdateOnly)->Unit(benchmark::kMicrosecond);

void EngineRenderOnly(benchmark::State& state) {
  auto app = engineWithSprites();
  for (auto _ : state) app->director().render();
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(EngineRenderOnly)->Unit(benchmark::kMicrosecond);

// No scene graph: positions in an array, a ping-pong move by hand, 200 copies of one texture.
void BareSdlFrame(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWorldW, kWorldH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* texture = IMG_LoadTexture(renderer, spriteImage().path().c_str());
  if (!texture) {
    state.SkipWithError("cannot load the sprite texture");
    return;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const std::vector<Path> ps = paths();
  double t = 0;
  for (auto _ : state) {
    t += kFrame;
    const double phase = std::fmod(t, 3.0);
    const float k = static_cast<float>(phase < 1.5 ? phase / 1.5 : 2.0 - phase / 1.5);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Path& p : ps) {
      const float x = p.from.x + (p.to.x - p.from.x) * k, y = p.from.y + (p.to.y - p.from.y) * k;
      const SDL_FRect dst{x - 24, static_cast<float>(kWorldH) - y - 24, 48, 48};
      SDL_SetTextureColorMod(texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture, 255);
      SDL_RenderCopyExF(renderer, texture, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(BareSdlFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
