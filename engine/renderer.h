#pragma once
// The drawing seam. Coordinates are world pixels with the origin at the bottom left; the renderer
// maps them onto its output (flipping y, and letterboxing in a window of another size).

#include "engine/geometry.h"
#include "engine/image.h"

namespace eng {

enum class BlendMode { Normal, Additive };

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void beginFrame() = 0;  // clears to black
  // dst may have a negative width or height, which mirrors the image.
  // tint multiplies the colour; tint.a is the opacity. rotationDegrees turns the image clockwise on
  // screen around the centre of dst, as particle editors mean it.
  virtual void drawImage(const Image& image, const Rect& dst, Color4B tint, BlendMode blend,
                         float rotationDegrees = 0) = 0;
  virtual void fillRect(const Rect& dst, Color4B color) = 0;
  virtual void endFrame() = 0;  // presents
};

class RenderContext {
 public:
  explicit RenderContext(Renderer& renderer) : renderer_(renderer) {}
  Renderer& renderer() { return renderer_; }

 private:
  Renderer& renderer_;
};

}  // namespace eng
