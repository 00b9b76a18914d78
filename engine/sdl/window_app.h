#pragma once
// The desktop window backend: a resizable SDL window whose world size is fixed at launch; the picture
// is scaled with letterboxing and touches map onto the world. Mouse and touch screens both give
// touches (a press is never counted twice), Escape and the Android back key give the back key,
// minimising or hiding gives "entering the background" and restoring "coming back", F11 toggles
// fullscreen. Frames follow vsync, or sleep out the rest of a 60 Hz refresh where vsync is ignored; the
// time of a frame counts from before its events are handled. A frame with nothing new on screen is not
// drawn (Director::renderIfChanged); a resize, an expose, coming back and any input always are. Image
// pixels are decoded ahead on worker threads. A stall advances game time by at most kMaxFrameTime.
// After the first presented frame the line "window ready" is logged, so scripted clicks know they will
// be seen. With FIVECASES_FRAME_TIMES set, every frame logs "frame time: MS ms drawn|not drawn [switch]".
// Closing the window ends the application; the store is closed on the way out.

#include <functional>
#include <string>

#include "engine/application.h"
#include "engine/geometry.h"

namespace eng::sdl {

struct WindowOptions {
  Size worldSize{1024, 768};
  bool fullscreen = false;
  std::string title = "Five Cases";
  std::string assetRoot;
  std::string storePath;  // the SQLite file
  std::string adUnitId;
};

// What the player did, as the game would see it: points are world pixels, origin bottom left.
struct InputEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, Back, Background, Foreground };
  Kind kind;
  Vec2 worldPoint;
  double time;  // game seconds since launch
};

constexpr float kMaxFrameTime = 0.1f;

// Runs until the application ends or the window is closed. Returns the process exit code.
int runWindowApp(Application& app, const WindowOptions& options,
                 std::function<void(const InputEvent&)> onInput = {});

}  // namespace eng::sdl
