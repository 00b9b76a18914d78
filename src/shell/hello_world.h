#pragma once
// The title screen: the animated title picture, the Play button that leads to the case map, and the
// background music according to the sound switch. The back key here ends the application.

#include <memory>

#include "game/screen.h"

class HelloWorld : public Screen {
 public:
  explicit HelloWorld(eng::Director& director);
  static std::unique_ptr<eng::Scene> createScene(eng::Director& director);

  // Hands over to the case map through a 1.0 s fade.
  void newGame();

  void onTouchesBegan(const eng::Touches& touches) override;
  void onTouchesMoved(const eng::Touches& touches) override;
  void onTouchesEnded(const eng::Touches& touches) override;
  void onBackKey() override;
  // "playButton": its world position and scale; "newGamePending": the switch is scheduled.
  void describe(nlohmann::json& scene) const override;

  eng::Sprite* playButtonSprite() const { return playButton; }

 private:
  void startMusic();

  eng::Sprite* background = nullptr;
  eng::Sprite* artwork = nullptr;
  eng::Sprite* handcuffs = nullptr;
  eng::Sprite* investigation = nullptr;
  eng::Sprite* handPrint = nullptr;
  eng::Sprite* playButton = nullptr;
};
