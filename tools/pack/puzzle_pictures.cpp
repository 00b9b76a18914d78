#include "puzzle_pictures.h"

#include <algorithm>
#include <cmath>

#include "draw.h"
#include "shell_pictures.h"

namespace pack {

namespace {

// Top-left pixel of a picture of the given size drawn centred on a design point.
struct Origin {
  int x, y;
};
Origin originOf(eng::Vec2 centre, int width, int height) {
  return {static_cast<int>(std::lround(centre.x - width / 2.0)),
          static_cast<int>(std::lround(pixelY(centre.y) - height / 2.0))};
}

Box frameBox(const PuzzleData& puzzle) {
  const Origin o = originOf(puzzle.outlinePosition, 420, 320);
  return {static_cast<double>(o.x), static_cast<double>(o.y), 420, 320};
}

// Copies the photo's pixels under a picture placed at `origin` wherever `keep(x, y)` holds.
template <typename Keep>
void cutFromPhoto(Canvas& canvas, const Canvas& photo, Origin origin, Keep keep) {
  cairo_surface_flush(canvas.surface());
  auto* out = cairo_image_surface_get_data(canvas.surface());
  const int outStride = cairo_image_surface_get_stride(canvas.surface());
  const auto* in = cairo_image_surface_get_data(photo.surface());
  const int inStride = cairo_image_surface_get_stride(photo.surface());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const int px = origin.x + x, py = origin.y + y;
      if (px < 0 || py < 0 || px >= photo.width() || py >= photo.height() || !keep(px, py)) continue;
      reinterpret_cast<std::uint32_t*>(out + y * outStride)[x] =
          reinterpret_cast<const std::uint32_t*>(in + py * inStride)[px];
    }
  }
  cairo_surface_mark_dirty(canvas.surface());
}

}  // namespace

Box puzzleArea(const PuzzleData& puzzle) {
  // The pieces' snap points spread over a part of the frame; half a piece round them is their area.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const PuzzlePiece& p : puzzle.pieces) {
    x0 = std::min(x0, static_cast<double>(p.snap.x));
    x1 = std::max(x1, static_cast<double>(p.snap.x));
    y0 = std::min(y0, pixelY(p.snap.y));
    y1 = std::max(y1, pixelY(p.snap.y));
  }
  const Box frame = frameBox(puzzle);
  const double left = std::max(frame.x, std::round(x0 - 75)),
               right = std::min(frame.x + frame.w, std::round(x1 + 75));
  const double top = std::max(frame.y, std::round(y0 - 75)),
               bottom = std::min(frame.y + frame.h, std::round(y1 + 75));
  return {left, top, right - left, bottom - top};
}

int pieceOwning(const PuzzleData& puzzle, int x, int y) {
  const Box area = puzzleArea(puzzle);
  if (x < area.x || y < area.y || x >= area.x + area.w || y >= area.y + area.h) return -1;
  int best = -1;
  double bestDistance = 1e18;
  for (std::size_t k = 0; k < puzzle.pieces.size(); ++k) {
    const double dx = x + 0.5 - puzzle.pieces[k].snap.x, dy = y + 0.5 - pixelY(puzzle.pieces[k].snap.y);
    const double d = dx * dx + dy * dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(k);
    }
  }
  return best;
}

Canvas paintPuzzlePhoto(const PackContext& pack) {
  Canvas photo(1024, 768);
  cairo_t* cr = photo.cr();
  const Box f = frameBox(puzzleDataFor(1));
  cairo_rectangle(cr, f.x, f.y, f.w, f.h);
  cairo_clip(cr);
  cairo_translate(cr, f.x, f.y);
  // A summer photograph of the house where it all began: sky, hills, the house, a tree, a car, a dog.
  fillVertical(cr, {0, 0, f.w, 180}, hex(0x4a90d9), hex(0xbfe3f5));
  cairo_arc(cr, 350, 50, 26, 0, 2 * M_PI);
  setColor(cr, hex(0xffe066));
  cairo_fill(cr);
  cairo_move_to(cr, 0, 170);
  cairo_curve_to(cr, 100, 110, 200, 150, 260, 140);
  cairo_curve_to(cr, 330, 120, 390, 150, 420, 140);
  cairo_line_to(cr, 420, 320);
  cairo_line_to(cr, 0, 320);
  cairo_close_path(cr);
  setColor(cr, hex(0x7cb342));
  cairo_fill(cr);
  fillVertical(cr, {0, 230, f.w, 90}, hex(0x689f38), hex(0x33691e));
  // House.
  plate(cr, {90, 120, 150, 110}, 2, hex(0xf5deb3), 3);
  cairo_move_to(cr, 78, 122);
  cairo_line_to(cr, 165, 60);
  cairo_line_to(cr, 252, 122);
  cairo_close_path(cr);
  setColor(cr, hex(0xc0392b));
  cairo_fill(cr);
  cairo_rectangle(cr, 150, 170, 32, 60);
  setColor(cr, hex(0x5d4037));
  cairo_fill(cr);
  for (double x : {106.0, 196.0}) {
    cairo_rectangle(cr, x, 145, 30, 28);
    setColor(cr, hex(0x90caf9));
    cairo_fill(cr);
  }
  // Road.
  cairo_move_to(cr, 166, 230);
  cairo_curve_to(cr, 180, 270, 260, 290, 300, 320);
  cairo_line_to(cr, 230, 320);
  cairo_curve_to(cr, 200, 290, 150, 270, 150, 230);
  cairo_close_path(cr);
  setColor(cr, hex(0xbcaaa4));
  cairo_fill(cr);
  // Tree and bushes.
  cairo_rectangle(cr, 318, 150, 16, 80);
  setColor(cr, hex(0x6d4c41));
  cairo_fill(cr);
  const double crowns[][3] = {{326, 130, 44}, {300, 150, 30}, {352, 152, 30}};
  for (const auto& c : crowns) {
    cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
    setColor(cr, hex(0x2e7d32));
    cairo_fill(cr);
  }
  drawEmoji(cr, pack.glyphs, U'🚗', {20, 220, 90, 70});
  drawEmoji(cr, pack.glyphs, U'🐕', {300, 240, 80, 64});
  drawEmoji(cr, pack.glyphs, U'🌻', {250, 190, 40, 40});
  drawEmoji(cr, pack.glyphs, U'🕊', {40, 20, 56, 48});
  // The photograph's white border and a date in the corner.
  cairo_rectangle(cr, 4, 4, f.w - 8, f.h - 8);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  drawText(cr, pack.glyphs, "12.06", 18, hex(0xff7043), f.w - 40, f.h - 22, 60, false);
  cairo_surface_flush(photo.surface());
  return photo;
}

void paintPuzzleBackground(Canvas& canvas, const PackContext& pack, const PuzzleData& puzzle) {
  paintDeskBackground(canvas, puzzle.caseNumber == 1   ? 0x7b5233
                              : puzzle.caseNumber == 3 ? 0x5f4b3a
                                                       : 0x6a4a4a);
  drawText(canvas.cr(), pack.glyphs, "Put the torn photo back together", 34, hex(0xfff3c4),
           canvas.width() / 2.0, 40, canvas.width() - 80.0);
}

void paintPuzzleFrame(Canvas& canvas, const Canvas& photo, const PuzzleData& puzzle) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  const Origin o = originOf(puzzle.outlinePosition, canvas.width(), canvas.height());
  fillVertical(cr, {0, 0, w, h}, hex(0x2b2420), hex(0x1c1713));
  // A faint print of the photo where the pieces go, so the puzzle can be solved by looking.
  Canvas ghost(canvas.width(), canvas.height());
  cutFromPhoto(ghost, photo, o, [&](int x, int y) { return pieceOwning(puzzle, x, y) >= 0; });
  cairo_set_source_surface(cr, ghost.surface(), 0, 0);
  cairo_paint_with_alpha(cr, 0.3);
  // The cut lines: a pixel whose right or lower neighbour belongs to another piece.
  cairo_surface_flush(canvas.surface());
  auto* data = cairo_image_surface_get_data(canvas.surface());
  const int stride = cairo_image_surface_get_stride(canvas.surface());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const int mine = pieceOwning(puzzle, o.x + x, o.y + y);
      const int right = pieceOwning(puzzle, o.x + x + 1, o.y + y);
      const int below = pieceOwning(puzzle, o.x + x, o.y + y + 1);
      const int left = pieceOwning(puzzle, o.x + x - 1, o.y + y);
      const int above = pieceOwning(puzzle, o.x + x, o.y + y - 1);
      if (mine != right || mine != below || mine != left || mine != above) {
        reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = 0xffe8d9b0u;
      }
    }
  }
  cairo_surface_mark_dirty(canvas.surface());
  cairo_rectangle(cr, 3, 3, w - 6, h - 6);
  setColor(cr, hex(0x8b5a2b));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

bool paintPuzzlePiece(Canvas& canvas, const Canvas& photo, const PuzzleData& puzzle, int k) {
  const Origin o = originOf(puzzle.pieces[static_cast<std::size_t>(k)].snap, canvas.width(), canvas.height());
  cutFromPhoto(canvas, photo, o, [&](int x, int y) { return pieceOwning(puzzle, x, y) == k; });
  // Every pixel the piece owns must lie inside its picture.
  const Box area = puzzleArea(puzzle);
  for (int y = static_cast<int>(area.y); y < area.y + area.h; ++y) {
    for (int x = static_cast<int>(area.x); x < area.x + area.w; ++x) {
      if (pieceOwning(puzzle, x, y) != k) continue;
      if (x < o.x || y < o.y || x >= o.x + canvas.width() || y >= o.y + canvas.height()) return false;
    }
  }
  return true;
}

void paintSolvedPicture(Canvas& canvas, const Canvas& photo, const PuzzleData& puzzle) {
  // The solved picture is drawn at its own point, below the frame's centre; it is tall enough that
  // its upper part covers the frame, and the photo is cut into it there.
  const Origin o = originOf(puzzle.solvedPosition, canvas.width(), canvas.height());
  const Box f = frameBox(puzzle);
  cutFromPhoto(canvas, photo, o,
               [&](int x, int y) { return x >= f.x && y >= f.y && x < f.x + f.w && y < f.y + f.h; });
}

}  // namespace pack
