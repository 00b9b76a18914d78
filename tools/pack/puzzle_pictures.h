#pragma once
// The picture puzzles. One photograph is drawn once in design space; the solved picture, the frame's
// faint guide and every piece are cut from it at their own places on screen, so a piece put at its
// snap point shows exactly what the solved picture shows there. The pieces of a puzzle share out the
// part of the frame round their snap points, each taking the points nearest to its own.

#include <vector>

#include "canvas.h"
#include "draw.h"
#include "pack_context.h"
#include "puzzle/puzzle_data.h"

namespace pack {

// The photograph in design space (1024 × 768, top down), transparent outside the frame.
Canvas paintPuzzlePhoto(const PackContext& pack);

// The part of the frame a puzzle's pieces cover, in picture pixels (top down).
Box puzzleArea(const PuzzleData& puzzle);
// Which piece (0-based) owns the picture pixel (x, y) of the puzzle area, or -1 outside it.
int pieceOwning(const PuzzleData& puzzle, int x, int y);

void paintPuzzleBackground(Canvas& canvas, const PackContext& pack, const PuzzleData& puzzle);
void paintPuzzleFrame(Canvas& canvas, const Canvas& photo, const PuzzleData& puzzle);
// False when the piece's picture is too small to hold its share of the frame.
bool paintPuzzlePiece(Canvas& canvas, const Canvas& photo, const PuzzleData& puzzle, int k);
void paintSolvedPicture(Canvas& canvas, const Canvas& photo, const PuzzleData& puzzle);

}  // namespace pack
