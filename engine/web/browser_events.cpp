/*
 * Drains SDL's event queue, sending a back key straight to the director and anything else through
 * the pointer tracker, whose phases become the director's touches.
 */
#include "engine/web/browser_events.h"

#include <SDL.h>

namespace eng::web {

void BrowserEvents::pumpAll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void BrowserEvents::handle(const SDL_Event& e) {
  if (sdl::isBackKey(e)) {
    director_.backKey();
    return;
  }
  // Empty when the tracker makes no pointer of the event, which is then dropped.
  const auto pointer = pointers_.take(e, director_.winSize());
  if (!pointer) return;
  switch (pointer->phase) {
    case sdl::PointerEvent::Phase::Down:
      director_.touchDown(pointer->id, pointer->view);
      break;
    case sdl::PointerEvent::Phase::Move:
      director_.touchMove(pointer->id, pointer->view);
      break;
    case sdl::PointerEvent::Phase::Up:
      director_.touchUp(pointer->id, pointer->view);
      break;
  }
}

}  // namespace eng::web
