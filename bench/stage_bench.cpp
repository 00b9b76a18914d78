// A search stage, the game's heaviest screen, against the least any engine must do to show it.
//   switch, cold   a switch into the stage with nothing cached: build, then the first frame drawn
//   switch, warm   the same with the stage's images still cached (as when it is played again)
//                  both against a bare SDL program loading and drawing the stage's first picture
//   headless frame one headless step of the running stage (no drawing), against a 1/60 s frame of
//                  real time, and one drawn headless frame
// Runs on the placeholder art pack the build makes. Usage: stage_bench [repetitions]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "app/game_app.h"
#include "app/screen_registry.h"
#include "content/search_scene_data.h"
#include "engine/headless/headless_app.h"
#include "paired_runs.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<eng::headless::HeadlessApp> launchGame(GameApp& game) {
  eng::headless::HeadlessOptions options;
  options.assetRoot = FIVECASES_TEST_ASSETS;
  return std::make_unique<eng::headless::HeadlessApp>(options, &game);
}

void switchAndDrawFirstFrame(eng::Director& director, const std::string& stage) {
  director.replaceScene(createScreen(stage, director));
  director.update(kFrame);
  director.render();
}

// A fresh game before each batch; a warm one has switched into the stage once already.
struct GameUnderTest {
  GameApp game;
  std::unique_ptr<eng::headless::HeadlessApp> app;
  void restart(bool warm, const std::string& stage) {
    app.reset();
    app = launchGame(game);
    app->director().update(kFrame);
    if (warm) switchAndDrawFirstFrame(app->director(), stage);
  }
};

class BareFirstPicture {
 public:
  explicit BareFirstPicture(std::string path) : path_(std::move(path)) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
  }
  ~BareFirstPicture() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  void show() {
    SDL_Texture* texture = IMG_LoadTexture(renderer_, path_.c_str());
    if (!texture) std::abort();
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_DestroyTexture(texture);
  }

 private:
  std::string path_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 20;
  std::mt19937 random(std::random_device{}());
  const SearchSceneData& data = searchSceneDataFor(1, 1);
  const std::string stage = data.screenId;
  std::printf("search stage %s, %d repetitions, random order\n", stage.c_str(), repetitions);

  BareFirstPicture bare(std::string(FIVECASES_TEST_ASSETS) + "/" + data.backgroundFrame(1));
  bench::Side bareSide{"bare", [&] { bare.show(); }};
  GameUnderTest cold, warm;
  bench::Side coldSide{"engine", [&] { switchAndDrawFirstFrame(cold.app->director(), stage); },
                       [&] { cold.restart(false, stage); }};
  bench::Side warmSide{"engine", [&] { switchAndDrawFirstFrame(warm.app->director(), stage); },
                       [&] { warm.restart(true, stage); }};
  const bench::PairedResult coldResult = bench::runPaired(coldSide, bareSide, repetitions, 1, random);
  bench::printPaired("switch into the stage, cold cache", coldSide, bareSide, coldResult);
  const bench::PairedResult warmResult = bench::runPaired(warmSide, bareSide, repetitions, 1, random);
  bench::printPaired("switch into the stage, warm cache", warmSide, bareSide, warmResult);
  std::printf("%-40s warm/cold = %.3f\n", "switch into the stage", warmResult.aSeconds / coldResult.aSeconds);

  GameUnderTest running;
  running.restart(true, stage);
  eng::headless::HeadlessApp& app = *running.app;
  bench::Side step{"step", [&] { app.stepFrame(); }};
  bench::Side drawn{"drawn", [&] {
                      app.stepFrame();
                      app.director().render();
                    }};
  const bench::PairedResult frames = bench::runPaired(step, drawn, repetitions, 60, random);
  bench::printPaired("headless frame of the stage", step, drawn, frames);
  std::printf("%-40s step = %.0fx real time, drawn = %.0fx real time\n", "headless frame of the stage",
              kFrame / frames.aSeconds, kFrame / frames.bSeconds);
  return 0;
}
