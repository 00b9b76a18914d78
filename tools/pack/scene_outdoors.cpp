// Outside: a sky whose clouds drift from frame to frame, above houses and a road or a park's lawn.
#include <cmath>

#include "scene_kinds.h"

namespace pack {

namespace {

// Paints the two outdoor places over a shared sky, working from the far things to the near ones so
// that houses, trees and road cover what lies behind them. Sizes and colours that vary come from a
// generator started afresh from the style's seed on each call. The frame number reaches only the
// clouds, the street lamp's glow and the pond's ripples, so everything else stays put from frame
// to frame.
constexpr double kWidth = 1024, kHeight = 768;

void sky(cairo_t* cr, double horizon, int frame, std::uint64_t seed) {
  fillVertical(cr, {0, 0, kWidth, horizon}, hex(0x5aa9e6), hex(0xcde8f5));
  // The sun is painted before the clouds so that they pass in front of it.
  cairo_arc(cr, 900, 70, 40, 0, 2 * M_PI);
  setColor(cr, hex(0xfff3b0));
  cairo_fill(cr);
  driftingClouds(cr, kWidth, horizon, frame, seed);
}

void tree(cairo_t* cr, double x, double ground, double size, Rgb leaves) {
  cairo_rectangle(cr, x - size * 0.1, ground - size * 1.1, size * 0.2, size * 1.1);
  setColor(cr, hex(0x6b4226));
  cairo_fill(cr);
  // Each puff is an x offset, a y offset from the ground and a radius, all in multiples of size.
  // With size 80 the top puff is centred 120 above the ground and the crown reaches 168.
  const double puffs[][3] = {{0, -1.5, 0.6}, {-0.45, -1.15, 0.45}, {0.45, -1.15, 0.45}, {0, -1.05, 0.5}};
  for (const auto& p : puffs) {
    cairo_arc(cr, x + p[0] * size, ground + p[1] * size, p[2] * size, 0, 2 * M_PI);
    setColor(cr, leaves);
    cairo_fill(cr);
  }
  cairo_arc(cr, x - size * 0.15, ground - size * 1.6, size * 0.25, 0, 2 * M_PI);
  setColor(cr, shade(leaves, 1.25), 0.6);
  cairo_fill(cr);
}

void house(cairo_t* cr, Box b, Rgb wall, Rgb roof, Random& random) {
  plate(cr, b, 2, wall, 2);
  cairo_move_to(cr, b.x - 10, b.y);
  cairo_line_to(cr, b.cx(), b.y - b.w * 0.35);
  cairo_line_to(cr, b.x + b.w + 10, b.y);
  cairo_close_path(cr);
  setColor(cr, roof);
  cairo_fill(cr);
  // Rows stop above the 60-high door: a house 300 tall whose top is at 120 gets rows at 140, 200
  // and 260. Each window takes one draw from the shared generator, so changing the grid also
  // changes the houses that follow.
  for (double y = b.y + 20; y + 40 < b.y + b.h - 60; y += 60) {
    for (double x = b.x + 16; x + 30 < b.x + b.w - 10; x += 46) {
      cairo_rectangle(cr, x, y, 30, 38);
      setColor(cr, random.below(3) == 0 ? hex(0xffe9a0) : hex(0x35506b));
      cairo_fill(cr);
    }
  }
  cairo_rectangle(cr, b.cx() - 18, b.y + b.h - 60, 36, 60);
  setColor(cr, shade(roof, 0.7));
  cairo_fill(cr);
}

void bench(cairo_t* cr, double x, double y) {
  setColor(cr, hex(0x3b3b3b));
  cairo_rectangle(cr, x + 10, y, 8, 40);
  cairo_rectangle(cr, x + 132, y, 8, 40);
  cairo_fill(cr);
  for (int s = 0; s < 3; ++s) plate(cr, {x, y - 40 + s * 14.0, 150, 10}, 2, hex(0x9c6b3c), 1);
}

}  // namespace

std::vector<Box> paintStreet(cairo_t* cr, const SceneStyle& s, int frame) {
  constexpr double horizon = 330;
  sky(cr, horizon, frame, s.seed);
  Random random(s.seed);
  // One colour for each house; the loop below indexes this array, so a sixth house needs a sixth
  // entry.
  const Rgb walls[] = {s.wall, shade(s.wall, 0.8), s.accent, shade(s.accent, 1.2), hex(0xd8c3a5)};
  for (int h = 0; h < 5; ++h) {
    const double w = 170 + random.uniform(0, 40);
    const double top = 120 + random.uniform(0, 100);
    // The height is whatever is left down to y = 420, so houses of different heights all stand on
    // the pavement's upper edge.
    house(cr, {10 + h * 205.0, top, w, horizon + 90 - top}, walls[h], hex(0x8c3b2e), random);
  }
  // Pavement, kerb and road with its dashed middle line.
  fillVertical(cr, {0, horizon + 90, kWidth, 110}, hex(0xc9c4bb), hex(0xaaa59c));
  for (double x = 0; x < kWidth; x += 64) {
    cairo_move_to(cr, x, horizon + 90);
    cairo_line_to(cr, x - 30, horizon + 200);
  }
  setColor(cr, hex(0x8e8a83));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  fillVertical(cr, {0, horizon + 200, kWidth, kHeight - horizon - 200}, hex(0x5b5d61), hex(0x3c3e42));
  setColor(cr, hex(0xf0f0f0));
  for (double x = 20; x < kWidth; x += 140) {
    cairo_rectangle(cr, x, 640, 80, 10);
    cairo_fill(cr);
  }
  // A street lamp, its light wavering.
  setColor(cr, hex(0x2d2d2d));
  cairo_rectangle(cr, 500, 180, 10, horizon + 100 - 180);
  cairo_fill(cr);
  // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle, which
  // makes a dome on the post.
  cairo_arc(cr, 505, 180, 18, M_PI, 2 * M_PI);
  cairo_fill(cr);
  lampGlow(cr, 505, 188, 90, frame);
  return {{0, 0, kWidth, 150}, {420, 100, 170, 170}};
}

std::vector<Box> paintPark(cairo_t* cr, const SceneStyle& s, int frame) {
  constexpr double horizon = 300;
  sky(cr, horizon, frame, s.seed);
  fillVertical(cr, {0, horizon, kWidth, kHeight - horizon}, shade(s.floor, 1.2), shade(s.floor, 0.75));
  // A winding path and a pond.
  cairo_move_to(cr, 380, kHeight);
  cairo_curve_to(cr, 430, 600, 700, 480, 600, horizon);
  cairo_line_to(cr, 650, horizon);
  cairo_curve_to(cr, 780, 480, 540, 600, 620, kHeight);
  cairo_close_path(cr);
  setColor(cr, hex(0xd8c39a));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 200, 520);
  cairo_scale(cr, 170, 60);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, hex(0x4f8fc0));
  cairo_fill(cr);
  Random random(s.seed);
  for (int t = 0; t < 7; ++t) {
    const double x = 40 + t * 155 + random.uniform(-20, 20);
    tree(cr, x, horizon + 40 + random.uniform(0, 40), 70 + random.uniform(0, 30),
         mix(s.accent, hex(0x2e7d32), random.uniform(0.3, 0.9)));
  }
  bench(cr, 780, 470);
  // Ripples on the pond move outwards frame by frame.
  for (int r = 0; r < 3; ++r) {
    // The three rings are 20 apart and start again at 60: frame 0 gives 0, 20 and 40, frame 3
    // gives 24, 44 and 4. The opacity falls as a ring grows but stays above zero.
    const double grow = std::fmod(frame * 8 + r * 20, 60);
    cairo_save(cr);
    cairo_translate(cr, 210, 520);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, 20 + grow, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5 - grow / 130);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // The second box holds the ripples at their widest: a radius under 80, flattened to 28, spans
  // 130 to 290 across and 492 to 548 down.
  return {{0, 0, kWidth, 130}, {120, 480, 180, 80}};
}

}  // namespace pack
