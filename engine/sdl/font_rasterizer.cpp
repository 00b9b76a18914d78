#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "engine/log.h"
#include "engine/sdl/font_lookup.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sdl/surface_image.h"

namespace eng::sdl {

namespace {

// SDL_ttf counts its own initialisations, so every rasterizer may hold one.
class TtfLease {
 public:
  TtfLease() : ok_(TTF_Init() == 0) {
    if (!ok_) logLine("fonts: SDL_ttf cannot start: %s", TTF_GetError());
  }
  ~TtfLease() {
    if (ok_) TTF_Quit();
  }
  TtfLease(const TtfLease&) = delete;
  TtfLease& operator=(const TtfLease&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

class SdlFontRasterizer : public FontRasterizer {
 public:
  std::shared_ptr<const Image> renderText(const std::string& text, const std::string& family, float size,
                                          Color3B color) override {
    // SDL_ttf's sizes are points at 72 dpi, which is one point per pixel: the label's pixel size.
    const int pixels = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* font = fontFor(family, pixels);
    if (!font) return blankLine(pixels);
    if (text.empty()) return blankLine(TTF_FontHeight(font));

    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
    if (!surface) {
      if (reported_.first("render:" + text))
        logLine("fonts: cannot draw \"%s\": %s", text.c_str(), TTF_GetError());
      return blankLine(TTF_FontHeight(font));
    }
    std::string error;
    std::optional<Image> image = imageFromSurface(surface, &error);
    SDL_FreeSurface(surface);
    if (!image) {
      if (reported_.first("convert:" + text))
        logLine("fonts: cannot draw \"%s\": %s", text.c_str(), error.c_str());
      return blankLine(TTF_FontHeight(font));
    }
    return std::make_shared<const Image>(std::move(*image));
  }

 private:
  TTF_Font* fontFor(const std::string& family, int pixels) {
    if (!ttf_.ok()) return nullptr;
    auto resolved = files_.find(family);
    if (resolved == files_.end()) {
      std::optional<FontMatch> match = fontconfig_.ok() ? matchFont(family) : std::nullopt;
      if (!match) logLine("fonts: no installed font serves \"%s\"", family.c_str());
      resolved = files_.emplace(family, match ? match->file : std::string()).first;
    }
    const std::string& file = resolved->second;
    if (file.empty()) return nullptr;

    auto key = std::make_pair(file, pixels);
    auto open = fonts_.find(key);
    if (open == fonts_.end()) {
      TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
      if (!font && reported_.first("open:" + file)) {
        logLine("fonts: cannot open %s: %s", file.c_str(), TTF_GetError());
      }
      // A font that failed to open is remembered as null, so it is not retried every frame.
      open = fonts_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font)).first;
    }
    return open->second.get();
  }

  // A transparent line one pixel wide: text that is empty or cannot be drawn keeps its line height.
  static std::shared_ptr<const Image> blankLine(int height) {
    height = std::max(1, height);
    return std::make_shared<const Image>(1, height,
                                         std::vector<std::uint8_t>(static_cast<std::size_t>(height) * 4, 0));
  }

  // Declared in the order they must start; fonts close before SDL_ttf quits, SDL_ttf before fontconfig.
  FontconfigLease fontconfig_;
  TtfLease ttf_;
  std::map<std::string, std::string> files_;  // family as asked -> font file ("" = none)
  std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
  LogOnce reported_;
};

}  // namespace

std::unique_ptr<FontRasterizer> makeFontRasterizer() {
  return std::make_unique<SdlFontRasterizer>();
}

}  // namespace eng::sdl
