#pragma once
// Font family lookup through fontconfig, internal to engine/sdl (the rasterizer uses it; tests check
// which file a family resolves to).
//
// fontconfig keeps one process-wide state and FcFini() tears all of it down, so its use is counted:
// each FontconfigLease keeps it initialised, and the last lease to go calls FcFini() (which also
// keeps LeakSanitizer quiet). Main thread only, like the rest of the engine.

#include <optional>
#include <string>

namespace eng::sdl {

class FontconfigLease {
 public:
  FontconfigLease();
  ~FontconfigLease();
  FontconfigLease(const FontconfigLease&) = delete;
  FontconfigLease& operator=(const FontconfigLease&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

struct FontMatch {
  std::string file;    // the font file to open
  std::string family;  // the family fontconfig actually chose ("Liberation Sans" for "Arial")
};

// The best installed font for a family name. fontconfig always offers something, so an unknown
// family yields the platform's default font; nullopt only when no font is installed at all. Needs a
// live FontconfigLease.
std::optional<FontMatch> matchFont(const std::string& family);

}  // namespace eng::sdl
