// fivecases in a browser page: the game on the page's canvas, with its art pack in the page's
// file system (the loader writes it to /assets before starting, see web/loader.js).

#include <emscripten.h>

#include <string>

#include "app/game_app.h"
#include "app/state_report.h"
#include "engine/web/browser_app.h"
#include "game/screen.h"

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
