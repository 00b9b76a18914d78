#pragma once
// The drag-and-snap picture puzzle that ends cases 1, 3 and 4. A piece follows the finger and snaps
// the moment an invisible marker under the finger meets the piece's own target marker; let go
// anywhere else, it jumps home. With every piece placed the solved picture appears, an advertisement
// is asked for, and the suspect choice opens 2 s later.

#include <vector>

#include "finale/case_finale.h"
#include "puzzle/puzzle_data.h"

class PicturePuzzle : public CaseFinale {
 public:
  PicturePuzzle(eng::Director& director, const PuzzleData& data);

  // The completion check, run 0.4 s after a placement. Placements while it waits do not restart it.
  void PuzzleCompleted();

  void onTouchesBegan(const eng::Touches& touches) override;
  void onTouchesMoved(const eng::Touches& touches) override;
  void onTouchesEnded(const eng::Touches& touches) override;
  // Adds selectedPiece (0 = none), placed (one flag per piece), piecePositions ([x, y] design) and
  // solvedShown.
  void describe(nlohmann::json& scene) const override;

 private:
  eng::Sprite* piece(int k) const { return pieces[static_cast<std::size_t>(k - 1)]; }
  const PuzzlePiece& record(int k) const { return data_.pieces[static_cast<std::size_t>(k - 1)]; }
  void snapSelectedPiece();

  PuzzleData data_;
  int selectedPiece = 0;
  std::vector<bool> placed;

  eng::Sprite* puzzleBackground = nullptr;
  eng::Sprite* outline = nullptr;
  eng::Sprite* dragMarker = nullptr;
  std::vector<eng::Sprite*> pieces;
  std::vector<eng::Sprite*> targetMarkers;
  eng::Sprite* solvedPicture = nullptr;
};
