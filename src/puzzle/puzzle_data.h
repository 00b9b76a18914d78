#pragma once
// The record of one drag-and-snap picture puzzle.

#include <string>
#include <vector>

#include "engine/geometry.h"

struct PuzzlePiece {
  eng::Vec2 home;    // where it lies at the start and returns to when let go
  eng::Vec2 target;  // where its invisible target marker stands
  eng::Vec2 snap;    // where it is put when it snaps
};

struct PuzzleData {
  std::string screenId;  // "Puzzle_1", "Puzzle_3", "Puzzle_4"
  int caseNumber;
  std::string backgroundImage;
  std::string outlineImage;
  eng::Vec2 outlinePosition;
  std::string piecePattern;  // one "%d" for the piece number
  std::vector<PuzzlePiece> pieces;
  std::string solvedImage;
  eng::Vec2 solvedPosition;

  std::string pieceImage(int k) const;  // k = 1 … n
};

constexpr const char* kMarkerImage = "dot.png";

// 1, 3 or 4; any other case is asserted and answered with case 1's puzzle in a release build.
const PuzzleData& puzzleDataFor(int caseNumber);
