#pragma once
// The level select: the four stages of the chosen case in a two-by-two grid, a lock over each stage
// that is not open yet. Every visit asks the platform for one advertisement.

#include <array>
#include <memory>

#include "game/screen.h"

class LevelScene : public Screen {
 public:
  explicit LevelScene(eng::Director& director);
  static std::unique_ptr<eng::Scene> createScene(eng::Director& director);

  // Stage 1 always; stage n (2 … 4) of case c when its key read at building holds exactly c·1000 + n.
  bool isStageOpen(int caseNumber, int stage) const;

  void onTouchesBegan(const eng::Touches& touches) override;
  void onTouchesMoved(const eng::Touches& touches) override;
  void onTouchesEnded(const eng::Touches& touches) override;
  void onBackKey() override;
  // "stageKeys" ([3 ints] × 5), "locksVisible" ([3 bools] × 5), "shownCase" (0 if no case is chosen),
  // "stageButtons" (the images of the buttons built, in stage order).
  void describe(nlohmann::json& scene) const override;

  // The lock over stage 2 … 4 of a case, and a built stage button (nullptr if its row was not built).
  eng::Sprite* lock(int caseNumber, int stage) const { return locks[caseNumber - 1][stage - 2]; }
  eng::Sprite* stageButton(int caseNumber, int stage) const {
    return stageButtons[caseNumber - 1][stage - 1];
  }
  eng::Sprite* backButtonSprite() const { return backButton; }
  // On screen: at a scale other than 0 and not parked far outside the window.
  static bool isLockVisible(const eng::Sprite* lock);

 private:
  std::array<std::array<int, 3>, 5> stageKeys{};
  eng::Sprite* background = nullptr;
  eng::Sprite* heading = nullptr;
  eng::Sprite* backButton = nullptr;
  std::array<std::array<eng::Sprite*, 3>, 5> locks{};
  std::array<std::array<eng::Sprite*, 4>, 5> stageButtons{};
};
