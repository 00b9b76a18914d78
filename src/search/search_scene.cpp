/*
 * Builds a search stage from its SearchSceneData record and reports its state as JSON. The
 * constructor resets the counters, creates the nodes step by step and starts the one-second Timer;
 * from then on touches and schedules drive the stage. The scene graph owns the nodes, and the
 * fields filled here are plain pointers to them. HINTS and MUSIC live outside the scene, so their
 * values are shared with other screens.
 */
#include "search/search_scene.h"

#include <cstdio>

#include "engine/action.h"
#include "game/game_state.h"
#include "search/search_layout.h"

using namespace search_layout;

std::unique_ptr<eng::Scene> SearchScene::createScene(eng::Director& director, const SearchSceneData& data) {
  return makeScreenScene<SearchScene>(director, data);
}

// The record is kept by reference, not copied, so it must outlive the scene.
SearchScene::SearchScene(eng::Director& director, const SearchSceneData& data)
    : Screen(director, data.screenId), data_(data), effectDescriptions(director.imageCache()) {
  setBackKeyEnabled(true);
  // Every visit starts with the stage's own grant, whatever the last stage left.
  HINTS = data_.startHints;
  secondsLeft = kClockSeconds;
  score = 0;
  firstSetFound = secondSetFound = 0;
  // The field's own initialiser leaves zeros, which are neither kNotFound nor kFound.
  objectState.fill(kNotFound);
  setTouchEnabled(true);

  // Has to precede the builders: buildPicture centres the picture on winSize.
  readWindowSize();
  buildPicture();
  buildPanel();
  buildObjects();
  if (data_.isCrimeScene() && data_.deadBodyImage) buildDeadBody();
  buildThumbnails();
  buildSound();
  // The star replaces only the text buildPanel wrote; HINTS still holds the stage's full grant.
  if (data_.hintLabelStartsAsStar) {
    hintLabel->setString("*");
  } else {
    hintLabel->setString(std::to_string(HINTS));
  }
  schedule(
      "Timer", [this] { Timer(); }, 1.0f);
}

void SearchScene::buildPicture() {
  eng::Animation frames;
  // Frame numbers start at 1. With five frames one pass takes 5 × 0.2 = 1 second, the two loops
  // make 2 seconds, and repeatForever starts them again.
  for (int n = 1; n <= data_.backgroundFrameCount; ++n) frames.frames.push_back(data_.backgroundFrame(n));
  frames.delayPerFrame = kFrameDelay;
  frames.loops = kFrameLoops;
  // The picture keeps its painted size and is centred: only the HUD follows the design scale.
  auto picture = eng::Sprite::create(director().imageCache(), data_.backgroundFrame(1));
  picture->setPosition(winSize.width / 2, winSize.height / 2);
  background = addChild(std::move(picture), 0);
  background->runAction(eng::repeatForever(eng::animate(std::move(frames))));
}

void SearchScene::buildPanel() {
  panel = addSprite("pannle.png", kPanel, kPanelZ);
  homeButton = addSprite("home.png", kHomeButton, kPanelZ);
  pauseButton = addSprite("Pause.png", kPauseButton, kPanelZ);
  hintButton = addSprite("Hint.png", kHintButton, kPanelZ);
  hintLabel = addLabel(std::to_string(HINTS), 25, {255, 255, 0}, kHintLabel, kLabelZ);
  clockLabel = addLabel("00:00", 20, {255, 0, 0}, kClockLabel, kLabelZ);
  scoreLabel = addLabel("0", 23, {255, 255, 255}, kScoreLabel, kLabelZ);
}

void SearchScene::buildObjects() {
  for (int k = 0; k < 10; ++k) {
    const SearchObject& object = data_.objects[k];
    objectSprites[k] = addSprite(object.image, object.position, kObjectZ);
  }
}

// Call only when the record has a body image, because the optional is dereferenced unchecked. A
// missing position falls back to a default Vec2.
void SearchScene::buildDeadBody() {
  deadBody = addSprite(*data_.deadBodyImage, data_.deadBodyPosition.value_or(eng::Vec2{}), kObjectZ);
  // Absolute scales: from the first pulse on the body breathes around its image size, not sx by sy.
  deadBody->runAction(eng::repeatForever(eng::seq(eng::scaleTo(0.5f, 1.05f), eng::scaleTo(1.0f, 1.0f))));
}

void SearchScene::buildThumbnails() {
  for (int k = 0; k < 10; ++k) {
    // Both sets share the five slots: k = 0 and k = 5 both give slot 0, at x 306.42.
    const float slotX = kSlotX[k % 5];
    thumbnailSprites[k] = addSprite(data_.objects[k].thumbnailImage, {slotX, kThumbBelowEdgeY}, kPanelZ);
    if (k < 5) {
      thumbnailSprites[k]->runAction(
          eng::easeBounceOut(eng::moveTo(kThumbDropSeconds, design(slotX, kThumbInPanelY))));
    } else {
      // The second set waits transparent below the window edge until ShowNextFive makes it opaque
      // and moves it up into the same slots.
      thumbnailSprites[k]->setOpacity(0);
    }
  }
}

void SearchScene::buildSound() {
  eng::AudioBackend& audio = director().audio();
  // Only the value 1 means sound on; any other value shows the muted button and stops effects and
  // music.
  if (MUSIC == 1) {
    audio.playBackgroundMusic(kMusic, true);
    soundButton = addSprite("sound.png", kSoundButton, kPanelZ);
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
  } else {
    soundButton = addSprite("mute-sound.png", kSoundButton, kPanelZ);
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
  }
}

// The label does not follow score by itself, so code that changes score calls this afterwards.
void SearchScene::updateScoreLabel() {
  scoreLabel->setString(std::to_string(score));
}

// Reads the labels and sprites without null checks, relying on the constructor having built them
// all.
void SearchScene::describe(nlohmann::json& scene) const {
  scene["stage"] = screenId();
  scene["secondsLeft"] = secondsLeft;
  scene["score"] = score;
  scene["firstSetFound"] = firstSetFound;
  scene["secondSetFound"] = secondSetFound;
  scene["objectState"] = objectState;
  scene["bodyExamined"] = bodyExamined;
  scene["clockLabel"] = clockLabel->string();
  scene["scoreLabel"] = scoreLabel->string();
  scene["hintLabel"] = hintLabel->string();
  scene["hints"] = HINTS;
  scene["hintedObject"] = hintMarkedObject;
  scene["hintButtonOpacity"] = hintButton->opacity();
  scene["soundButtonImage"] = soundButton->imageName();
  nlohmann::json thumbs = nlohmann::json::array();
  nlohmann::json positions = nlohmann::json::array();
  for (int k = 0; k < 10; ++k) {
    thumbs.push_back(thumbnailSprites[k]->opacity());
    // Converted back from window to design coordinates, so the numbers compare with the record's.
    // An object whose late feedback has run reports a point near kFarAway.
    const eng::Vec2 p = toDesign(objectSprites[k]->position());
    positions.push_back({p.x, p.y});
  }
  scene["thumbnailOpacity"] = thumbs;
  scene["objectPositions"] = positions;
  scene["touchesEnabled"] = isTouchEnabled();
  // This can differ from the last entry of openPopups, because an open game-over pop-up takes
  // precedence whatever the order.
  scene["popup"] = topmostPopup();
  nlohmann::json open = nlohmann::json::array();
  for (PopupKind kind : openPopups) open.push_back(popupName(kind));
  scene["openPopups"] = open;
}
