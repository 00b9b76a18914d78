#include "puzzle/shirt_pile.h"

#include <string>

namespace {

constexpr std::array<eng::Vec2, ShirtPile::kShirtCount> kShirtStarts{{
    {525.942993f, 418.857513f},
    {540.048157f, 315.014557f},
    {615.761902f, 397.861938f},
    {468.063324f, 409.859406f},
    {492.058258f, 374.920837f},
    {405.157684f, 369.975922f},
    {518.971497f, 290.046875f},
}};
constexpr eng::Vec2 kCluePosition{538.913208f, 380.919556f};
constexpr eng::Vec2 kMessagePosition{513.945557f, 295.072845f};
constexpr const char* kMessageImage = "level 05_puzzle_you find new clue.png";
// A dragged shirt is drawn above everything else on the screen.
constexpr int kDraggedZ = 1000;
constexpr int kMessageZ = 100;

std::string shirtImage(int k) {
  return "shirt_0" + std::to_string(k) + ".png";
}

}  // namespace

ShirtPile::ShirtPile(eng::Director& director) : CaseFinale(director, finaleDataFor(5)) {
  setTouchEnabled(true);

  puzzleBackground = addSprite("level 05_puzzle_bg.png", {512, 384}, 0);
  newClue = addSprite("new clue.png", kCluePosition, 0);
  // Shirt k at z k: shirt 7 on top of the pile, shirt 1 at its bottom, the clue under them all.
  for (int k = 1; k <= kShirtCount; ++k) {
    shirts[static_cast<std::size_t>(k - 1)] =
        addSprite(shirtImage(k), kShirtStarts[static_cast<std::size_t>(k - 1)], k);
  }
}

void ShirtPile::onTouchesBegan(const eng::Touches& touches) {
  storeTouch(touches);
  // Bottom of the pile first: a box counts even where a higher shirt covers it on screen.
  for (int k = 1; k <= kShirtCount; ++k) {
    if (shirt(k)->boundingBox().containsPoint(touchPoint)) {
      shirt(k)->setZOrder(kDraggedZ);
      selectedShirt = k;
      return;
    }
  }
  if (newClue->boundingBox().containsPoint(touchPoint)) {
    clickedSound();
    PuzzleCompleted();
  }
}

void ShirtPile::onTouchesMoved(const eng::Touches& touches) {
  storeTouch(touches);
  if (selectedShirt != 0) shirt(selectedShirt)->setPosition(touchPoint);
}

// Dropped at z 0 as the latest arrival: over the clue and the shirts dropped before, under every shirt
// never moved.
void ShirtPile::onTouchesEnded(const eng::Touches& touches) {
  storeTouch(touches);
  logTouchUp();
  if (selectedShirt == 0) return;
  shirt(selectedShirt)->setZOrder(0);
  selectedShirt = 0;
}

void ShirtPile::PuzzleCompleted() {
  const float average = (sx + sy) / 2;
  newClue->runAction(eng::seq(eng::scaleTo(0.2f, 1.2f * average), eng::scaleTo(0.2f, average)));
  clueMessage.push_back(addSprite(kMessageImage, kMessagePosition, kMessageZ));
  scheduleOnce(
      "ArrestSuspect", [this] { ArrestSuspect(); }, 2.0f);
}

void ShirtPile::beforeChoice() {
  // The choice turns this layer's touches off, so the lift of a finger still holding a shirt never
  // arrives: let the shirt go here, or it stays raised over the choice and the jail.
  if (selectedShirt != 0) {
    shirt(selectedShirt)->setZOrder(0);
    selectedShirt = 0;
  }
  for (eng::Sprite* message : clueMessage) message->setScale(0);
}

void ShirtPile::describe(nlohmann::json& scene) const {
  CaseFinale::describe(scene);
  scene["selectedShirt"] = selectedShirt;
  nlohmann::json positions = nlohmann::json::array();
  for (const eng::Sprite* s : shirts) positions.push_back(designPoint(*s));
  scene["shirtPositions"] = positions;
  int shown = 0;
  for (const eng::Sprite* message : clueMessage) {
    if (message->scaleX() != 0 || message->scaleY() != 0) ++shown;
  }
  scene["clueMessages"] = shown;
}
