/*
 * Maps screen identifiers to functions that build their scenes. The table is filled once, on first
 * use, and the lookups and the list of identifiers read from it. Once installScreens has run, the
 * director builds screens by name through createScreen too.
 */
#include "app/screen_registry.h"

#include <cassert>
#include <functional>
#include <map>

#include "content/search_scene_data.h"
#include "engine/log.h"
#include "finale/finale_factory.h"
#include "game/not_built_screen.h"
#include "search/search_stage_factory.h"
#include "shell/hello_world.h"
#include "shell/level_scene.h"
#include "shell/map_screen.h"

namespace {

using Factory = std::function<std::unique_ptr<eng::Scene>(eng::Director&)>;

// The vector keeps the order of registration, which the sorted map would lose. Identifiers must be
// unique: emplace keeps the first factory for a repeated one, while the vector would list it
// twice.
struct ScreenTable {
  std::vector<std::string> ids;
  std::map<std::string, Factory> factories;

  void add(const std::string& id, Factory factory) {
    ids.push_back(id);
    factories.emplace(id, std::move(factory));
  }
};

const ScreenTable& screenTable() {
  // A function-local static is initialised once and lives until the program ends, so the
  // references handed out from it stay valid.
  static const ScreenTable table = [] {
    ScreenTable t;
    t.add("HelloWorld", &HelloWorld::createScene);
    t.add("Map_Screen", &Map_Screen::createScene);
    t.add("LevelScene", &LevelScene::createScene);
    for (int c = 1; c <= 5; ++c) {
      for (int stage = 1; stage <= 4; ++stage) {
        // The first stage has no suffix and later ones count from 1: case 5 gives "LevelScene5"
        // for stage 1 and "LevelScene5_3" for stage 4.
        std::string id = "LevelScene" + std::to_string(c);
        if (stage > 1) id += "_" + std::to_string(stage - 1);
        // The identifier is captured by value because the loop's string is gone by the time the
        // factory runs.
        t.add(id, [id](eng::Director& director) {
          // The stage's record is looked up when the screen is built, so the content table is the
          // only place that says which stage an identifier plays.
          const SearchSceneData* data = searchSceneDataForScreen(id);
          if (data == nullptr) return makeNotBuiltScene(director, id);
          return createSearchStage(director, *data);
        });
      }
    }
    for (const char* finale : {"Puzzle_1", "Laboratory", "Puzzle_3", "Puzzle_4", "Puzzle_5"}) {
      std::string id = finale;
      t.add(id, [id](eng::Director& director) { return createFinale(director, id); });
    }
    return t;
  }();
  return table;
}

}  // namespace

const std::vector<std::string>& allScreenIds() {
  return screenTable().ids;
}

bool isScreenId(const std::string& id) {
  return screenTable().factories.count(id) != 0;
}

std::unique_ptr<eng::Scene> createScreen(const std::string& id, eng::Director& director) {
  const auto& factories = screenTable().factories;
  auto found = factories.find(id);
  assert(found != factories.end() && "unknown screen identifier");
  if (found == factories.end()) {
    // Without asserts, a mistyped identifier still shows something honest instead of crashing.
    eng::logLine("unknown screen: %s", id.c_str());
    return makeNotBuiltScene(director, id);
  }
  return found->second(director);
}

void installScreens(eng::Director& director) {
  director.setSceneFactory(&createScreen);
}
