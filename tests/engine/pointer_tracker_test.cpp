/*
 * Hand-built SDL events go through a pointer tracker, and the tests check which of them come out
 * as pointer events and with what phase, id and position. The builders fill in only the fields a
 * case needs, and feed() runs a whole list in order, so earlier presses affect how later events
 * are judged. Dropped events leave no entry, which makes the length of the result part of each
 * check. The back key test needs no tracker and calls isBackKey directly.
 */
#include "engine/sdl/pointer_tracker.h"

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using eng::sdl::PointerEvent;
using Phase = PointerEvent::Phase;

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 state, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = state;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y are fractions of the picture, unlike the pixels of the mouse builders. The default touch
// id differs from SDL_MOUSE_TOUCHID, so the finger counts as a real one.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

struct Seen {
  Phase phase;
  int id;
  float x, y;
};

// The tracker lives for one call, so presses carry over within a list but never between tests.
std::vector<Seen> feed(const std::vector<SDL_Event>& events) {
  eng::sdl::PointerTracker tracker;
  std::vector<Seen> seen;
  for (const SDL_Event& e : events) {
    // With a picture of 1000 by 500, a finger at (0.5, 0.25) comes out at (500, 125).
    if (auto p = tracker.take(e, {1000, 500})) seen.push_back({p->phase, p->id, p->view.x, p->view.y});
  }
  return seen;
}

TEST(PointerTracker, ATouchThatSdlAlsoReportsAsTheMouseCountsOnceAsItsFinger) {
  const auto seen = feed(
      {finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f), mouseButton(SDL_MOUSEBUTTONDOWN, 500, 125, SDL_TOUCH_MOUSEID),
       mouseButton(SDL_MOUSEBUTTONUP, 500, 125, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 3, 0.5f, 0.25f)});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].phase, Phase::Down);
  EXPECT_EQ(seen[1].phase, Phase::Up);
  EXPECT_EQ(seen[0].id, 4);  // fingers count from 1, the mouse is 0
  // Fingers arrive as fractions of the world's picture.
  EXPECT_FLOAT_EQ(seen[0].x, 500);
  EXPECT_FLOAT_EQ(seen[0].y, 125);
}

TEST(PointerTracker, AMouseThatSdlAlsoReportsAsAFingerCountsOnceAsPointerZero) {
  // The finger's fractions land on the mouse press, 0.01 * 1000 = 10 and 0.04 * 500 = 20, so only
  // its touch id marks it as a duplicate.
  const auto seen = feed({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
                          finger(SDL_FINGERDOWN, 0, 0.01f, 0.04f, SDL_MOUSE_TOUCHID),
                          mouseMotion(30, 40, SDL_BUTTON_LMASK), mouseButton(SDL_MOUSEBUTTONUP, 30, 40)});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].id, 0);
  EXPECT_EQ(seen[1].phase, Phase::Move);
  EXPECT_FLOAT_EQ(seen[1].x, 30);
  EXPECT_EQ(seen[2].phase, Phase::Up);
}

TEST(PointerTracker, FingersAreTrackedOnTheirOwnAndStrayPhasesAreDropped) {
  const auto seen = feed({
      finger(SDL_FINGERUP, 9, 0.1f, 0.1f),                          // up without a down
      mouseMotion(5, 5, 0),                                         // a hover, no button held
      mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT),  // not the primary button
      finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f),
      finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f),
      finger(SDL_FINGERUP, 1, 0.1f, 0.1f),
      finger(SDL_FINGERMOTION, 1, 0.2f, 0.2f),  // moved after its up
      finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f),
      finger(SDL_FINGERUP, 2, 0.8f, 0.8f),
  });
  // Four of the nine events are dropped, leaving down, down, up, move, up.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].id, 2);
  EXPECT_EQ(seen[1].id, 3);
  EXPECT_EQ(seen[2].phase, Phase::Up);
  EXPECT_EQ(seen[2].id, 2);
  EXPECT_EQ(seen[3].phase, Phase::Move);
  EXPECT_EQ(seen[3].id, 3);
  EXPECT_EQ(seen[4].phase, Phase::Up);
}

TEST(PointerTracker, BackKeyIsEscapeOrTheDeviceBackKeyGoingDownOnce) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_TRUE(eng::sdl::isBackKey(e));
  e.key.keysym.sym = SDLK_AC_BACK;
  EXPECT_TRUE(eng::sdl::isBackKey(e));
  e.key.repeat = 1;
  EXPECT_FALSE(eng::sdl::isBackKey(e));
  // Cleared again so that the next refusal can come only from the key itself.
  e.key.repeat = 0;
  e.key.keysym.sym = SDLK_a;
  EXPECT_FALSE(eng::sdl::isBackKey(e));
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_FALSE(eng::sdl::isBackKey(e));
}

}  // namespace
