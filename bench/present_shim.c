// Preloaded by window_figures.sh, so the frames of any build of the game can be timed from outside:
// logs "present MS" after every SDL_RenderPresent and "wake MS" after every sleep the game's loop
// takes (SDL_Delay, SDL_WaitEventTimeout), in wall-clock milliseconds. A frame's work runs from the
// later of its last present and its last wake to its present.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef union SDL_Event SDL_Event;

static void stamp(const char* what) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  fprintf(stderr, "%s %.3f\n", what, t.tv_sec * 1000.0 + t.tv_nsec / 1e6);
}

void SDL_RenderPresent(SDL_Renderer* r) {
  static void (*real)(SDL_Renderer*) = 0;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(r);
  stamp("present");
}

void SDL_Delay(uint32_t ms) {
  static void (*real)(uint32_t) = 0;
  if (!real) real = (void (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_Delay");
  real(ms);
  stamp("wake");
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  static int (*real)(SDL_Event*, int) = 0;
  if (!real) real = (int (*)(SDL_Event*, int))dlsym(RTLD_NEXT, "SDL_WaitEventTimeout");
  int got = real(event, timeout);
  stamp("wake");
  return got;
}
