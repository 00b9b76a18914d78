// Pieces of scenery more than one place uses.
#include <cmath>

#include "scene_kinds.h"

namespace pack {

// Hands a scene kind to its painter and passes back that painter's boxes of moving parts, or an
// empty list for a value the switch does not name. The functions after it draw the parts that the
// places share. They keep no state between calls, so the same arguments give the same picture, but
// they do leave their colour and line width set on the context. Frame numbers must not be
// negative, because lampGlow uses one to index a table.
std::vector<Box> paintPlace(cairo_t* cr, SceneKind kind, const SceneStyle& style, int frame) {
  switch (kind) {
    case SceneKind::LivingRoom:
      return paintLivingRoom(cr, style, frame);
    case SceneKind::Office:
      return paintOffice(cr, style, frame);
    case SceneKind::Kitchen:
      return paintKitchen(cr, style, frame);
    case SceneKind::Laboratory:
      return paintLaboratory(cr, style, frame);
    case SceneKind::Street:
      return paintStreet(cr, style, frame);
    case SceneKind::Park:
      return paintPark(cr, style, frame);
  }
  return {};
}

// The minute hand moves a twelfth of the dial per frame, so the five frames visibly tick.
void wallClock(cairo_t* cr, double cx, double cy, double radius, int frame) {
  cairo_arc(cr, cx + 3, cy + 4, radius, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  setColor(cr, hex(0x6b4423));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, radius * 0.86, 0, 2 * M_PI);
  setColor(cr, hex(0xfdf6e3));
  cairo_fill(cr);
  setColor(cr, hex(0x333333));
  for (int h = 0; h < 12; ++h) {
    const double a = h * M_PI / 6;
    cairo_set_line_width(cr, h % 3 == 0 ? 3 : 1.5);
    cairo_move_to(cr, cx + std::cos(a) * radius * 0.68, cy + std::sin(a) * radius * 0.68);
    cairo_line_to(cr, cx + std::cos(a) * radius * 0.8, cy + std::sin(a) * radius * 0.8);
    cairo_stroke(cr);
  }
  // Minus half pi points straight up, so frame 0 shows twelve and frame 3 points right, at three.
  const double minute = -M_PI / 2 + frame * M_PI / 6;
  // Turns at a twelfth of the minute hand's rate, starting 2.2 radians (about 126 degrees) past
  // twelve, a little after four.
  const double hour = -M_PI / 2 + 2.2 + frame * M_PI / 72;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::cos(hour) * radius * 0.45, cy + std::sin(hour) * radius * 0.45);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, hex(0xaa2222));
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::cos(minute) * radius * 0.72, cy + std::sin(minute) * radius * 0.72);
  cairo_stroke(cr);
  // The context is shared, so round ends would otherwise carry over to later strokes.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A lamp whose light wavers: the glow's strength follows the frame number.
void lampGlow(cairo_t* cr, double cx, double cy, double radius, int frame) {
  static const double kStrength[] = {0.55, 0.35, 0.6, 0.25, 0.5, 0.45};
  const double s = kStrength[frame % 6];
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.93, 0.6, s);
  // Fading to zero opacity at the radius hides the edge of the disc filled below.
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.5, 0);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_arc(cr, cx, cy, radius * 0.08, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 0.97, 0.8, 0.6 + s / 2);
  cairo_fill(cr);
}

void driftingClouds(cairo_t* cr, double width, double skyHeight, int frame, std::uint64_t seed) {
  // Starting from the same seed on every call gives each cloud the same speed, height and size in
  // all frames; only the frame term below moves it.
  Random random(seed);
  for (int c = 0; c < 5; ++c) {
    const double speed = random.uniform(6, 14);
    // Keeps x from -100 up to width + 100, so a cloud leaves past the right edge before it starts
    // again on the left.
    const double x = std::fmod(random.uniform(0, width) + frame * speed, width + 200) - 100;
    const double y = random.uniform(skyHeight * 0.1, skyHeight * 0.6);
    const double size = random.uniform(22, 40);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    for (int puff = 0; puff < 4; ++puff) {
      cairo_arc(cr, x + puff * size * 0.7, y + (puff % 2 ? -size * 0.3 : 0), size * (puff % 2 ? 0.8 : 0.6), 0,
                2 * M_PI);
      cairo_fill(cr);
    }
  }
}

// Here frame is the colour of the woodwork and frameNumber is the time step.
void windowPane(cairo_t* cr, Box b, Rgb frame, int frameNumber, std::uint64_t seed) {
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_clip(cr);
  fillVertical(cr, b, hex(0x6fb7e9), hex(0xcfe9f7));
  cairo_translate(cr, b.x, b.y);
  driftingClouds(cr, b.w, b.h, frameNumber, seed);
  // Drops both the clip and the shift before the woodwork is drawn; the clip would cut off the
  // outer half of the 10-wide border.
  cairo_restore(cr);
  setColor(cr, frame);
  cairo_set_line_width(cr, 10);
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 6);
  cairo_move_to(cr, b.cx(), b.y);
  cairo_line_to(cr, b.cx(), b.y + b.h);
  cairo_move_to(cr, b.x, b.cy());
  cairo_line_to(cr, b.x + b.w, b.cy());
  cairo_stroke(cr);
}

void shelf(cairo_t* cr, Box b, Rgb wood) {
  cairo_rectangle(cr, b.x + 4, b.y + b.h, b.w - 8, 6);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
  cairo_fill(cr);
  fillVertical(cr, b, shade(wood, 1.2), shade(wood, 0.8));
}

}  // namespace pack
