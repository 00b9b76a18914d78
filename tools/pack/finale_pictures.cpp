/*
 * Paints the closing scenes of a case with cairo, layer over layer, so the order of calls decides
 * what covers what. Most measures are fractions of the canvas size, with fixed pixel margins and
 * line widths. suspectFace is the link between pictures: the suspect cards and the criminal both
 * ask it, and the criminal passes the guilty number from the finale data, so the same face turns
 * up again. heightChart and torso are shared backdrops and bodies.
 */
#include "finale_pictures.h"

#include <cmath>

#include "draw.h"
#include "finale/finale_data.h"
#include "scene_kinds.h"

namespace pack {

namespace {

// Height lines behind a person, as on a police photo.
void heightChart(cairo_t* cr, Box b) {
  fillVertical(cr, b, hex(0xe9e6df), hex(0xc9c5bc));
  // Lines sit at 10, 30, 50, 70 and so on below the top. Those whose distance leaves 10 after
  // division by 60, such as 10 and 70, run the full width, and the two between them are short
  // marks.
  for (double y = b.y + 10; y < b.y + b.h; y += 20) {
    cairo_move_to(cr, b.x, y);
    cairo_line_to(cr, b.x + (static_cast<int>(y - b.y) % 60 == 10 ? b.w : b.w * 0.15), y);
  }
  cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void torso(cairo_t* cr, Box b, Rgb cloth, bool striped) {
  cairo_move_to(cr, b.x, b.y + b.h);
  cairo_curve_to(cr, b.x, b.y + b.h * 0.2, b.x + b.w * 0.2, b.y, b.cx(), b.y);
  cairo_curve_to(cr, b.x + b.w * 0.8, b.y, b.x + b.w, b.y + b.h * 0.2, b.x + b.w, b.y + b.h);
  cairo_close_path(cr);
  setColor(cr, cloth);
  cairo_fill_preserve(cr);
  if (striped) {
    cairo_save(cr);
    // The clip takes over the outline kept by the fill, so the stripes stop at the shoulders. Each
    // is 11 high in steps of 22, leaving equal bands of cloth, and the restore lifts the clip
    // again.
    cairo_clip(cr);
    for (double y = b.y; y < b.y + b.h; y += 22) {
      cairo_rectangle(cr, b.x, y, b.w, 11);
      setColor(cr, hex(0x222222));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  } else {
    // The fill kept the outline, so it must be dropped here or the next shape would be added to
    // it.
    cairo_new_path(cr);
  }
}

}  // namespace

char32_t suspectFace(int caseNumber, int suspect) {
  static const char32_t kFaces[5][2] = {
      {U'🧔', U'👩'}, {U'👨', U'👵'}, {U'👱', U'👴'}, {U'🧕', U'👲'}, {U'🤵', U'🧓'}};
  // Case numbers outside 1 to 5 are pulled to the nearest end: 0 uses the first row and 7 the
  // fifth.
  const int c = std::max(1, std::min(5, caseNumber)) - 1;
  // Only suspect 2 gets the second face; every other number gets the first.
  return kFaces[c][suspect == 2 ? 1 : 0];
}

void paintLineUpWall(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  heightChart(cr, {0, 0, w, h});
  fillVertical(cr, {0, h * 0.8, w, h * 0.2}, hex(0x5d5d66), hex(0x35353c));
}

void paintArrestPopup(Canvas& canvas, const PackContext& pack, int caseNumber) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  plate(cr, {2, 2, w - 4, h - 4}, 24, hex(0x2b3a4a), 4);
  roundedRect(cr, {18, 18, w - 36, h - 36}, 16);
  setColor(cr, hex(0xe6e1d6));
  cairo_fill(cr);
  plate(cr, {w * 0.2, 24, w * 0.6, 60}, 14, hex(0x9c2f2f), 3);
  drawText(cr, pack.glyphs, "Who is guilty?", 34, {1, 1, 1}, w / 2, 54, w * 0.55);
  drawText(cr, pack.glyphs, "Case " + std::to_string(caseNumber) + ": tap the one to arrest", 22,
           hex(0x3a2a1a), w / 2, h - 40, w - 60, false);
}

void paintSuspect(Canvas& canvas, const PackContext& pack, int caseNumber, int suspect) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  plate(cr, {0, 0, w, h}, 10, hex(0x4a4a52), 4);
  // The clip holds the chart and the body inside the rounded frame. It is needed because the
  // torso's box ends at 1.02 of the height, below the picture.
  cairo_save(cr);
  roundedRect(cr, {8, 8, w - 16, h - 16}, 6);
  cairo_clip(cr);
  heightChart(cr, {8, 8, w - 16, h - 16});
  static const Rgb kCoats[] = {hex(0x37474f), hex(0x6d4c41), hex(0x1b5e20), hex(0x4a148c), hex(0x8d6e63),
                               hex(0x0d47a1), hex(0x827717), hex(0x880e4f), hex(0x263238), hex(0xbf360c)};
  // Two steps per case and one per suspect give cases 1 to 5 ten different coats: case 1 uses
  // indexes 3 and 4, and case 5 wraps round to 1 and 2.
  torso(cr, {w * 0.12, h * 0.6, w * 0.76, h * 0.42}, kCoats[(caseNumber * 2 + suspect) % 10], false);
  drawEmoji(cr, pack.glyphs, suspectFace(caseNumber, suspect), {w * 0.18, h * 0.12, w * 0.64, h * 0.56});
  cairo_restore(cr);
  // The name board comes after the restore, so the photo's clip does not cut it and it lies over
  // the body.
  plate(cr, {w * 0.2, h - 46, w * 0.6, 34}, 6, hex(0x222222), 2);
  drawText(cr, pack.glyphs, "Suspect " + std::to_string(suspect), 18, {1, 1, 1}, w / 2, h - 29, w * 0.55,
           false);
}

void paintCriminal(Canvas& canvas, const PackContext& pack, int caseNumber) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const int guilty = finaleDataFor(caseNumber).guiltySuspect;
  // The body goes first because the head's box reaches down to 0.49 of the height, past the top of
  // the torso at 0.45, and so covers the neck.
  torso(cr, {w * 0.1, h * 0.45, w * 0.8, h * 0.55}, hex(0xf2f2f2), true);
  drawEmoji(cr, pack.glyphs, suspectFace(caseNumber, guilty), {w * 0.18, h * 0.04, w * 0.64, h * 0.45});
  // The number board held in front.
  plate(cr, {w * 0.2, h * 0.68, w * 0.6, h * 0.16}, 4, hex(0x1f1f1f), 2);
  // The board number follows from the case alone: case 1 shows 1037 and case 3 shows 1111.
  drawText(cr, pack.glyphs, "No. " + std::to_string(1000 + caseNumber * 37), 22, {1, 1, 1}, w / 2, h * 0.76,
           w * 0.55, false);
}

void paintJailBackground(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  fillVertical(cr, {0, 0, w, h}, hex(0x6e6a63), hex(0x3e3b37));
  for (double y = 0; y < h * 0.82; y += 34) {
    // Every second row starts 40 pixels further left, half of the 80-pixel step, so the joints are
    // staggered. Bricks of 76 by 30 in steps of 80 by 34 leave gaps of 4.
    const double offset = static_cast<int>(y / 34) % 2 ? 40 : 0;
    for (double x = -offset; x < w; x += 80) {
      roundedRect(cr, {x + 2, y + 2, 76, 30}, 3);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
      cairo_fill(cr);
    }
  }
  fillVertical(cr, {0, h * 0.82, w, h * 0.18}, hex(0x44413c), hex(0x24221f));
  // Angles grow towards positive y, which is down, so 0 to pi gives the lower half of the disc,
  // hanging from y = 40.
  cairo_arc(cr, w / 2, 40, 30, 0, M_PI);
  cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.6);
  cairo_fill(cr);
}

void paintJailBars(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // Seven equal steps make eight bars, the last 18 pixels from the right edge: a width of 386 puts
  // them at 18, 68 and on to 368. The limit of w - 10 leaves slack for rounding in the sum.
  for (double x = 18; x < w - 10; x += (w - 36) / 7) {
    // The gradient is placed in canvas coordinates, so each bar needs its own, running across its
    // 16 pixels.
    cairo_pattern_t* g = cairo_pattern_create_linear(x - 8, 0, x + 8, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.27, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.75, 0.78, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.22, 0.25);
    cairo_rectangle(cr, x - 8, 0, 16, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // The cross-bars come last so that they pass in front of the uprights.
  for (double y : {12.0, h * 0.5, h - 28}) plate(cr, {0, y, w, 18}, 3, hex(0x4b5055), 2);
}

void paintStamp(Canvas& canvas, const PackContext& pack, const std::string& words, std::uint32_t color) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // Moving the origin to the centre and back makes the tilt turn about the middle, with the right
  // end raised. The transform is not restored, so the frames, words and specks all share it, and
  // so would anything drawn on this canvas later.
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, -0.08);
  cairo_translate(cr, -w / 2, -h / 2);
  roundedRect(cr, {10, 10, w - 20, h - 20}, 10);
  setColor(cr, hex(color), 0.9);
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  roundedRect(cr, {20, 20, w - 40, h - 40}, 6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  drawText(cr, pack.glyphs, words, static_cast<int>(h * 0.5), hex(color), w / 2, h / 2, w - 44, false);
  // Worn ink: a few specks knocked out of the stamp.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  // The seed comes from the length of the words and the colour, not from the clock, so a rebuild
  // repeats the same wear.
  Random random(words.size() * 31 + color);
  for (int s = 0; s < 70; ++s) {
    cairo_arc(cr, random.uniform(0, w), random.uniform(0, h), random.uniform(0.6, 2.2), 0, 2 * M_PI);
    // Under this operator only the alpha counts: 0.8 removes four fifths of the ink beneath a
    // speck, and the black itself is not painted.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_fill(cr);
  }
  // Back to normal painting; otherwise later drawing would keep erasing.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void paintLabBackground(Canvas& canvas) {
  paintLaboratory(canvas.cr(), {hex(0xb9ccd6), hex(0x9ea4a8), hex(0x3f6b7b), 77}, 1);
}

void paintMicroscopeView(Canvas& canvas, const PackContext& pack) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  plate(cr, {0, 0, w, h}, 28, hex(0x37474f), 6);
  const double r = h * 0.4;
  cairo_arc(cr, w / 2, h / 2 + 10, r + 10, 0, 2 * M_PI);
  setColor(cr, hex(0x111111));
  cairo_fill(cr);
  // The inner circle's centre lies 10 pixels above that of the disc, so the brightest spot sits a
  // little high.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 10, w / 2, h / 2 + 10, r);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.95, 0.9);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.6, 0.55);
  cairo_arc(cr, w / 2, h / 2 + 10, r, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Magnified strands lying on the slide, so the view shows what is being analysed.
  cairo_save(cr);
  // The fill used up the circle, so it is laid again as a clip that trims strands running past the
  // edge of the view.
  cairo_arc(cr, w / 2, h / 2 + 10, r, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Each row holds the start as x and y fractions of the radius from the disc's centre, the fall
  // from start to end in the same unit, and the width in pixels. The first starts at -0.9 and, 1.9
  // further right, ends at 1.0 across and -0.1 down.
  const double strands[][4] = {{-0.9, -0.3, 0.2, 9}, {-0.8, 0.35, -0.25, 6}, {-0.95, 0.05, 0.45, 4}};
  for (const auto& s : strands) {
    const double x0 = w / 2 + s[0] * r, y0 = h / 2 + 10 + s[1] * r;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + r * 0.6, y0 - r * 0.5, x0 + r * 1.1, y0 + r * (0.4 + s[2]), x0 + r * 1.9,
                   y0 + s[2] * r);
    setColor(cr, hex(0x6d3b1f), 0.85);
    cairo_set_line_width(cr, s[3]);
    // The curve is kept so that a lighter core at 35 percent of the width runs along the same
    // line: 9 pixels gets a core of 3.15.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xb07a4a), 0.6);
    cairo_set_line_width(cr, s[3] * 0.35);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  // Cross-hairs of the eyepiece.
  cairo_set_source_rgba(cr, 0, 0.2, 0.1, 0.4);
  cairo_set_line_width(cr, 1.5);
  cairo_move_to(cr, w / 2 - r, h / 2 + 10);
  cairo_line_to(cr, w / 2 + r, h / 2 + 10);
  cairo_move_to(cr, w / 2, h / 2 + 10 - r);
  cairo_line_to(cr, w / 2, h / 2 + 10 + r);
  cairo_stroke(cr);
  drawText(cr, pack.glyphs, "Hair analysis", 28, hex(0xe0f2f1), w / 2, 34, w * 0.6);
}

void paintScanLine(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  // Alpha climbs from 0 at the top to 1 in the middle and falls back to 0, so the line has no hard
  // edge over whatever lies below it.
  cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 1, 0.5, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 0.6, 1, 0.7, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 1, 0.5, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void paintHair(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int strand = 0; strand < 3; ++strand) {
    // The offsets are -6, 0 and 6, so strand 1 is the middle one, drawn darker and thicker.
    const double o = strand * 6 - 6;
    cairo_move_to(cr, 6, h * 0.7 + o);
    cairo_curve_to(cr, w * 0.3, h * 0.1 + o, w * 0.55, h * 0.95 + o, w - 6, h * 0.3 + o);
    setColor(cr, strand == 1 ? hex(0x6d3b1f) : hex(0x8b5a2b), 0.95);
    cairo_set_line_width(cr, strand == 1 ? 4 : 2.5);
    cairo_stroke(cr);
  }
}

void paintShirt(Canvas& canvas, int number) {
  static const Rgb kColors[] = {hex(0xe53935), hex(0x1e88e5), hex(0x43a047), hex(0xfdd835),
                                hex(0x8e24aa), hex(0xfb8c00), hex(0x00acc1)};
  // Shirt 1 takes the first colour and shirt 8 starts the round again. The added 7 keeps the index
  // from going negative for 0, which takes the last colour.
  const Rgb c = kColors[(number - 1 + 7) % 7];
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_save(cr);
  // The outline is given on a 170 by 130 grid and stretched to the canvas. Restoring before
  // painting leaves the path in place but returns to pixel units, so the gradient spans the canvas
  // and the 2.5-pixel edge is not stretched.
  cairo_scale(cr, w / 170.0, h / 130.0);
  cairo_move_to(cr, 62, 8);
  cairo_curve_to(cr, 72, 22, 98, 22, 108, 8);
  cairo_line_to(cr, 140, 20);
  cairo_line_to(cr, 164, 52);
  cairo_line_to(cr, 138, 66);
  cairo_line_to(cr, 130, 56);
  cairo_line_to(cr, 130, 124);
  cairo_line_to(cr, 40, 124);
  cairo_line_to(cr, 40, 56);
  cairo_line_to(cr, 32, 66);
  cairo_line_to(cr, 6, 52);
  cairo_line_to(cr, 30, 20);
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
  const Rgb light = shade(c, 1.3), dark = shade(c, 0.75);
  cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, shade(c, 0.5));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

}  // namespace pack
