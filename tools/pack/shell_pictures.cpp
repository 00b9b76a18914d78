#include "shell_pictures.h"

#include <cmath>
#include <string>

#include "draw.h"
#include "search_pictures.h"

namespace pack {

void paintMenuBackground(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // A town at night under a searchlight.
  fillVertical(cr, {0, 0, w, h}, hex(0x0d1b2a), hex(0x34495e));
  Random random(7);
  for (int s = 0; s < 80; ++s) {
    cairo_arc(cr, random.uniform(0, w), random.uniform(0, h * 0.5), random.uniform(0.5, 1.8), 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.9, random.uniform(0.3, 0.9));
    cairo_fill(cr);
  }
  cairo_move_to(cr, w * 0.15, h);
  cairo_line_to(cr, w * 0.55, 0);
  cairo_line_to(cr, w * 0.75, 0);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 0.8, 0.07);
  cairo_fill(cr);
  for (double x = 0; x < w; x += random.uniform(50, 90)) {
    const double top = h * random.uniform(0.55, 0.75);
    cairo_rectangle(cr, x, top, 70, h - top);
    setColor(cr, hex(0x111a24));
    cairo_fill(cr);
    for (double y = top + 12; y < h - 20; y += 26) {
      for (double wx = x + 10; wx < x + 60; wx += 20) {
        if (random.below(3) != 0) continue;
        cairo_rectangle(cr, wx, y, 10, 14);
        setColor(cr, hex(0xffd36b), 0.8);
        cairo_fill(cr);
      }
    }
  }
}

void paintTitle(Canvas& canvas, const PackContext& pack) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // The menu's Play button stands over the top of this picture, so the title keeps to its lower part.
  const Box plateBox{6, h * 0.42, w - 12, h * 0.56};
  plate(cr, plateBox, 30, hex(0x7a1f1f), 6);
  drawText(cr, pack.glyphs, "Five Cases", static_cast<int>(plateBox.h * 0.55), hex(0xffe08a), w / 2,
           plateBox.y + plateBox.h * 0.42, w - 60);
  drawText(cr, pack.glyphs, "a detective's hidden-object casebook", static_cast<int>(plateBox.h * 0.15),
           hex(0xf4ead5), w / 2, plateBox.y + plateBox.h * 0.82, w - 80, false);
}

void paintHandcuffs(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const double r = h * 0.32;
  cairo_set_line_width(cr, h * 0.09);
  for (double cx : {w * 0.25, w * 0.75}) {
    cairo_arc(cr, cx, h * 0.55, r, 0, 2 * M_PI);
    setColor(cr, hex(0xc0c6cc));
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x5c6066));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, h * 0.09);
  }
  for (int link = 0; link < 4; ++link) {
    cairo_save(cr);
    cairo_translate(cr, w * (0.38 + link * 0.08), h * 0.3);
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, h * 0.07, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, hex(0xa8aeb4));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
}

// Lettering with no plate behind it: the menu's handcuffs bob behind the investigation label.
void paintLabel(Canvas& canvas, const PackContext& pack, const std::string& words) {
  const double w = canvas.width(), h = canvas.height();
  drawText(canvas.cr(), pack.glyphs, words, static_cast<int>(h * 0.6), hex(0xf4ead5), w / 2, h / 2, w - 20);
}

// A red print of an open hand: palm and five fingers, smudged at the edges.
void paintHandPrint(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_save(cr);
  cairo_scale(cr, w / 120.0, h / 120.0);
  setColor(cr, hex(0x9e1b1b), 0.9);
  cairo_save(cr);
  cairo_translate(cr, 60, 78);
  cairo_scale(cr, 28, 30);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  const double fingers[][4] = {
      {30, 62, 10, -1.1}, {42, 38, 8, -0.3}, {58, 32, 8, 0}, {74, 36, 8, 0.25}, {86, 50, 7, 0.55}};
  for (const auto& f : fingers) {
    cairo_save(cr);
    cairo_translate(cr, f[0], f[1]);
    cairo_rotate(cr, f[3]);
    roundedRect(cr, {-f[2] / 2, -22, f[2], 34}, f[2] / 2);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  Random random(3);
  for (int d = 0; d < 12; ++d) {
    cairo_arc(cr, random.uniform(20, 100), random.uniform(20, 110), random.uniform(1, 3), 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void paintDeskBackground(Canvas& canvas, std::uint32_t color) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const Rgb wood = hex(color);
  fillVertical(cr, {0, 0, w, h}, shade(wood, 1.15), shade(wood, 0.7));
  Random random(color);
  for (double y = 0; y < h; y += random.uniform(10, 22)) {
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w / 3, y + random.uniform(-8, 8), 2 * w / 3, y + random.uniform(-8, 8), w, y);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.1);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_pattern_t* vignette = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, w * 0.7);
  cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(vignette, 1, 0, 0, 0, 0.45);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);
}

void paintTownMap(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  plate(cr, {0, 0, w, h}, 8, hex(0xeadcb8), 6);
  // Parks, a river, blocks and roads.
  Random random(11);
  for (int p = 0; p < 5; ++p) {
    roundedRect(cr,
                {random.uniform(20, w - 160), random.uniform(20, h - 120), random.uniform(80, 140),
                 random.uniform(60, 100)},
                20);
    setColor(cr, hex(0xa8cf8e));
    cairo_fill(cr);
  }
  cairo_move_to(cr, 0, h * 0.7);
  cairo_curve_to(cr, w * 0.3, h * 0.55, w * 0.5, h * 0.95, w, h * 0.75);
  setColor(cr, hex(0x7fb2d9));
  cairo_set_line_width(cr, 34);
  cairo_stroke(cr);
  setColor(cr, hex(0xffffff));
  cairo_set_line_width(cr, 12);
  for (double x = 70; x < w; x += 150) {
    cairo_move_to(cr, x + random.uniform(-20, 20), 0);
    cairo_line_to(cr, x + random.uniform(-20, 20), h);
  }
  for (double y = 60; y < h; y += 120) {
    cairo_move_to(cr, 0, y + random.uniform(-10, 10));
    cairo_line_to(cr, w, y + random.uniform(-10, 10));
  }
  cairo_stroke(cr);
  setColor(cr, hex(0xc9b48a));
  cairo_set_line_width(cr, 2);
  for (double x = 70; x < w; x += 150) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, h);
  }
  cairo_stroke(cr);
  // A compass rose in the corner.
  cairo_move_to(cr, w - 60, 30);
  cairo_line_to(cr, w - 50, 60);
  cairo_line_to(cr, w - 70, 60);
  cairo_close_path(cr);
  setColor(cr, hex(0xaa2222));
  cairo_fill(cr);
}

void paintMapPin(Canvas& canvas, const PackContext& pack, int number) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const double r = w * 0.36;
  const double cx = w / 2, cy = r + 4;
  cairo_move_to(cr, cx - r * 0.75, cy + r * 0.65);
  cairo_line_to(cr, cx, h - 3);
  cairo_line_to(cr, cx + r * 0.75, cy + r * 0.65);
  cairo_close_path(cr);
  setColor(cr, hex(0xb71c1c));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setColor(cr, hex(0xd32f2f));
  cairo_fill_preserve(cr);
  setColor(cr, hex(0x7f0000));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * M_PI);
  setColor(cr, {1, 1, 1});
  cairo_fill(cr);
  drawText(cr, pack.glyphs, std::to_string(number), static_cast<int>(r * 1.1), hex(0xb71c1c), cx, cy, r * 1.3,
           false);
}

void paintLock(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_arc(cr, w / 2, h * 0.42, w * 0.24, M_PI, 2 * M_PI);
  cairo_line_to(cr, w * 0.74, h * 0.5);
  cairo_move_to(cr, w * 0.26, h * 0.42);
  cairo_line_to(cr, w * 0.26, h * 0.5);
  setColor(cr, hex(0x9ea7ad));
  cairo_set_line_width(cr, w * 0.1);
  cairo_stroke(cr);
  plate(cr, {w * 0.15, h * 0.45, w * 0.7, h * 0.5}, 8, hex(0xd4a017), 3);
  cairo_arc(cr, w / 2, h * 0.64, w * 0.07, 0, 2 * M_PI);
  cairo_rectangle(cr, w / 2 - w * 0.03, h * 0.64, w * 0.06, h * 0.16);
  setColor(cr, hex(0x3b2a00));
  cairo_fill(cr);
}

void paintStageButton(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage) {
  Canvas full(1024, 768);
  paintSearchFrame(full, pack, stage, 1);
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  plate(cr, {0, 0, w, h}, 14, hex(0x6b4423), 4);
  const Box view{10, 10, w - 20, h - 20};
  cairo_save(cr);
  roundedRect(cr, view, 8);
  cairo_clip(cr);
  // The button is wider than the picture: show its upper part, where the scene is, not the panel.
  const double scale = view.w / 1024.0;
  cairo_translate(cr, view.x, view.y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, full.surface(), 0, -40);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_arc(cr, 36, 36, 22, 0, 2 * M_PI);
  setColor(cr, hex(0x7a1f1f));
  cairo_fill(cr);
  drawText(cr, pack.glyphs, std::to_string(stage.stage), 28, {1, 1, 1}, 36, 36, 40, false);
}

}  // namespace pack
