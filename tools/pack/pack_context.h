#pragma once
// What every painter may look at: the fonts, and the size the manifest gives each picture.

#include <map>
#include <string>
#include <utility>

#include "glyphs.h"

namespace pack {

struct PictureSize {
  int width = 0, height = 0;
};

struct PackContext {
  Glyphs& glyphs;
  std::map<std::string, PictureSize> sizes;

  PictureSize sizeOf(const std::string& name) const {
    auto known = sizes.find(name);
    return known == sizes.end() ? PictureSize{} : known->second;
  }
};

}  // namespace pack
