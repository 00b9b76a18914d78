#include "finale/laboratory.h"

namespace {

constexpr float kScanTop = 465;
constexpr float kScanBottom = 230;
constexpr float kScanX = 635;
constexpr float kScanSeconds = 5.0f;
// Parked off screen during the scan, so no tap can reach it before it is shown.
constexpr eng::Vec2 kHairParked{10000, 10000};
constexpr eng::Vec2 kHairShown{512, 80};

}  // namespace

Laboratory::Laboratory(eng::Director& director) : CaseFinale(director, finaleDataFor(2)) {
  setTouchEnabled(true);

  labBackground = addSprite("lab_bg.png", {512, 384}, 0);
  labFrame = addSprite("lab_frame.png", {511.027222f, 384}, 0);
  scanLine = addSprite("lab_scan-line.png", {kScanX, kScanTop}, 0);
  hairSample = addSprite("lab_barown-hair.png", kHairParked, 0);

  // The first stroke goes to where the line already is: it rests a second at the top before sweeping.
  scanLine->runAction(eng::repeatForever(
      eng::seq(eng::moveTo(1.0f, design(kScanX, kScanTop)), eng::moveTo(1.0f, design(kScanX, kScanBottom)))));
  playEffect("Scanning.mp3");
  scheduleOnce(
      "Button_Hair", [this] { Button_Hair(); }, kScanSeconds);
}

void Laboratory::Button_Hair() {
  playEffect("Magnifier.mp3");
  scanLine->stopAllActions();
  hairSample->setPosition(design(kHairShown.x, kHairShown.y));
  hairShown_ = true;
}

void Laboratory::onTouchesBegan(const eng::Touches& touches) {
  storeTouch(touches);
  if (hairSample->boundingBox().containsPoint(touchPoint)) ArrestSuspect();
}

void Laboratory::onTouchesMoved(const eng::Touches& touches) {
  storeTouch(touches);
}

void Laboratory::onTouchesEnded(const eng::Touches& touches) {
  storeTouch(touches);
  logTouchUp();
}

void Laboratory::describe(nlohmann::json& scene) const {
  CaseFinale::describe(scene);
  scene["hairShown"] = hairShown_;
  scene["scanLineY"] = toDesign(scanLine->position()).y;
}
