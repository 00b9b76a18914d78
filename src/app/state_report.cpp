/*
 * Collects the director's status, the shared game values, the stored keys and the running screen's
 * description into one JSON object. The audio calls are handed in by the caller, so this code does
 * not drain them itself.
 */
#include "app/state_report.h"

#include "game/game_state.h"
#include "game/screen.h"

nlohmann::json stateReport(eng::Director& director, eng::KeyValueStore& store,
                           std::vector<std::string> audioCalls) {
  Screen* screen = screenOf(director.runningScene());

  nlohmann::json state;
  state["screen"] = screen != nullptr ? nlohmann::json(screen->screenId()) : nlohmann::json(nullptr);
  state["paused"] = director.isPaused();
  state["fading"] = director.isFading();
  state["MUSIC"] = MUSIC;
  state["HINTS"] = HINTS;
  state["LEVELS"] = {LEVELS_1, LEVELS_2, LEVELS_3, LEVELS_4, LEVELS_5};
  state["SCORE"] = SCORE;
  state["keys"] = nlohmann::json::object();
  for (const auto& [key, value] : store.entries()) state["keys"][key] = value;
  state["audio"] = std::move(audioCalls);
  state["ads"] = director.advertisementRequests();

  nlohmann::json scene = nlohmann::json::object();
  // With no screen, the scene stays an empty object and "screen" is null.
  if (screen != nullptr) {
    screen->describe(scene);
    // Set after describe(), so the identifier wins over an "id" the screen wrote itself.
    scene["id"] = screen->screenId();
  }
  state["scene"] = scene;
  return state;
}
