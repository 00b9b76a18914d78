#pragma once
// A picture being drawn: a cairo ARGB32 surface with its drawing context, written out as PNG bytes.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace pack {

using Bytes = std::vector<std::uint8_t>;

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::shared_ptr<cairo_surface_t>;

inline Surface adoptSurface(cairo_surface_t* s) {
  return Surface(s, SurfaceRelease{});
}

class Canvas {
 public:
  Canvas(int width, int height);

  cairo_t* cr() const { return context_.get(); }
  cairo_surface_t* surface() const { return surface_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  Bytes png() const;

 private:
  int width_, height_;
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface_;
  std::unique_ptr<cairo_t, ContextRelease> context_;
};

}  // namespace pack
