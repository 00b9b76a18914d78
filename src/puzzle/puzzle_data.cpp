// The three picture puzzles. Cases 3 and 4 reuse the solved picture of case 1. In case 1 every piece is
// tested against a marker below the place where it lands, which is how the puzzle was tuned to feel.
#include "puzzle/puzzle_data.h"

#include <cassert>

namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The braces fill PuzzleData by position, and each piece row reads home, target, snap; all three
// are eng::Vec2, so a swapped pair still compiles.
const PuzzleData& puzzle1() {
  static const PuzzleData kPuzzle{
      "Puzzle_1",
      1,
      "level 01_puzzle_bg.png",
      "level 01_puzzle strock.png",
      {511.027222f, 350.91449f},
      "level 01_puzzle_part_0%d.png",
      {
          {{919.265381f, 551.640259f}, {585.930359f, 416.830902f}, {585.930359f, 433.830902f}},
          {{865.438904f, 143.321091f}, {586.903076f, 263.133636f}, {586.903076f, 283.133636f}},
          {{147.698547f, 112.354652f}, {437.096893f, 263.133636f}, {437.096893f, 283.133636f}},
          {{140.564911f, 578.553528f}, {434.178589f, 415.858124f}, {437.178589f, 433.858124f}},
      },
      "level 01_puzzle_solved puzzle.png",
      {512.945557f, 260.072845f}};
  return kPuzzle;
}

// Target and snap are equal in all five rows, so a piece lands centred on its own marker.
const PuzzleData& puzzle3() {
  static const PuzzleData kPuzzle{
      "Puzzle_3",
      3,
      "level 03_puzzle_bg.png",
      "level 03_puzzle strock.png",
      {511.027222f, 350.91449f},
      "level-03_puzzle_part_0%d.png",
      {
          {{517.998718f, 487.761871f}, {514.053223f, 379.946808f}, {514.053223f, 379.946808f}},
          {{284.372375f, 461.821411f}, {417.155151f, 380.919556f}, {417.155151f, 380.919556f}},
          {{747.734009f, 225.195694f}, {425.099426f, 336.98291f}, {425.099426f, 336.98291f}},
          {{737.682068f, 477.791016f}, {597.927795f, 360.977844f}, {597.927795f, 360.977844f}},
          {{293.451538f, 230.221664f}, {627.759338f, 333.010773f}, {627.759338f, 333.010773f}},
      },
      "level 01_puzzle_solved puzzle.png",
      {512.945557f, 260.072845f}};
  return kPuzzle;
}

// Piece 1 lands about 7 units right of its marker and 18 above it, piece 2 exactly on its marker,
// pieces 3 and 4 one unit above theirs.
const PuzzleData& puzzle4() {
  static const PuzzleData kPuzzle{
      "Puzzle_4",
      4,
      "level 04_puzzle_bg.png",
      "level 04_puzzle strock.png",
      {511.027222f, 350.91449f},
      "level 04_puzzle_part_0%d.png",
      {
          {{763.622559f, 455.822662f}, {566.961365f, 393.889801f}, {573.932861f, 411.886017f}},
          {{738.654846f, 247.164032f}, {451.039886f, 412.858765f}, {451.039886f, 412.858765f}},
          {{267.348969f, 238.165924f}, {446.176056f, 300.098785f}, {446.176056f, 301.098785f}},
          {{275.293213f, 444.797974f}, {579.93158f, 299.044952f}, {579.93158f, 300.044952f}},
      },
      "level 01_puzzle_solved puzzle.png",
      {512.945557f, 260.072845f}};
  return kPuzzle;
}

}  // namespace

// The 0 before "%d" is part of the pattern, so k = 3 in case 1 gives "level
// 01_puzzle_part_03.png".
std::string PuzzleData::pieceImage(int k) const {
  std::string name = piecePattern;
  const auto at = name.find("%d");
  // Without a placeholder the pattern comes back unchanged, and every piece would get the same
  // image name.
  if (at != std::string::npos) name.replace(at, 2, std::to_string(k));
  return name;
}

// Cases 2 and 5 have no record here because they end in Laboratory and ShirtPile instead.
const PuzzleData& puzzleDataFor(int caseNumber) {
  assert(caseNumber == 1 || caseNumber == 3 || caseNumber == 4);
  switch (caseNumber) {
    case 3:
      return puzzle3();
    case 4:
      return puzzle4();
    default:
      return puzzle1();
  }
}
