#include <string>

#include "engine/log.h"
#include "engine/particles/particle_system.h"
#include "game/game_state.h"
#include "search/search_layout.h"
#include "search/search_scene.h"

using namespace search_layout;

void SearchScene::onTouchesBegan(const eng::Touches& touches) {
  const eng::Vec2 point = storeTouch(touches);

  // The four buttons are each tested on every touch: a pop-up opened by one of them turns the layer's
  // touches off for the next touch, not for the rest of this one.
  if (soundButton->boundingBox().containsPoint(point)) pressSoundButton();
  if (homeButton->boundingBox().containsPoint(point)) {
    clickedSound();
    Home_popup();
  }
  if (pauseButton->boundingBox().containsPoint(point)) {
    clickedSound();
    Pause();
  }
  // Until the body is examined the crime scene's hint button is dead.
  const bool hintsWork = !data_.isCrimeScene() || bodyExamined;
  if (hintsWork && hintButton->boundingBox().containsPoint(point)) requestHint();

  if (!isInSearchZone(point)) return;

  if (data_.isCrimeScene()) {
    if (!examineBodyAt(point) && bodyExamined) searchObjectsAt(point);
  } else {
    searchObjectsAt(point);
  }
  afterSearchTouch();
}

void SearchScene::onTouchesMoved(const eng::Touches& touches) {
  storeTouch(touches);
}

void SearchScene::onTouchesEnded(const eng::Touches& touches) {
  storeTouch(touches);
  logTouchUp();
}

bool SearchScene::isInSearchZone(eng::Vec2 point) const {
  // Strict on every side: a touch exactly on the strip's edge belongs to the panel.
  return point.x > 0 && point.x < winSize.width && point.y > kPanelStripHeight * sy && point.y < 768 * sy;
}

bool SearchScene::examineBodyAt(eng::Vec2 point) {
  if (deadBody == nullptr || !deadBody->boundingBox().containsPoint(point)) return false;
  clickedSound();
  deadBody->setOpacity(0);
  // Window pixels, unscaled: far enough that the body can never be touched again.
  deadBody->setPosition(10000, 10000);
  bodyExamined = true;
  return true;
}

void SearchScene::searchObjectsAt(eng::Vec2 point) {
  // A found object leaves the picture only at the next frame, so a second finger or a double tap in
  // the same frame still lands on it: such a touch is neither a find nor a miss.
  for (int k = 0; k < 5; ++k) {
    if (objectSprites[k]->boundingBox().containsPoint(point)) {
      if (objectState[k] != kFound) findFirstSetObject(k);
      return;
    }
  }
  // Objects 6–10 are on the picture from the start but count only once the panel shows them.
  if (firstSetFound == kSecondSetActive) {
    for (int k = 5; k < 10; ++k) {
      if (objectSprites[k]->boundingBox().containsPoint(point)) {
        if (objectState[k] != kFound) findSecondSetObject(k);
        return;
      }
    }
  }
  miss();
}

namespace {
// The late feedback of each object is its own schedule, so two finds in one frame each get theirs.
using LateFeedback = void (SearchScene::*)();
constexpr LateFeedback kLateFeedback[10] = {&SearchScene::Animation_1, &SearchScene::Animation_2,
                                            &SearchScene::Animation_3, &SearchScene::Animation_4,
                                            &SearchScene::Animation_5, &SearchScene::Animation_6,
                                            &SearchScene::Animation_7, &SearchScene::Animation_8,
                                            &SearchScene::Animation_9, &SearchScene::Animation_10};

std::string animationName(int index) {
  return "Animation_" + std::to_string(index + 1);
}
}  // namespace

void SearchScene::scheduleLateFeedback(int index) {
  const LateFeedback feedback = kLateFeedback[index];
  scheduleOnce(
      animationName(index), [this, feedback] { (this->*feedback)(); }, 0);
}

void SearchScene::findFirstSetObject(int index) {
  firstSetFound += 1;
  FiveCompleted();
  clickedSound();
  objectSprites[index]->runAction(eng::fadeOut(0));
  scheduleLateFeedback(index);
  isScore();
  objectState[index] = kFound;
}

void SearchScene::findSecondSetObject(int index) {
  secondSetFound += 1;
  clickedSound();
  objectSprites[index]->runAction(eng::fadeOut(0));
  scheduleLateFeedback(index);
  isScore();
  objectState[index] = kFound;
}

void SearchScene::addFloatingLabel(const std::string& text, eng::Color3B color) {
  auto label = eng::Label::create(director().fonts(), text, kFont, 30);
  label->setTextColor(color);
  label->setScaleX(sx);
  label->setScaleY(sy);
  label->setPosition(touchPoint);
  eng::Label* added = addChild(std::move(label), kTopZ);
  added->runAction(
      eng::seq(eng::moveTo(kFloatSeconds, {touchPoint.x, touchPoint.y + kFloatRise * sy}), eng::fadeOut(0)));
  if (text == "+10") {
    scorePopupLabel = added;
  } else {
    penaltyLabel = added;
  }
}

void SearchScene::isScore() {
  score += 10;
  playEffect("Correct_tap.mp3");
  addFloatingLabel("+10", {255, 255, 0});
  updateScoreLabel();
}

void SearchScene::miss() {
  playEffect("Wrong_tap.wav");
  addFloatingLabel("-5", {255, 0, 0});
  eng::logDebug("faluse no objects found");
  score -= 5;  // no floor: a careless player sees the score go negative
  updateScoreLabel();
}

void SearchScene::FiveCompleted() {
  if (firstSetFound == 5)
    scheduleOnce(
        "ShowNextFive", [this] { ShowNextFive(); }, kSwapDelay);
}

void SearchScene::ShowNextFive() {
  for (int k = 0; k < 5; ++k) thumbnailSprites[k]->setOpacity(0);
  for (int k = 5; k < 10; ++k) {
    thumbnailSprites[k]->setOpacity(255);
    thumbnailSprites[k]->runAction(
        eng::easeBounceOut(eng::moveTo(kThumbDropSeconds, design(kSlotX[k - 5], kThumbInPanelY))));
  }
  firstSetFound = kSecondSetActive;
  playEffect("fire.mp3");
}

void SearchScene::showFound(int index) {
  eng::Sprite* thumbnail = thumbnailSprites[index];
  thumbnail->setOpacity(80);
  objectSprites[index]->setPosition(design(kFarAway, kFarAway));
  // The sparkle goes on the panel, where the player looks to see what is left.
  auto sparkle = eng::ParticleSystem::create(effectDescriptions, "right.plist");
  sparkle->setPosition(thumbnail->position());
  addChild(std::move(sparkle), 0);
}

void SearchScene::Animation_1() {
  showFound(0);
}
void SearchScene::Animation_2() {
  showFound(1);
}
void SearchScene::Animation_3() {
  showFound(2);
}
void SearchScene::Animation_4() {
  showFound(3);
}
void SearchScene::Animation_5() {
  showFound(4);
}
void SearchScene::Animation_6() {
  showFound(5);
}
void SearchScene::Animation_7() {
  showFound(6);
}
void SearchScene::Animation_8() {
  showFound(7);
}
void SearchScene::Animation_9() {
  showFound(8);
}
void SearchScene::Animation_10() {
  showFound(9);
}

void SearchScene::afterSearchTouch() {
  if (secondSetFound != 5 || evidenceShown) return;
  if (data_.endsInFinaleDirectly) {
    leaveForFinale();
  } else if (data_.isCrimeScene()) {
    // The crime scene has no clue to tap: the inventory follows the tenth find directly.
    scheduleOnce(
        "Clue_found", [this] { Clue_found(); }, kEvidenceDelay);
  } else {
    scheduleOnce(
        "Avidnce_Found", [this] { Avidnce_Found(); }, kEvidenceDelay);
  }
}
