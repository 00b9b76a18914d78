#pragma once
// The font seam: text is rasterised into an image once per change of text, font or size.

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"

namespace eng {

class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // An image of the text in the given colour on a transparent ground. The family is resolved by
  // the platform ("Arial" may be served by a metric twin); an unknown family falls back to the
  // platform's default font. Empty text gives a 1 × height image so the label keeps its line height.
  virtual std::shared_ptr<const Image> renderText(const std::string& text, const std::string& family,
                                                  float size, Color3B color) = 0;
};

}  // namespace eng
