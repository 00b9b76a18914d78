#pragma once
// The browser backend: the game on the page's canvas, one frame per animation frame of the
// browser. The canvas fills the page and the picture is letterboxed at the world's aspect ratio,
// following resizes and rotations. Touches (each finger tracked on its own) and the mouse both
// give touches, a press never counted twice; Escape and the page's back button (see web/page.js)
// give the back key; the page becoming hidden gives "entering the background" at once, even though
// the browser stops the frames then, and visible again "coming back". The line "window ready" is
// logged after the first presented frame. When the game ends, the frames stop and the page is told
// (Module.onGameEnded).

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/geometry.h"

namespace eng::web {

struct BrowserOptions {
  Size worldSize{1024, 768};
  std::string assetRoot;  // a folder of the page's file system the loader filled
  std::string adUnitId;
};

// What the page may read of the running game.
class BrowserSession {
 public:
  virtual ~BrowserSession() = default;
  virtual Director& director() = 0;
  virtual KeyValueStore& store() = 0;
  // The audio calls since the previous take, as the headless backend words them.
  virtual std::vector<std::string> takeAudioCalls() = 0;
  virtual void backKey() = 0;
};

// Starts the game and hands its frames to the browser; returns false (logged) if SDL, the canvas
// or the renderer cannot start. The session lives for the rest of the page.
bool startBrowserApp(Application& app, const BrowserOptions& options);

// The running session, or nullptr before a successful start.
BrowserSession* browserSession();

}  // namespace eng::web
