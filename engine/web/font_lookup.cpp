// The browser has no fontconfig: the page ships one font with the art pack and every family
// resolves to it, the way fontconfig hands out its default for a family it does not know.
#include "engine/sdl/font_lookup.h"

namespace eng::web {
// Where the page's loader writes the font; the loader and this file must agree.
constexpr const char* kPageFontFile = "/fonts/LiberationSans-Regular.ttf";
constexpr const char* kPageFontFamily = "Liberation Sans";
}  // namespace eng::web

namespace eng::sdl {

FontconfigLease::FontconfigLease() : ok_(true) {}

FontconfigLease::~FontconfigLease() = default;

std::optional<FontMatch> matchFont(const std::string&) {
  return FontMatch{web::kPageFontFile, web::kPageFontFamily};
}

}  // namespace eng::sdl
