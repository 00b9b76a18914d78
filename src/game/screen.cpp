#include "game/screen.h"

#include "engine/log.h"
#include "game/game_state.h"

namespace {
constexpr const char* kButtonSound = "Button Tap.wav";
}

Screen::Screen(eng::Director& director, std::string screenId)
    : eng::Layer(director), screenId_(std::move(screenId)) {
  // Read here as well as at the screen's own building step, so a screen's helpers never see the
  // 1 × 1 defaults even if it places something before that step.
  readWindowSize();
}

void Screen::clickedSound() {
  playEffect(kButtonSound);
}

void Screen::playEffect(const std::string& name) {
  if (MUSIC == 1) director().audio().playEffect(name);
}

void Screen::readWindowSize() {
  winSize = director().winSize();
  sx = winSize.width / 1024.0f;  // exactly W · 2⁻¹⁰
  sy = winSize.height / 768.0f;
}

eng::Vec2 Screen::storeTouch(const eng::Touches& touches) {
  if (!touches.empty()) touchPoint = touches.front().location();
  return touchPoint;
}

void Screen::logTouchUp() const {
  eng::logDebug("x==>%f,y==>%f", touchPoint.x, touchPoint.y);
}

eng::Sprite* Screen::addSprite(const std::string& file, eng::Vec2 designPosition, int z, bool scaled) {
  auto sprite = eng::Sprite::create(director().imageCache(), file);
  sprite->setPosition(design(designPosition.x, designPosition.y));
  if (scaled) {
    sprite->setScaleX(sx);
    sprite->setScaleY(sy);
  }
  return addChild(std::move(sprite), z);
}

eng::Label* Screen::addLabel(const std::string& text, float size, eng::Color3B color,
                             eng::Vec2 designPosition, int z) {
  auto label = eng::Label::create(director().fonts(), text, "Arial", size);
  label->setTextColor(color);
  label->setPosition(design(designPosition.x, designPosition.y));
  label->setScaleX(sx);
  label->setScaleY(sy);
  return addChild(std::move(label), z);
}

std::unique_ptr<eng::MenuItem> Screen::makeItem(const std::string& image, eng::Vec2 designPosition,
                                                std::function<void()> callback) {
  auto item = eng::MenuItem::create(director().imageCache(), image, image, std::move(callback));
  item->setPosition(design(designPosition.x, designPosition.y));
  return item;
}

void Screen::switchTo(const std::string& screenId, float fadeSeconds) {
  // Two taps in one frame reach the same button twice before the switch takes effect; building the
  // next screen twice would also run its arrival twice (an advertisement per build, for one).
  if (switchRequested_) return;
  auto scene = director().createScene(screenId);
  if (scene == nullptr) return;
  switchRequested_ = true;
  if (fadeSeconds > 0) {
    director().replaceSceneWithFade(std::move(scene), fadeSeconds);
  } else {
    director().replaceScene(std::move(scene));
  }
}

Screen* screenOf(eng::Scene* scene) {
  if (scene == nullptr) return nullptr;
  for (eng::Node* child : scene->children()) {
    if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
  }
  return nullptr;
}
