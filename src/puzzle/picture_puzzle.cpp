#include "puzzle/picture_puzzle.h"

namespace {

// Far outside the screen, so the drag marker meets no target while no piece is held.
constexpr eng::Vec2 kMarkerParked{10000, 10000};
// Above the pieces, although invisible: nothing draws them, only their boxes matter.
constexpr int kTargetMarkerZ = 2;

}  // namespace

PicturePuzzle::PicturePuzzle(eng::Director& director, const PuzzleData& data)
    : CaseFinale(director, finaleDataFor(data.caseNumber)), data_(data), placed(data.pieces.size(), false) {
  setTouchEnabled(true);

  puzzleBackground = addSprite(data_.backgroundImage, {512, 384}, 0);
  outline = addSprite(data_.outlineImage, data_.outlinePosition, 0);
  dragMarker = addSprite(kMarkerImage, kMarkerParked, 0);
  dragMarker->setOpacity(0);
  // All pieces at z 0 in piece order: a dragged piece stays under the pieces added after it.
  for (int k = 1; k <= static_cast<int>(data_.pieces.size()); ++k) {
    pieces.push_back(addSprite(data_.pieceImage(k), record(k).home, 0));
  }
  for (const PuzzlePiece& p : data_.pieces) {
    eng::Sprite* marker = addSprite(kMarkerImage, p.target, kTargetMarkerZ);
    marker->setOpacity(0);
    targetMarkers.push_back(marker);
  }
}

void PicturePuzzle::onTouchesBegan(const eng::Touches& touches) {
  storeTouch(touches);
  // Lowest number first; a placed piece lying on top never hides an unplaced one below it.
  for (int k = 1; k <= static_cast<int>(pieces.size()); ++k) {
    if (!placed[static_cast<std::size_t>(k - 1)] && piece(k)->boundingBox().containsPoint(touchPoint)) {
      selectedPiece = k;
      return;
    }
  }
}

void PicturePuzzle::onTouchesMoved(const eng::Touches& touches) {
  storeTouch(touches);
  if (selectedPiece == 0) return;
  dragMarker->setPosition(touchPoint);
  piece(selectedPiece)->setPosition(touchPoint);
  const eng::Sprite* target = targetMarkers[static_cast<std::size_t>(selectedPiece - 1)];
  if (dragMarker->boundingBox().intersectsRect(target->boundingBox())) snapSelectedPiece();
}

// The marker stays where the snap happened: it only goes back when a held piece is let go.
void PicturePuzzle::snapSelectedPiece() {
  const int k = selectedPiece;
  const eng::Vec2 snap = record(k).snap;
  piece(k)->setPosition(design(snap.x, snap.y));
  scheduleOnce(
      "PuzzleCompleted", [this] { PuzzleCompleted(); }, 0.4f);
  selectedPiece = 0;
  placed[static_cast<std::size_t>(k - 1)] = true;
  clickedSound();
}

void PicturePuzzle::onTouchesEnded(const eng::Touches& touches) {
  storeTouch(touches);
  logTouchUp();
  if (selectedPiece == 0) return;
  const eng::Vec2 home = record(selectedPiece).home;
  piece(selectedPiece)->setPosition(design(home.x, home.y));
  dragMarker->setPosition(design(kMarkerParked.x, kMarkerParked.y));
  selectedPiece = 0;
}

void PicturePuzzle::PuzzleCompleted() {
  for (bool isPlaced : placed) {
    if (!isPlaced) return;
  }
  director().requestAdvertisement();
  solvedPicture = addSprite(data_.solvedImage, data_.solvedPosition, 0);
  scheduleOnce(
      "ArrestSuspect", [this] { ArrestSuspect(); }, 2.0f);
}

void PicturePuzzle::describe(nlohmann::json& scene) const {
  CaseFinale::describe(scene);
  scene["selectedPiece"] = selectedPiece;
  nlohmann::json flags = nlohmann::json::array();
  nlohmann::json positions = nlohmann::json::array();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    flags.push_back(static_cast<bool>(placed[i]));
    positions.push_back(designPoint(*pieces[i]));
  }
  scene["placed"] = flags;
  scene["piecePositions"] = positions;
  scene["solvedShown"] = solvedPicture != nullptr;
}
