/*
 * Resolves a font family to an installed file through fontconfig's parse, substitute and match
 * steps, with a shared lease count deciding when the library starts and stops.
 */
#include "engine/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace eng::sdl {

namespace {
int liveLeases = 0;
}

FontconfigLease::FontconfigLease() : ok_(true) {
  if (liveLeases++ == 0) ok_ = FcInit() == FcTrue;
}

FontconfigLease::~FontconfigLease() {
  if (--liveLeases == 0) FcFini();
}

std::optional<FontMatch> matchFont(const std::string& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return std::nullopt;
  // Both substitutions must run before FcFontMatch(), which expects the configured aliases and
  // defaults in the pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FontMatch> found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    FontMatch m;
    // The returned strings belong to match, so they are copied before it is destroyed.
    m.file = reinterpret_cast<const char*>(file);
    FcChar8* chosenFamily = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &chosenFamily) == FcResultMatch && chosenFamily) {
      m.family = reinterpret_cast<const char*>(chosenFamily);
    }
    found = std::move(m);
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace eng::sdl
