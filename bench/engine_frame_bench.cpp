// What the scene graph costs on top of drawing: 200 moving, alpha-modulated 64 x 64 sprites through
// the engine (actions stepped, tree walked, sprites drawn) against the same 200 textured quads moved
// and drawn by a bare SDL loop. Both draw into a 1024 x 768 surface with SDL's software renderer,
// so the difference is the engine's own work. Prints the engine/bare ratio of each case:
//   full frame   update and draw, as a frame of the game does
//   update only  the engine's actions against the bare loop's arithmetic
//   render only  drawing alone, at the positions the full frame reaches (the phase moves on between
//                batches, so it draws what the full frame draws across its whole cycle)
// Usage: engine_frame_bench [repetitions] [iterations per batch]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/headless/headless_app.h"
#include "engine/sprite.h"
#include "paired_runs.h"

namespace {

constexpr int kSprites = 200;
constexpr int kSide = 64;
constexpr int kWorldW = 1024, kWorldH = 768;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLeg = 1.5f;  // seconds from one end of a path to the other

// A 64 x 64 picture with a soft edge, written once per run into a temp directory.
class SpriteImage {
 public:
  SpriteImage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fivecases-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    const float c = (kSide - 1) / 2.0f;
    for (int y = 0; y < kSide; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < kSide; ++x) {
        const float d = std::hypot(x - c, y - c) / (kSide / 2.0f);
        row[x * 4 + 0] = static_cast<Uint8>(255 - 3 * x);
        row[x * 4 + 1] = static_cast<Uint8>(60 + 2 * y);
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

// The same deterministic paths and opacities for both loops.
struct Path {
  eng::Vec2 from, to;
  Uint8 alpha;
};
std::vector<Path> paths() {
  std::vector<Path> out;
  for (int i = 0; i < kSprites; ++i) {
    const float x = static_cast<float>((i * 97) % kWorldW), y = static_cast<float>((i * 61) % kWorldH);
    out.push_back({{x, y},
                   {static_cast<float>(kWorldW) - x, static_cast<float>(kWorldH) - y},
                   static_cast<Uint8>(128 + (i * 37) % 128)});
  }
  return out;
}

class EngineSprites {
 public:
  explicit EngineSprites(const SpriteImage& image) {
    eng::headless::HeadlessOptions options;
    options.worldSize = {kWorldW, kWorldH};
    options.assetRoot = image.dir();
    app_ = std::make_unique<eng::headless::HeadlessApp>(options);
    auto scene = eng::Scene::create();
    for (const Path& p : paths()) {
      auto* s = scene->addChild(eng::Sprite::create(app_->director().imageCache(), "ball.png"));
      s->setPosition(p.from);
      s->setOpacity(p.alpha);
      s->runAction(eng::repeatForever(eng::seq(eng::moveTo(kLeg, p.to), eng::moveTo(kLeg, p.from))));
    }
    app_->director().runWithScene(std::move(scene));
    app_->director().frame(kFrame);  // the first frame uploads the texture
  }
  eng::Director& director() { return app_->director(); }

 private:
  std::unique_ptr<eng::headless::HeadlessApp> app_;
};

// No scene graph: positions from an array, a ping-pong move by hand, 200 copies of one texture.
class BareSprites {
 public:
  explicit BareSprites(const SpriteImage& image) : paths_(paths()) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kWorldW, kWorldH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    texture_ = IMG_LoadTexture(renderer_, image.path().c_str());
    if (!texture_) std::abort();
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    positions_.resize(paths_.size());
  }
  ~BareSprites() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  void update(double dt) {
    t_ += dt;
    const double phase = std::fmod(t_, 2.0 * kLeg);
    const float k = static_cast<float>(phase < kLeg ? phase / kLeg : 2.0 - phase / kLeg);
    for (std::size_t i = 0; i < paths_.size(); ++i) {
      const Path& p = paths_[i];
      positions_[i] = {p.from.x + (p.to.x - p.from.x) * k, p.from.y + (p.to.y - p.from.y) * k};
    }
  }
  void render() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < paths_.size(); ++i) {
      const eng::Vec2 at = positions_[i];
      const SDL_FRect dst{at.x - kSide / 2.0f, static_cast<float>(kWorldH) - at.y - kSide / 2.0f, kSide,
                          kSide};
      SDL_SetTextureColorMod(texture_, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture_, paths_[i].alpha);
      SDL_RenderCopyExF(renderer_, texture_, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  std::vector<Path> paths_;
  std::vector<eng::Vec2> positions_;
  double t_ = 0;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 40;
  const int perBatch = argc > 2 ? std::atoi(argv[2]) : 30;
  std::mt19937 random(std::random_device{}());
  SpriteImage image;
  EngineSprites engine(image);
  BareSprites bare(image);
  bare.update(kFrame);

  std::printf("%d alpha-modulated %dx%d sprites, %d repetitions of %d iterations, random order\n", kSprites,
              kSide, kSide, repetitions, perBatch);
  {
    bench::Side e{"engine", [&] { engine.director().frame(kFrame); }};
    bench::Side b{"bare", [&] {
                    bare.update(kFrame);
                    bare.render();
                  }};
    bench::printPaired("full frame", e, b, bench::runPaired(e, b, repetitions, perBatch, random));
  }
  {
    bench::Side e{"engine", [&] { engine.director().update(kFrame); }};
    bench::Side b{"bare", [&] { bare.update(kFrame); }};
    bench::printPaired("update only", e, b, bench::runPaired(e, b, repetitions, perBatch, random));
  }
  {
    // The phase moves on a little before each batch, the same for both, untimed.
    constexpr float kPhaseStep = 0.37f;
    bench::Side e{"engine", [&] { engine.director().render(); },
                  [&] { engine.director().update(kPhaseStep); }};
    bench::Side b{"bare", [&] { bare.render(); }, [&] { bare.update(kPhaseStep); }};
    bench::printPaired("render only (moving positions)", e, b,
                       bench::runPaired(e, b, repetitions, perBatch, random));
  }
  return 0;
}
