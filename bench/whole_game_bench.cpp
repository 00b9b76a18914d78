// The whole game played headless from launch, as a player would: main menu, map, every case's four
// stages and its finale, the right arrest each time, back to the main menu, on the build's generated
// art pack and a real SQLite store in a temporary directory. Prints the game time played, the wall time
// it took and their ratio ("x real time").
//   whole_game_bench                       no screenshots
//   whole_game_bench --screenshot-finales  a screenshot at every finale's suspect choice
//   whole_game_bench --screenshot-screens  a screenshot of every screen reached
//   whole_game_bench --first-stage         only up to the first search stage and one screenshot of
//                                          it (the largest single screen, to compare peak memory)
// FIVECASES_BENCH_ASSETS=DIR plays on another art pack than the build's own.
// Exits 1 if the play got stuck (the game changed under the bench's feet).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/whole_game_player.h"

namespace {

[[noreturn]] void stuck(const std::string& where) {
  std::fprintf(stderr, "whole game: stuck %s\n", where.c_str());
  std::exit(1);
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fivecases-whole-XXXXXX").string();
    if (!mkdtemp(pattern.data())) stuck("making a temporary directory");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

enum class Shots { None, Finales, Screens };

eng::headless::HeadlessOptions options(const TempDir& dir) {
  eng::headless::HeadlessOptions o;
  const char* pack = std::getenv("FIVECASES_BENCH_ASSETS");
  o.assetRoot = pack ? pack : FIVECASES_TEST_ASSETS;
  o.storePath = dir.path() + "/progress.sqlite";
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Shots shots = Shots::None;
  const std::string option = argc > 1 ? argv[1] : "";
  if (option == "--screenshot-finales") shots = Shots::Finales;
  if (option == "--screenshot-screens") shots = Shots::Screens;

  const auto start = std::chrono::steady_clock::now();
  TempDir dir;
  double gameSeconds = 0;
  int screenshots = 0, reads = 0, pixelDecodes = 0;
  {
    whole_game::Player* playing = nullptr;
    auto shoot = [&] {
      const std::string path = dir.path() + "/shot" + std::to_string(screenshots++) + ".png";
      if (!playing->app().saveScreenshot(path)) stuck("writing a screenshot");
    };
    whole_game::PlayerHooks hooks;
    if (shots == Shots::Screens) hooks.onScreen = shoot;
    if (shots == Shots::Finales) hooks.atChoice = shoot;
    whole_game::Player player(options(dir), hooks);
    playing = &player;
    if (option == "--first-stage") {
      player.start();
      player.openFirstStage();
      shoot();
    } else {
      player.playWholeGame();
    }
    gameSeconds = player.app().time();
    reads = player.app().director().imageCache().decodeCount();
    pixelDecodes = player.app().director().imageCache().pixelDecodeCount();
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("whole game: %.1f game seconds in %.3f s with %d screenshots = %.0fx real time\n", gameSeconds,
              wall.count(), screenshots, gameSeconds / wall.count());
  std::printf("image files read: %d, pixel decodes: %d\n", reads, pixelDecodes);
  return 0;
}
