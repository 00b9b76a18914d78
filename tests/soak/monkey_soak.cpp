// The monkey soak: a seeded monkey plays the game from a store with every stage open, relaunching it
// whenever the back key ends it, and checks after every launch that the store, reopened from its
// file, holds only what the game can write. Memory is sampled as it goes.
//
//   monkey_soak [--seed N] [--inputs N] [--rss-every N] [--assets DIR] [--trace]
//
// Exit status 0 when every check held; sanitizer reports end the process on their own.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "allowed_progress.h"
#include "app/game_app.h"
#include "engine/headless/headless_app.h"
#include "game/screen.h"
#include "monkey.h"
#include "support/temp_dir.h"

namespace {

struct Options {
  std::uint64_t seed = 1;
  long long inputs = 5000;
  long long rssEvery = 0;  // 0 = only at the start and the end
  bool trace = false;      // every input on the output
  std::string assets = FIVECASES_DEFAULT_ASSETS;
};

bool parseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--trace") {
      options->trace = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[i + 1];
    if (name == "--seed") {
      options->seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (name == "--inputs") {
      options->inputs = std::atoll(value.c_str());
    } else if (name == "--rss-every") {
      options->rssEvery = std::atoll(value.c_str());
    } else if (name == "--assets") {
      options->assets = value;
    } else {
      return false;
    }
  }
  return true;
}

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The store as a fresh open of its file sees it.
std::map<std::string, int> storedEntries(const eng::headless::HeadlessOptions& options) {
  eng::headless::HeadlessApp reopened(options);
  return reopened.store().entries();
}

int report(const std::vector<std::string>& problems, long long played, const std::string& lastInput) {
  for (const std::string& problem : problems) {
    std::printf("store: %s (after input %lld: %s)\n", problem.c_str(), played, lastInput.c_str());
  }
  return static_cast<int>(problems.size());
}

// Same seed, same inputs: the digest of their descriptions shows it from one run to the next.
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
std::uint64_t fnv1a(std::uint64_t hash, const std::string& text) {
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

// The store is also read while the game runs, through its own connection, every so many inputs.
constexpr long long kCheckEvery = 1000;

// Window sizes the launches take in turn: the design size, a wide one, and a small one.
constexpr eng::Size kWindows[] = {{1024, 768}, {1280, 720}, {512, 384}};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: monkey_soak [--seed N] [--inputs N] [--rss-every N] [--assets DIR] [--trace]\n");
    return 2;
  }
  test_support::TempDir dir;
  eng::headless::HeadlessOptions headless;
  headless.assetRoot = options.assets;
  headless.storePath = dir.path() + "/progress.sqlite";
  headless.adUnitId = "soak-ad-unit";
  {
    eng::headless::HeadlessApp seeding(headless);
    for (const auto& [key, value] : everyStageOpen()) seeding.store().setInteger(key, value);
  }

  Monkey monkey(options.seed);
  std::set<std::string> screensSeen;
  long long played = 0;
  int launches = 0;
  int problems = 0;
  std::printf("soak seed %llu, %lld inputs, rss %ld KiB at the start\n",
              static_cast<unsigned long long>(options.seed), options.inputs, residentKiB());
  std::string lastInput = "none";
  std::uint64_t digest = kFnvOffset;
  while (played < options.inputs) {
    headless.worldSize = kWindows[launches % 3];
    ++launches;
    {
      GameApp game;
      eng::headless::HeadlessApp app(headless, &game);
      while (played < options.inputs && !app.hasEnded()) {
        lastInput = monkey.act(app);
        ++played;
        digest = fnv1a(digest, lastInput);
        if (options.trace) std::printf("input %lld: %s\n", played, lastInput.c_str());
        if (Screen* screen = screenOf(app.director().runningScene())) screensSeen.insert(screen->screenId());
        if (played % kCheckEvery == 0)
          problems += report(unwritableEntries(app.store().entries()), played, lastInput);
        if (options.rssEvery > 0 && played % options.rssEvery == 0) {
          std::printf("rss %ld KiB after %lld inputs\n", residentKiB(), played);
          std::fflush(stdout);
        }
      }
    }
    problems += report(unwritableEntries(storedEntries(headless)), played, lastInput);
  }

  std::printf("soak: %lld inputs over %d launches, %zu screens seen:", played, launches, screensSeen.size());
  for (const std::string& id : screensSeen) std::printf(" %s", id.c_str());
  std::printf("\ninputs digest %016llx\n", static_cast<unsigned long long>(digest));
  std::printf("rss %ld KiB at the end; %d store problems\n", residentKiB(), problems);
  return problems == 0 ? 0 : 1;
}
