// Rooms: a wall with its furniture above a floor, lit by a lamp or a window, with a clock on the wall.
#include <cmath>

#include "scene_kinds.h"

namespace pack {

namespace {

// Builds each room back to front on one cairo context: wall and floor first, furniture and windows
// over them, clocks and lamp glow near the end. The order of calls is therefore the depth order,
// and a later shape covers an earlier one. The helpers take boxes in picture pixels, and colours
// come partly from the stage's style and partly from fixed values. Nothing is kept between calls:
// what moves is worked out from the frame number. The returned boxes are written out by hand, so
// moving a clock, lamp or window means changing its box too.
constexpr double kWidth = 1024, kHeight = 768, kFloorTop = 470;

// Both kinds of floor gather their lines into one path, which the single stroke after the branch
// draws with the colour and width set before it.
void wallAndFloor(cairo_t* cr, const SceneStyle& s, bool planks) {
  fillVertical(cr, {0, 0, kWidth, kFloorTop}, shade(s.wall, 1.1), shade(s.wall, 0.85));
  // Wallpaper stripes, faint, so the wall is not a flat colour.
  for (double x = 0; x < kWidth; x += 48) {
    cairo_rectangle(cr, x, 0, 20, kFloorTop);
    setColor(cr, shade(s.wall, 1.2), 0.18);
    cairo_fill(cr);
  }
  fillVertical(cr, {0, kFloorTop, kWidth, kHeight - kFloorTop}, shade(s.floor, 1.1), shade(s.floor, 0.7));
  setColor(cr, shade(s.floor, 0.6), 0.6);
  cairo_set_line_width(cr, 2);
  if (planks) {
    // The gap grows with the distance from the wall, so the boards seem to come towards the
    // viewer: lines fall at 500, 537.6 and about 579.7.
    for (double y = kFloorTop + 30; y < kHeight; y += 34 + (y - kFloorTop) * 0.12) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, kWidth, y);
    }
  } else {
    for (double x = -400; x < kWidth + 400; x += 70) {
      cairo_move_to(cr, x, kFloorTop);
      // At the bottom edge each joint is 2.2 times as far from the middle as at the wall, so the
      // joints fan out: one that starts at x = 300 ends at 512 - 212 × 2.2 = 45.6.
      cairo_line_to(cr, kWidth / 2 + (x - kWidth / 2) * 2.2, kHeight);
    }
    for (double y = kFloorTop + 40; y < kHeight; y += 40 + (y - kFloorTop) * 0.15) {
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, kWidth, y);
    }
  }
  cairo_stroke(cr);
  // The skirting board.
  fillVertical(cr, {0, kFloorTop - 14, kWidth, 16}, shade(s.accent, 1.1), shade(s.accent, 0.7));
}

// The box is the tabletop alone; the legs reach 120 below it. The 34 is the left leg's inset of 20
// plus a leg's width of 14, which keeps both sides even.
void table(cairo_t* cr, Box top, Rgb wood) {
  cairo_rectangle(cr, top.x + 20, top.y + top.h, 14, 120);
  cairo_rectangle(cr, top.x + top.w - 34, top.y + top.h, 14, 120);
  setColor(cr, shade(wood, 0.6));
  cairo_fill(cr);
  plate(cr, top, 6, wood, 2);
}

void cupboard(cairo_t* cr, Box b, Rgb wood, int doors) {
  plate(cr, b, 4, wood, 3);
  const double w = b.w / doors;
  for (int d = 0; d < doors; ++d) {
    const Box door{b.x + d * w + 8, b.y + 10, w - 16, b.h - 20};
    setColor(cr, shade(wood, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, door.x, door.y, door.w, door.h);
    cairo_stroke(cr);
    // Even doors have their knob on the right and odd ones on the left, so a pair opens from the
    // middle: a two-door box at x = 40, 260 wide, has knobs at 152 and 188.
    cairo_arc(cr, d % 2 ? door.x + 10 : door.x + door.w - 10, door.cy(), 4, 0, 2 * M_PI);
    setColor(cr, hex(0xd4af37));
    cairo_fill(cr);
  }
}

void rug(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb color) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restoring here keeps the oval path but drops the scale. With the scale still on, the outline
  // would be stretched by rx and ry instead of being 6 wide all round.
  cairo_restore(cr);
  setColor(cr, color);
  cairo_fill_preserve(cr);
  setColor(cr, shade(color, 0.7));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

}  // namespace

std::vector<Box> paintLivingRoom(cairo_t* cr, const SceneStyle& s, int frame) {
  wallAndFloor(cr, s, true);
  rug(cr, 512, 610, 380, 90, shade(s.accent, 1.2));
  windowPane(cr, {620, 60, 220, 190}, hex(0xf5f5f0), frame, s.seed);
  // Curtains.
  for (double x : {590.0, 840.0}) {
    fillVertical(cr, {x, 40, 50, 260}, shade(s.accent, 1.1), shade(s.accent, 0.7));
  }
  // Picture frame, bookcase, sofa.
  plate(cr, {120, 80, 170, 120}, 2, hex(0x8b5a2b), 8);
  fillVertical(cr, {134, 94, 142, 92}, hex(0x88aacc), hex(0x557744));
  cupboard(cr, {40, 250, 260, 230}, hex(0x7a4b2a), 2);
  for (double y : {150.0, 250.0, 350.0}) shelf(cr, {880, y, 140, 14}, hex(0x8b5a2b));
  plate(cr, {360, 330, 300, 140}, 30, shade(s.accent, 0.9), 4);
  plate(cr, {340, 300, 340, 70}, 30, shade(s.accent, 1.05), 4);
  table(cr, {420, 500, 200, 24}, hex(0x9c6b3c));
  // A standing lamp by the sofa.
  setColor(cr, hex(0x333333));
  cairo_rectangle(cr, 728, 170, 6, 300);
  cairo_fill(cr);
  cairo_move_to(cr, 700, 170);
  cairo_line_to(cr, 762, 170);
  cairo_line_to(cr, 748, 120);
  cairo_line_to(cr, 714, 120);
  cairo_close_path(cr);
  setColor(cr, hex(0xf2d49b));
  cairo_fill(cr);
  lampGlow(cr, 731, 180, 110, frame);
  wallClock(cr, 460, 110, 44, frame);
  // The clock's box is its radius plus 10 on every side, so it starts at 460 - 44 - 10 = 406. The
  // last box is the window's own, because its clouds drift.
  return {{406, 56, 108, 108}, {660, 90, 140, 140}, {620, 60, 220, 190}};
}

std::vector<Box> paintOffice(cairo_t* cr, const SceneStyle& s, int frame) {
  wallAndFloor(cr, s, false);
  // Blinds over a wide window.
  windowPane(cr, {360, 50, 300, 200}, hex(0xdddddd), frame, s.seed);
  // The slats run from 56 to 184 and leave the lower part of the window open. Clouds still show
  // there and between the slats, so the whole window counts as moving.
  for (double y = 56; y < 200; y += 16) {
    cairo_rectangle(cr, 360, y, 300, 6);
    cairo_set_source_rgba(cr, 0.95, 0.95, 0.92, 0.85);
    cairo_fill(cr);
  }
  // Filing cabinets, bookcase, a desk.
  for (int c = 0; c < 2; ++c) {
    // The 110.0 makes the sum a double; a plain int variable inside the braces would be a
    // narrowing error.
    plate(cr, {40 + c * 110.0, 250, 100, 220}, 3, hex(0x8a9299), 3);
    for (int d = 0; d < 3; ++d) {
      cairo_rectangle(cr, 75 + c * 110.0, 280 + d * 70.0, 30, 8);
      setColor(cr, hex(0x444444));
      cairo_fill(cr);
    }
  }
  plate(cr, {760, 60, 230, 410}, 3, hex(0x6b4423), 4);
  for (double y = 150; y < 470; y += 90) shelf(cr, {770, y, 210, 10}, hex(0x5a3a1e));
  plate(cr, {300, 430, 440, 30}, 4, hex(0x7b4a25), 3);
  plate(cr, {320, 460, 140, 150}, 3, hex(0x6a3f20), 3);
  plate(cr, {580, 460, 140, 150}, 3, hex(0x6a3f20), 3);
  // A desk lamp.
  setColor(cr, hex(0x225533));
  cairo_move_to(cr, 640, 330);
  cairo_line_to(cr, 700, 330);
  cairo_line_to(cr, 686, 300);
  cairo_line_to(cr, 654, 300);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_rectangle(cr, 667, 330, 6, 100);
  cairo_fill(cr);
  lampGlow(cr, 670, 345, 120, frame);
  wallClock(cr, 230, 110, 40, frame);
  return {{180, 60, 100, 100}, {560, 235, 220, 220}, {360, 50, 300, 200}};
}

std::vector<Box> paintKitchen(cairo_t* cr, const SceneStyle& s, int frame) {
  wallAndFloor(cr, s, false);
  // Tiles behind the counter.
  for (double y = 230; y < 380; y += 30) {
    for (double x = 0; x < kWidth; x += 30) {
      cairo_rectangle(cr, x + 1, y + 1, 28, 28);
      setColor(cr, shade(s.wall, 1.3), 0.5);
      cairo_fill(cr);
    }
  }
  for (int c = 0; c < 4; ++c) cupboard(cr, {40 + c * 170.0, 40, 160, 170}, s.accent, 2);
  plate(cr, {20, 380, 760, 28}, 3, hex(0xc9c2b6), 2);
  for (int c = 0; c < 4; ++c) cupboard(cr, {30 + c * 185.0, 408, 180, 180}, shade(s.accent, 0.9), 2);
  // Fridge.
  plate(cr, {820, 60, 180, 460}, 14, hex(0xe8ecef), 3);
  setColor(cr, hex(0xb0b6ba));
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, 820, 230);
  cairo_line_to(cr, 1000, 230);
  cairo_stroke(cr);
  cairo_rectangle(cr, 840, 130, 10, 70);
  cairo_rectangle(cr, 840, 260, 10, 90);
  cairo_fill(cr);
  // Steam from a pot, rising a little further each frame.
  plate(cr, {470, 330, 120, 50}, 8, hex(0x555555), 2);
  for (int puff = 0; puff < 4; ++puff) {
    // The remainder sends a puff that has climbed 100 back to the pot: puff 3 is at 235 in frame
    // 0, 217 in frame 2 and 308 in frame 3.
    const double y = 310 - ((puff * 25 + frame * 9) % 100);
    cairo_arc(cr, 530 + std::sin(puff + frame) * 12, y, 14 + puff * 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35 - 0.06 * puff);
    cairo_fill(cr);
  }
  wallClock(cr, 760, 290, 34, frame);
  return {{720, 250, 80, 80}, {470, 200, 120, 180}};
}

// Draws its own tiled wall and plain floor instead of calling wallAndFloor, and takes only the
// wall colour from the style.
std::vector<Box> paintLaboratory(cairo_t* cr, const SceneStyle& s, int frame) {
  fillVertical(cr, {0, 0, kWidth, kFloorTop}, shade(s.wall, 1.15), shade(s.wall, 0.9));
  for (double y = 0; y < kFloorTop; y += 40) {
    for (double x = 0; x < kWidth; x += 60) {
      cairo_rectangle(cr, x, y, 60, 40);
      setColor(cr, shade(s.wall, 0.8), 0.35);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  fillVertical(cr, {0, kFloorTop, kWidth, kHeight - kFloorTop}, hex(0xd9dde0), hex(0x9ea4a8));
  // Benches and cabinets.
  plate(cr, {0, 380, kWidth, 26}, 2, hex(0x2f3b45), 2);
  for (int c = 0; c < 5; ++c) cupboard(cr, {10 + c * 200.0, 406, 190, 170}, hex(0xdfe6ea), 2);
  for (double y : {90.0, 200.0}) shelf(cr, {40, y, 420, 12}, hex(0xb8c4cc));
  // A machine with a row of lamps; one lamp lights per frame.
  plate(cr, {600, 110, 320, 260}, 10, hex(0x50606c), 4);
  plate(cr, {630, 140, 170, 110}, 6, hex(0x0c2a1a), 3);
  setColor(cr, hex(0x39ff88), 0.9);
  cairo_set_line_width(cr, 2);
  for (double x = 636; x < 795; x += 4) {
    // A phase step of 1.3 shifts the wave 11.7 pixels left per frame. It stays between 171 and
    // 219, inside the screen.
    const double y = 195 + std::sin(x / 9 + frame * 1.3) * 24;
    if (x == 636) cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y);
  }
  cairo_stroke(cr);
  for (int l = 0; l < 5; ++l) {
    cairo_arc(cr, 650 + l * 36, 300, 10, 0, 2 * M_PI);
    const bool lit = l == frame % 5;
    setColor(cr, lit ? hex(0xff5544) : hex(0x662222));
    cairo_fill(cr);
  }
  // Uses the same frame % 5 and spacing as the lamps, so the glow sits on the lit one: frame 2
  // gives x = 722.
  lampGlow(cr, 650 + (frame % 5) * 36, 300, 40, frame);
  (void)s;
  return {{600, 110, 320, 260}};
}

}  // namespace pack
