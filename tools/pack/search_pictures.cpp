#include "search_pictures.h"

#include <algorithm>
#include <cmath>

#include "scene_kinds.h"
#include "search/search_layout.h"
#include "stage_items.h"

namespace pack {

namespace {

constexpr double kWindowWidth = 1024;
// The panel picture is 87 units tall; its buttons stand up to about 118.
constexpr double kAbovePanel = 90, kAboveButtons = 120;

SceneStyle styleOf(const SearchSceneData& stage) {
  // One palette per stage, so two stages of the same kind of place still look like different places.
  static const Rgb kWalls[] = {hex(0xc9b28f), hex(0x9fb8a8), hex(0xc7a4a0), hex(0xa9b7cc), hex(0xd8cfa8)};
  static const Rgb kFloors[] = {hex(0x8d6748), hex(0x6f8f4f), hex(0x7c6a5c), hex(0x5f7f3f), hex(0x9a7b55)};
  static const Rgb kAccents[] = {hex(0x7b3f4e), hex(0x3f6b7b), hex(0x6b7b3f), hex(0x4e3f7b), hex(0x7b5a3f)};
  const int i = (stage.caseNumber * 3 + stage.stage) % 5;
  return {kWalls[i], kFloors[(i + stage.stage) % 5], kAccents[(i + 2 * stage.caseNumber) % 5],
          static_cast<std::uint64_t>(stage.caseNumber * 100 + stage.stage)};
}

bool overlaps(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Look-alikes spread over the whole picture on a jittered grid, each about the size of the stage's
// objects, keeping off the objects' own places (so a tap on an object never lands on clutter drawn
// over it) and off the parts of the picture that move.
void scatterClutter(cairo_t* cr, const PackContext& pack, const SearchSceneData& stage,
                    const std::vector<Box>& moving) {
  const StageItems& items = stageItemsFor(stage.caseNumber, stage.stage);
  const std::u32string& clutter = clutterFor(items.scene);
  const PictureSize objectSize = pack.sizeOf(stage.objects[0].image);
  const double size = std::max(40, std::min(objectSize.width, objectSize.height));
  Random random(0xC1u + static_cast<std::uint64_t>(stage.caseNumber * 10 + stage.stage));
  const double step = size * 1.25;
  const double bottom = pixelY(kAboveButtons);
  int next = random.below(static_cast<int>(clutter.size()));
  for (double y = size * 0.4; y < bottom - size * 0.4; y += step * 0.85) {
    for (double x = random.uniform(0, step * 0.5); x < kWindowWidth; x += step) {
      const double s = size * random.uniform(0.7, 1.0);
      const double cx = x + random.uniform(-step * 0.2, step * 0.2);
      const double cy = y + random.uniform(-step * 0.15, step * 0.15);
      if (random.below(6) == 0) continue;
      const Box where{cx - s / 2, cy - s / 2, s, s};
      bool clear = cy + s / 2 < bottom;
      for (const Box& m : moving) clear = clear && !overlaps(where, m);
      for (const SearchObject& object : stage.objects) {
        const double dx = object.position.x - cx, dy = pixelY(object.position.y) - cy;
        clear = clear && std::hypot(dx, dy) > size * 0.75;
      }
      if (!clear) continue;
      const char32_t item = clutter[static_cast<std::size_t>(next)];
      next = (next + 1 + random.below(3)) % static_cast<int>(clutter.size());
      cairo_save(cr);
      cairo_translate(cr, cx + 3, cy + s * 0.42);
      cairo_scale(cr, s * 0.45, s * 0.1);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
      cairo_fill(cr);
      drawEmoji(cr, pack.glyphs, item, where, random.uniform(-0.35, 0.35));
    }
  }
}

}  // namespace

Box visibleItemBox(eng::Vec2 position, int width, int height) {
  const double left = position.x - width / 2.0, top = pixelY(position.y) - height / 2.0;
  double lowest = kAbovePanel;
  for (eng::Vec2 button : {search_layout::kHomeButton, search_layout::kSoundButton,
                           search_layout::kPauseButton, search_layout::kHintButton}) {
    if (std::abs(button.x - position.x) < width / 2.0 + 32) lowest = kAboveButtons;
  }
  const double x0 = std::max(left, 0.0), x1 = std::min(left + width, kWindowWidth);
  const double y0 = std::max(top, 0.0), y1 = std::min(top + height, pixelY(lowest));
  return {x0 - left, y0 - top, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

void paintSearchFrame(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage, int frame) {
  cairo_t* cr = canvas.cr();
  const StageItems& items = stageItemsFor(stage.caseNumber, stage.stage);
  const std::vector<Box> moving = paintPlace(cr, items.scene, styleOf(stage), frame);
  scatterClutter(cr, pack, stage, moving);
  // The picture's lower edge sits behind the panel: darken it so the panel reads as in front.
  fillVertical(cr, {0, pixelY(kAboveButtons), kWindowWidth, kAboveButtons}, {0.15, 0.1, 0.05},
               {0.05, 0.03, 0.02});
}

void paintHiddenObject(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage, int k) {
  const StageItems& items = stageItemsFor(stage.caseNumber, stage.stage);
  const SearchObject& object = stage.objects[static_cast<std::size_t>(k)];
  Box b = visibleItemBox(object.position, canvas.width(), canvas.height());
  b = {b.x + 2, b.y + 2, b.w - 4, b.h - 4};
  drawEmoji(canvas.cr(), pack.glyphs, items.objects[static_cast<std::size_t>(k)], b);
}

void paintThumbnail(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage, int k) {
  const StageItems& items = stageItemsFor(stage.caseNumber, stage.stage);
  const double m = 5;
  drawEmoji(canvas.cr(), pack.glyphs, items.objects[static_cast<std::size_t>(k)],
            {m, m, canvas.width() - 2 * m, canvas.height() - 2 * m});
}

void paintClue(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage) {
  const StageItems& items = stageItemsFor(stage.caseNumber, stage.stage);
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.5, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.2, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  if (!items.clue.empty()) drawEmoji(cr, pack.glyphs, items.clue[0], {w * 0.15, h * 0.15, w * 0.7, h * 0.7});
}

// A chalk line round where the victim lay: head, arms and legs as one closed outline.
void paintChalkOutline(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  cairo_save(cr);
  cairo_scale(cr, w / 140.0, h / 90.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 34, 38);
  cairo_curve_to(cr, 40, 30, 52, 28, 60, 32);  // shoulder
  cairo_line_to(cr, 78, 12);                   // raised arm
  cairo_curve_to(cr, 82, 8, 88, 12, 84, 17);
  cairo_line_to(cr, 70, 36);
  cairo_line_to(cr, 96, 36);   // hip
  cairo_line_to(cr, 128, 22);  // leg
  cairo_curve_to(cr, 134, 20, 136, 28, 130, 30);
  cairo_line_to(cr, 104, 45);
  cairo_line_to(cr, 130, 62);  // other leg
  cairo_curve_to(cr, 136, 66, 132, 74, 126, 71);
  cairo_line_to(cr, 94, 56);
  cairo_line_to(cr, 70, 56);
  cairo_line_to(cr, 60, 80);  // lowered arm
  cairo_curve_to(cr, 56, 86, 49, 82, 52, 77);
  cairo_line_to(cr, 58, 58);
  cairo_curve_to(cr, 50, 62, 40, 58, 34, 52);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 22, 45, 12, 0, 2 * M_PI);  // head
  cairo_restore(cr);
  // The path keeps its shape; the chalk's width is set in picture pixels.
  cairo_set_source_rgba(cr, 0.97, 0.97, 0.94, 0.95);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

}  // namespace pack
