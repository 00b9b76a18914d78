/*
 * Reduces SDL events to left-button and finger phases that fit the presses under way. take()
 * rejects doubled or unwanted events and gives the rest an id and a position, then track() checks
 * them against down_. That set carries over between calls, so events must be passed in the order
 * they happened.
 */
#include "engine/sdl/pointer_tracker.h"

#include <SDL.h>

namespace eng::sdl {
namespace {
constexpr int kMouseId = 0;
}

std::optional<PointerEvent> PointerTracker::take(const SDL_Event& e, Size world) {
  using Phase = PointerEvent::Phase;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return track(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up, kMouseId,
                   {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
    case SDL_MOUSEMOTION:
      // The motion's state holds the buttons pressed during it, so plain hovering yields nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return std::nullopt;
      return track(Phase::Move, kMouseId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // already seen as the mouse
      const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Down
                          : e.type == SDL_FINGERUP ? Phase::Up
                                                   : Phase::Move;
      // Adding 1 keeps fingers off the mouse's id: fingerId 0 becomes 1, and 2000005 becomes 6.
      const int id = static_cast<int>(e.tfinger.fingerId % 1000000) + 1;
      return track(phase, id, {e.tfinger.x * world.width, e.tfinger.y * world.height});
    }
    default:
      return std::nullopt;
  }
}

std::optional<PointerEvent> PointerTracker::track(PointerEvent::Phase phase, int id, Vec2 view) {
  switch (phase) {
    case PointerEvent::Phase::Down:
      down_.insert(id);
      break;
    case PointerEvent::Phase::Move:
      if (!down_.count(id)) return std::nullopt;
      break;
    case PointerEvent::Phase::Up:
      // erase() tests and releases in one step, so a second up for the same id yields nothing.
      if (!down_.erase(id)) return std::nullopt;
      break;
  }
  return PointerEvent{phase, id, view};
}

bool isBackKey(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN && !e.key.repeat &&
         (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK);
}

}  // namespace eng::sdl
