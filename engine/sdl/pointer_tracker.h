#pragma once
// Turns SDL's mouse and finger events into one stream of pointer phases. SDL reports a touch both as
// a finger and as a mouse button (with the touch mouse id), and may report a mouse as a finger (with
// the mouse touch id); each press counts once. A real mouse is the pointer with id 0 and fingers
// count from 1, each tracked on its own. Moves and ups of a pointer that is not down are stray and
// dropped, so the director never hears an up without its down.

#include <optional>
#include <set>

#include "engine/geometry.h"

union SDL_Event;

namespace eng::sdl {

struct PointerEvent {
  enum class Phase { Down, Move, Up };
  Phase phase;
  int id;
  Vec2 view;  // world pixels, origin top left
};

class PointerTracker {
 public:
  // The pointer phase this event is, if it is one. Fingers arrive as fractions of the world's
  // picture (the renderer's logical size has already mapped them through the letterbox), so
  // `world` scales them and nothing maps them again.
  std::optional<PointerEvent> take(const SDL_Event& e, Size world);

 private:
  std::optional<PointerEvent> track(PointerEvent::Phase phase, int id, Vec2 view);

  std::set<int> down_;
};

// Escape or the device's back key going down, not a key repeat.
bool isBackKey(const SDL_Event& e);

}  // namespace eng::sdl
