#pragma once
// Turns SDL's browser events into the engine's input. SDL reports a touch both as a finger and as
// a mouse button (with the touch mouse id); only the finger counts, and a real mouse counts as the
// pointer with id 0. Moves and ups of a pointer that is not down are stray and dropped.

#include <set>

#include "engine/director.h"

union SDL_Event;

namespace eng::web {

class BrowserEvents {
 public:
  explicit BrowserEvents(Director& director) : director_(director) {}
  void pumpAll();

 private:
  void handle(const SDL_Event& e);
  void press(int id, Vec2 view);
  void drag(int id, Vec2 view);
  void release(int id, Vec2 view);

  static constexpr int kMouseId = 0;
  Director& director_;
  std::set<int> down_;
};

}  // namespace eng::web
