#pragma once
// What every screen of the game has in common: a layer of its own with the window size and design
// scale factors read when it is built, the last touch point, the button sound, and a way to hand over
// to the next screen by its identifier.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite.h"

class Screen : public eng::Layer {
 public:
  Screen(eng::Director& director, std::string screenId);
  const std::string& screenId() const { return screenId_; }

  // The screen's own fields for the scripted-play `state` line.
  virtual void describe(nlohmann::json& scene) const { (void)scene; }

  // "Button Tap.wav", if the sound switch is on.
  void clickedSound();
  // Any sound effect, if the sound switch is on.
  void playEffect(const std::string& name);

 protected:
  // Reads the window size: sx = W · 2⁻¹⁰, sy = H / 768.
  void readWindowSize();
  // A design point (1024 × 768 layout) in world pixels.
  eng::Vec2 design(float x, float y) const { return {x * sx, y * sy}; }
  // The design point of a world point, for reports.
  eng::Vec2 toDesign(eng::Vec2 world) const { return {world.x / sx, world.y / sy}; }
  // Takes any one touch, converts it to world coordinates and keeps it in touchPoint.
  eng::Vec2 storeTouch(const eng::Touches& touches);
  // The touch-up log line every screen writes: "x==>%f,y==>%f".
  void logTouchUp() const;

  // A sprite at a design position; scaled by sx and sy unless told otherwise.
  eng::Sprite* addSprite(const std::string& file, eng::Vec2 designPosition, int z, bool scaled = true);
  eng::Label* addLabel(const std::string& text, float size, eng::Color3B color, eng::Vec2 designPosition,
                       int z);
  // A menu item with one image for both looks, at a design position, not scaled.
  std::unique_ptr<eng::MenuItem> makeItem(const std::string& image, eng::Vec2 designPosition,
                                          std::function<void()> callback);

  // Hands over to a new instance of the screen with this identifier: at once when fadeSeconds is 0,
  // otherwise through a fade of that length. Only the first request of a screen is heeded.
  void switchTo(const std::string& screenId, float fadeSeconds);

  eng::Size winSize;
  float sx = 1, sy = 1;
  eng::Vec2 touchPoint;

 private:
  std::string screenId_;
  bool switchRequested_ = false;
};

// A new scene holding one newly built screen of type T (constructed with the director and args).
template <class T, class... Args>
std::unique_ptr<eng::Scene> makeScreenScene(eng::Director& director, Args&&... args) {
  auto scene = eng::Scene::create();
  scene->addChild(std::make_unique<T>(director, std::forward<Args>(args)...));
  return scene;
}

// The screen shown by a scene (its first child), or nullptr.
Screen* screenOf(eng::Scene* scene);
