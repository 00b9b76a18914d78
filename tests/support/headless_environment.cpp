// Every test runs without a display or a sound card, whatever the developer's desktop has; a caller
// that sets the variables itself (the window test) keeps its own values.
#include <cstdlib>

namespace {
const bool kHeadlessEnvironment = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
