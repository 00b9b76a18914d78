#pragma once
// The finale of case 5: seven shirts piled over a clue. Shirts are dragged off the pile until the clue
// can be tapped where no shirt's box covers it; the clue pulses, a found-clue message appears, and the
// suspect choice opens 2 s after the first such tap.

#include <array>
#include <vector>

#include "finale/case_finale.h"

class ShirtPile : public CaseFinale {
 public:
  static constexpr int kShirtCount = 7;

  explicit ShirtPile(eng::Director& director);

  // The clue was tapped: pulse, one more copy of the message, the choice 2 s after the first tap.
  void PuzzleCompleted();

  void onTouchesBegan(const eng::Touches& touches) override;
  void onTouchesMoved(const eng::Touches& touches) override;
  void onTouchesEnded(const eng::Touches& touches) override;
  // Adds selectedShirt (0 = none), shirtPositions ([x, y] design) and clueMessages (copies on screen).
  void describe(nlohmann::json& scene) const override;

 protected:
  // Every copy of the message goes, however often the clue was tapped.
  void beforeChoice() override;

 private:
  eng::Sprite* shirt(int k) const { return shirts[static_cast<std::size_t>(k - 1)]; }

  int selectedShirt = 0;
  eng::Sprite* puzzleBackground = nullptr;
  eng::Sprite* newClue = nullptr;
  std::array<eng::Sprite*, kShirtCount> shirts{};
  std::vector<eng::Sprite*> clueMessage;
};
