/*
 * Turns boxes, colours, code points and words into cairo calls for the painters. Coordinates are
 * picture pixels with y growing downwards. Emoji come from Glyphs as ready surfaces and are scaled
 * into a box by drawFitted, while lettering serves as a mask that lets the current colour through.
 * roundedRect only adds an outline, which the caller fills, strokes or clips. Random advances one
 * 64-bit state on each draw, so its results depend on the seed and on the order of calls.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace pack {

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb shade(Rgb c, double factor) {
  // 0.5 halves each channel. Above 1 the colour moves towards white instead: 1.25 goes a quarter
  // of the way, so a channel of 0.4 becomes 0.55, and 2 or more gives plain white.
  if (factor <= 1) return {c.r * factor, c.g * factor, c.b * factor};
  return mix(c, {1, 1, 1}, std::min(1.0, factor - 1));
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, Box b, double radius) {
  // The radius is cut to half the shorter side so that opposite corners cannot overlap: a 100 by
  // 20 box asked for 24 gets 10.
  const double r = std::min({radius, b.w / 2, b.h / 2});
  // Starting a sub-path stops cairo from joining the first arc to an earlier point, so several
  // rectangles can share one path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.x + b.w - r, b.y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, M_PI / 2);
  cairo_arc(cr, b.x + r, b.y + b.h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, Box b, Rgb top, Rgb bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void plate(cairo_t* cr, Box b, double radius, Rgb body, double rim) {
  // A stroke lies half on each side of its path, so the outline is inset by half the rim and the
  // rim's outer edge meets the box.
  const Box inner{b.x + rim / 2, b.y + rim / 2, b.w - rim, b.h - rim};
  cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
  const Rgb top = shade(body, 1.25), bottom = shade(body, 0.8);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  roundedRect(cr, inner, radius);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, shade(body, 0.5));
  cairo_set_line_width(cr, rim);
  cairo_stroke(cr);
  roundedRect(cr, {inner.x + rim, inner.y + rim, inner.w - 2 * rim, inner.h * 0.45}, radius * 0.8);
  setColor(cr, {1, 1, 1}, 0.18);
  cairo_fill(cr);
}

void drawFitted(cairo_t* cr, cairo_surface_t* picture, Box b, double alpha) {
  if (!picture) return;
  const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  if (w <= 0 || h <= 0) return;
  // The smaller ratio wins, so the whole picture fits: 136 by 128 in a 90 by 90 box scales by
  // about 0.66.
  const double scale = std::min(b.w / w, b.h / h);
  cairo_save(cr);
  cairo_translate(cr, b.cx(), b.cy());
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, picture, -w / 2, -h / 2);
  // The filter belongs to the source pattern, so it has to be set after the source surface.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void drawEmoji(cairo_t* cr, Glyphs& glyphs, char32_t codePoint, Box b, double turn, double alpha) {
  Surface glyph = glyphs.emoji(codePoint);
  if (!glyph) return;
  cairo_save(cr);
  cairo_translate(cr, b.cx(), b.cy());
  cairo_rotate(cr, turn);
  drawFitted(cr, glyph.get(), {-b.w / 2, -b.h / 2, b.w, b.h}, alpha);
  cairo_restore(cr);
}

void drawText(cairo_t* cr, Glyphs& glyphs, const std::string& words, int pixelSize, Rgb color, double cx,
              double cy, double maxWidth, bool shadow) {
  Surface text = glyphs.text(words, pixelSize);
  // Integer steps of nine tenths, such as 34, 30, 27, 24, end at 8 pixels or just below even if
  // the words are still too wide. Each size tried is a separate entry in the glyph cache.
  while (text && cairo_image_surface_get_width(text.get()) > maxWidth && pixelSize > 8) {
    pixelSize = pixelSize * 9 / 10;
    text = glyphs.text(words, pixelSize);
  }
  if (!text) return;
  const double w = cairo_image_surface_get_width(text.get()), h = cairo_image_surface_get_height(text.get());
  const double x = std::round(cx - w / 2), y = std::round(cy - h / 2);
  if (shadow) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_mask_surface(cr, text.get(), x + pixelSize / 16.0 + 1, y + pixelSize / 16.0 + 1);
  }
  setColor(cr, color);
  cairo_mask_surface(cr, text.get(), x, y);
}

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Random::uniform(double low, double high) {
  // The top 53 bits divided by 2 to the power 53 give a fraction from 0 up to, but not including,
  // 1.
  return low + (high - low) * static_cast<double>(next() >> 11) / 9007199254740992.0;
}

int Random::below(int n) {
  // Zero or a negative n gives 0 without drawing a number, which also avoids a remainder by zero.
  return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

}  // namespace pack
