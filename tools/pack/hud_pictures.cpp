/*
 * Paints the controls and pop-ups around the search scene. Two kinds of coordinates meet here:
 * sizes and decorations are in canvas pixels from the top left, while slots, labels and ticks come
 * from search_layout in design points with y upwards. paintPanel and paintInventory convert by
 * working out where the picture's left and bottom edges lie in the design, then flipping y, so
 * their boxes follow the layout when its numbers change. paintInventory builds on paintPopupFrame.
 */
#include "hud_pictures.h"

#include <cmath>

#include "draw.h"
#include "search/search_layout.h"
#include "stage_items.h"

namespace pack {

namespace {

constexpr Rgb kFrameWood = hex(0x6b4423);
constexpr Rgb kPaper = hex(0xf4ead5);
constexpr Rgb kInk = hex(0x3a2a1a);

void pauseBars(cairo_t* cr, double cx, double cy, double size) {
  setColor(cr, {1, 1, 1});
  // The bars span -0.32 to -0.10 and 0.10 to 0.32 of the size, so they mirror each other about cx.
  // Both outlines share one path and one fill.
  roundedRect(cr, {cx - size * 0.32, cy - size * 0.36, size * 0.22, size * 0.72}, 3);
  roundedRect(cr, {cx + size * 0.1, cy - size * 0.36, size * 0.22, size * 0.72}, 3);
  cairo_fill(cr);
}

}  // namespace

void paintPanel(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  fillVertical(cr, {0, 0, w, h}, hex(0x8a5a33), hex(0x4a2c14));
  // Grain.
  for (double y = 6; y < h; y += 9) {
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w / 3, y + 3, 2 * w / 3, y - 3, w, y);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, 0, w, 4);
  setColor(cr, hex(0xc9a46a));
  cairo_fill(cr);
  // The panel's picture is drawn centred on its design point, so its left edge is that far from 0.
  const double left = search_layout::kPanel.x - w / 2;
  const double bottom = search_layout::kPanel.y - h / 2;
  for (float slotX : search_layout::kSlotX) {
    // Design y counts from the bottom, so it is flipped within the picture: with a height of 120,
    // a point 50 above the lower edge lands at y = 70.
    const double cx = slotX - left, cy = h - (search_layout::kThumbInPanelY - bottom);
    roundedRect(cr, {cx - 46, cy - 37, 92, 74}, 10);
    setColor(cr, hex(0xf1e3c6));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x3b220e));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // Dark plates under the clock, score and hint count the game writes on the panel.
  for (eng::Vec2 label :
       {search_layout::kClockLabel, search_layout::kScoreLabel, search_layout::kHintLabel}) {
    const double cx = label.x - left, cy = h - (label.y - bottom);
    roundedRect(cr, {cx - 52, cy - 16, 104, 32}, 8);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
  }
}

void paintRoundButton(Canvas& canvas, const PackContext& pack, Icon icon) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // The 2-pixel margin leaves room for the outer half of the 3-pixel outline.
  const double r = std::min(w, h) / 2 - 2;
  // Home, Pause and Sound share the blue; only Hint and Mute stand apart.
  const Rgb body = icon == Icon::Hint ? hex(0xe0a020) : icon == Icon::Mute ? hex(0x888888) : hex(0x2f7fbf);
  // The light starts a third of the radius up and to the left of the centre, which makes the
  // button look domed.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2 - r / 3, h / 2 - r / 3, 2, w / 2, h / 2, r);
  const Rgb light = shade(body, 1.4);
  cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(g, 1, body.r, body.g, body.b);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, shade(body, 0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  const Box inner{w * 0.2, h * 0.2, w * 0.6, h * 0.6};
  switch (icon) {
    case Icon::Home:
      drawEmoji(cr, pack.glyphs, U'🏠', inner);
      break;
    case Icon::Pause:
      pauseBars(cr, w / 2, h / 2, w * 0.6);
      break;
    case Icon::Hint:
      drawEmoji(cr, pack.glyphs, U'🔍', inner);
      break;
    case Icon::Sound:
      drawEmoji(cr, pack.glyphs, U'🔊', inner);
      break;
    case Icon::Mute:
      drawEmoji(cr, pack.glyphs, U'🔇', inner);
      break;
  }
}

void paintWordButton(Canvas& canvas, const PackContext& pack, const std::string& word, std::uint32_t color) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // Corner radius and lettering both follow the height: 60 pixels gives a radius of 18 and
  // 30-pixel words, which drawText shrinks if they are wider than w - 16.
  plate(cr, {1, 1, w - 2, h - 2}, h * 0.3, hex(color), 3);
  drawText(cr, pack.glyphs, word, static_cast<int>(h * 0.5), {1, 1, 1}, w / 2, h / 2, w - 16);
}

void paintDimmer(Canvas& canvas) {
  // Alpha 0.6 over the whole canvas lets a picture underneath show through at two fifths of its
  // strength.
  cairo_set_source_rgba(canvas.cr(), 0.02, 0.02, 0.05, 0.6);
  cairo_paint(canvas.cr());
}

void paintPopupFrame(Canvas& canvas, const PackContext& pack, const std::string& title,
                     const std::string& line) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  plate(cr, {2, 2, w - 4, h - 4}, 24, kFrameWood, 4);
  roundedRect(cr, {18, 18, w - 36, h - 36}, 16);
  setColor(cr, kPaper);
  cairo_fill(cr);
  // A title ribbon across the top.
  plate(cr, {w * 0.18, 26, w * 0.64, 64}, 14, hex(0x9c2f2f), 3);
  drawText(cr, pack.glyphs, title, 38, {1, 1, 1}, w / 2, 58, w * 0.6);
  // An empty line is skipped, which lets paintInventory reuse the frame and put its own sentence
  // lower down.
  if (!line.empty()) drawText(cr, pack.glyphs, line, 24, kInk, w / 2, h * 0.4, w - 60, false);
}

void paintInventory(Canvas& canvas, const PackContext& pack, int caseNumber) {
  // The frame has to come first, because its opaque paper would cover the boxes.
  paintPopupFrame(canvas, pack, "Evidence", "");
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // The pop-up is centred on the screen; the ticks are placed in design points.
  const double left = search_layout::kPopupCentre.x - w / 2;
  const double bottom = search_layout::kPopupCentre.y - h / 2;
  for (int i = 0; i < 3; ++i) {
    const eng::Vec2 tick = search_layout::kTicks[static_cast<std::size_t>(i)];
    const double cx = tick.x - left, cy = h - (tick.y - bottom);
    roundedRect(cr, {cx - 70, cy - 60, 140, 120}, 12);
    setColor(cr, hex(0xffffff), 0.8);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8b5a2b));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The three boxes ask for items 2, 3 and 4 of the case.
    const StageItems& items = stageItemsFor(caseNumber, i + 2);
    // Only the first clue is shown, and a stage without clues leaves its box blank.
    if (!items.clue.empty()) drawEmoji(cr, pack.glyphs, items.clue[0], {cx - 45, cy - 45, 90, 90});
  }
  drawText(cr, pack.glyphs, "Three clues for the case", 24, kInk, w / 2, h * 0.65, w - 60, false);
}

void paintTick(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // The radius comes from the width alone, so the disc fits only if the canvas is at least as high
  // as it is wide.
  cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
  setColor(cr, hex(0x2e9e44));
  cairo_fill_preserve(cr);
  setColor(cr, {1, 1, 1});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Round caps and joins soften the ends and the elbow. The three points must stay one path, or
  // the elbow would have no join.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, w * 0.12);
  cairo_move_to(cr, w * 0.27, h * 0.52);
  cairo_line_to(cr, w * 0.44, h * 0.69);
  cairo_line_to(cr, w * 0.74, h * 0.33);
  cairo_stroke(cr);
}

void paintBanner(Canvas& canvas, const PackContext& pack, const std::string& words) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  plate(cr, {2, 2, w - 4, h - 4}, h * 0.3, hex(0x2e6b3f), 4);
  // Lettering starts at 42 percent of the height, so 42 pixels on a banner 100 high, and shrinks
  // to leave 15 pixels free on each side.
  drawText(cr, pack.glyphs, words, static_cast<int>(h * 0.42), hex(0xfff3c4), w / 2, h / 2, w - 30);
}

}  // namespace pack
