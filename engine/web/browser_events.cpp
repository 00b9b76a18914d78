#include "engine/web/browser_events.h"

#include <SDL.h>

namespace eng::web {

void BrowserEvents::pumpAll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void BrowserEvents::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
        director_.backKey();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      press(kMouseId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
      drag(kMouseId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      release(kMouseId, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // already seen as the mouse
      // The renderer's logical size has already mapped the finger through the letterbox: it
      // arrives as a fraction of the world's picture, not of the canvas.
      const Size world = director_.winSize();
      const Vec2 p{e.tfinger.x * world.width, e.tfinger.y * world.height};
      const int id = static_cast<int>(e.tfinger.fingerId % 1000000) + 1;
      if (e.type == SDL_FINGERDOWN)
        press(id, p);
      else if (e.type == SDL_FINGERMOTION)
        drag(id, p);
      else
        release(id, p);
      break;
    }
    default:
      break;
  }
}

void BrowserEvents::press(int id, Vec2 view) {
  down_.insert(id);
  director_.touchDown(id, view);
}

void BrowserEvents::drag(int id, Vec2 view) {
  if (down_.count(id)) director_.touchMove(id, view);
}

void BrowserEvents::release(int id, Vec2 view) {
  if (down_.erase(id)) director_.touchUp(id, view);
}

}  // namespace eng::web
