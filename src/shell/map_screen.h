#pragma once
// The case map: five case markers, case 1 always open and case c + 1 open once case c is solved.
// Touching an open marker chooses the case and leads to the level select.

#include <array>
#include <memory>

#include "game/screen.h"

class Map_Screen : public Screen {
 public:
  explicit Map_Screen(eng::Director& director);
  static std::unique_ptr<eng::Scene> createScene(eng::Director& director);

  // Case 1 always; case c when "Case(c-1)Solve" read at building holds exactly the solved value.
  bool isCaseOpen(int caseNumber) const;

  void onTouchesBegan(const eng::Touches& touches) override;
  void onTouchesMoved(const eng::Touches& touches) override;
  void onTouchesEnded(const eng::Touches& touches) override;
  void onBackKey() override;
  // "solvedKeys" (4 ints), "markerOpacity" (5 ints), "markerPulsing" (5 bools: an action runs on it).
  void describe(nlohmann::json& scene) const override;

  eng::Sprite* marker(int caseNumber) const { return markers[caseNumber - 1]; }
  eng::Sprite* homeButtonSprite() const { return homeButton; }

 private:
  void pulse(eng::Sprite* marker);
  void chooseCase(int caseNumber);

  std::array<int, 4> solvedKeys{};
  eng::Sprite* background = nullptr;
  eng::Sprite* mapPicture = nullptr;
  eng::Sprite* homeButton = nullptr;
  std::array<eng::Sprite*, 5> markers{};
};
