#pragma once
// Small drawing words shared by the painters: colours, rounded shapes, gradients, fitted emoji and
// centred lettering, and the seeded random numbers that keep every build's pack the same.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "glyphs.h"

namespace pack {

struct Rgb {
  double r, g, b;
};

constexpr Rgb hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double factor);  // < 1 darker, > 1 lighter

struct Box {
  double x, y, w, h;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1);
void roundedRect(cairo_t* cr, Box b, double radius);
void fillVertical(cairo_t* cr, Box b, Rgb top, Rgb bottom);
// A raised plate: gradient body, darker rim, light top edge.
void plate(cairo_t* cr, Box b, double radius, Rgb body, double rim = 3);

// Draws the glyph scaled to fit the box (aspect kept), centred, turned by `turn` radians.
void drawEmoji(cairo_t* cr, Glyphs& glyphs, char32_t codePoint, Box b, double turn = 0, double alpha = 1);
// Draws a surface scaled to fit the box, centred.
void drawFitted(cairo_t* cr, cairo_surface_t* picture, Box b, double alpha = 1);
// Lettering centred on (cx, cy), shrunk until it fits maxWidth, with a soft dark shadow when asked.
void drawText(cairo_t* cr, Glyphs& glyphs, const std::string& words, int pixelSize, Rgb color, double cx,
              double cy, double maxWidth, bool shadow = true);

// The game's design space is 1024 × 768 with the origin at the bottom left; pictures are top down.
constexpr double kDesignHeight = 768;
inline double pixelY(double designY) {
  return kDesignHeight - designY;
}

// splitmix64: tiny, good enough for placing clutter, and the same on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  double uniform(double low, double high);
  int below(int n);

 private:
  std::uint64_t state_;
};

}  // namespace pack
