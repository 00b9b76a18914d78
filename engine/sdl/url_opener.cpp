#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/sdl/sdl_services.h"

namespace eng::sdl {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// An ad unit identifier is not an address: on a desktop there is no advertisement platform, so only
// real web addresses reach the system's opener, which SDL starts directly (no shell ever parses the
// text). Everything else is left in the log for whoever wires up an ad network.
class SdlUrlOpener : public UrlOpener {
 public:
  void openUrl(const std::string& url) override {
    if (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) {
      if (SDL_OpenURL(url.c_str()) != 0) logLine("cannot open %s: %s", url.c_str(), SDL_GetError());
      return;
    }
    logDebug("advertisement request: %s", url.c_str());
  }
};

}  // namespace

std::unique_ptr<UrlOpener> makeUrlOpener() {
  return std::make_unique<SdlUrlOpener>();
}

}  // namespace eng::sdl
