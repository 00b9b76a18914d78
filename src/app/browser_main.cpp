// fivecases in a browser page: the game on the page's canvas, with its art pack in the page's
// file system (the loader writes the start pack to /assets before starting and the other packs
// as they come, see web/loader.js).

#include <emscripten.h>

#include <string>

#include "app/game_app.h"
#include "app/state_report.h"
#include "engine/web/browser_app.h"
#include "game/screen.h"
#include "shell/level_scene.h"

namespace {
constexpr eng::Size kWorldSize{1024, 768};
constexpr const char* kPageAssetRoot = "/assets";
}  // namespace

extern "C" {

// The page's window.fivecasesState(): the same report as scripted play's `state`, as JSON text.
// The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* fivecases_state() {
  static std::string text;
  eng::web::BrowserSession* session = eng::web::browserSession();
  if (session == nullptr) return "null";
  text = stateReport(session->director(), session->store(), session->takeAudioCalls()).dump();
  return text.c_str();
}

// The running screen's name ("HelloWorld" for the main menu), for the page's loading overlay;
// unlike fivecases_state it takes nothing away from the report.
EMSCRIPTEN_KEEPALIVE const char* fivecases_screen() {
  eng::web::BrowserSession* session = eng::web::browserSession();
  const Screen* screen = session != nullptr ? screenOf(session->director().runningScene()) : nullptr;
  return screen != nullptr ? screen->screenId().c_str() : "";
}

// The case whose stages the running level select shows (1 … 5), 0 on any other screen or when it
// shows none: the page holds touches there until that case's art is in.
EMSCRIPTEN_KEEPALIVE int fivecases_shown_case() {
  eng::web::BrowserSession* session = eng::web::browserSession();
  if (session == nullptr) return 0;
  const auto* levels = dynamic_cast<const LevelScene*>(screenOf(session->director().runningScene()));
  if (levels == nullptr) return 0;
  for (int c = 1; c <= 5; ++c) {
    if (levels->stageButton(c, 1) != nullptr) return c;
  }
  return 0;
}

// The page's back button or back gesture.
EMSCRIPTEN_KEEPALIVE void fivecases_back_key() {
  if (eng::web::BrowserSession* session = eng::web::browserSession()) session->backKey();
}
}

int main() {
  // Outlives main: the browser keeps calling into the game after main returns.
  static GameApp game;
  eng::web::BrowserOptions options;
  options.worldSize = kWorldSize;
  options.assetRoot = kPageAssetRoot;
  return eng::web::startBrowserApp(game, options) ? 0 : 1;
}
