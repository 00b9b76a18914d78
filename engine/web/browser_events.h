#pragma once
// Turns SDL's browser events into the engine's input: pointer phases through the same tracker as the
// desktop window (each press counted once, a real mouse as pointer 0, fingers tracked on their own),
// Escape and the device's back key as the back key.

#include "engine/director.h"
#include "engine/sdl/pointer_tracker.h"

union SDL_Event;

namespace eng::web {

class BrowserEvents {
 public:
  explicit BrowserEvents(Director& director) : director_(director) {}
  void pumpAll();

 private:
  void handle(const SDL_Event& e);

  Director& director_;
  sdl::PointerTracker pointers_;
};

}  // namespace eng::web
