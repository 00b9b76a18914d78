#pragma once
// The finale of case 2: the scanner sweeps for five seconds, then the hair sample appears; tapping it
// opens the suspect choice at once.

#include "finale/case_finale.h"

class Laboratory : public CaseFinale {
 public:
  explicit Laboratory(eng::Director& director);

  // Ends the scan where the line happens to be and brings the hair on screen.
  void Button_Hair();

  void onTouchesBegan(const eng::Touches& touches) override;
  void onTouchesMoved(const eng::Touches& touches) override;
  void onTouchesEnded(const eng::Touches& touches) override;
  // Adds hairShown and scanLineY (design units).
  void describe(nlohmann::json& scene) const override;

 private:
  eng::Sprite* labBackground = nullptr;
  eng::Sprite* labFrame = nullptr;
  eng::Sprite* scanLine = nullptr;
  eng::Sprite* hairSample = nullptr;
  bool hairShown_ = false;
};
