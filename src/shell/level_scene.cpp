/*
 * Builds one grid of stage buttons and locks when the screen is constructed, then turns touches
 * into requests for another screen. The case flags decide whose buttons exist and which rows of
 * locks are moved out of sight. The stage keys are copied from the store once, and the same copy
 * decides both which locks vanish and which touches are accepted, so picture and behaviour agree
 * for the life of the screen.
 */
#include "shell/level_scene.h"

#include "game/game_state.h"

namespace {

// Stage 1 top left, stage 2 top right, stage 3 bottom left, stage 4 bottom right.
const std::array<eng::Vec2, 4> kGrid{{{290, 412}, {723, 412}, {290, 175}, {723, 175}}};

// Locks are parked here rather than removed, far outside any window.
const eng::Vec2 kParked{10000, 10000};

// The suffix runs one behind the stage and stage 1 has none: case 3 gives
// "levelscreen_level-03.png" for stage 1 and "levelscreen_level-03_02.png" for stage 3. The zeros
// are literal text, so the scheme holds for one-digit numbers.
std::string stageButtonImage(int caseNumber, int stage) {
  std::string image = "levelscreen_level-0" + std::to_string(caseNumber);
  if (stage > 1) image += "_0" + std::to_string(stage - 1);
  return image + ".png";
}

// Same shift as in the image names, but without zeros: case 2, stage 4 becomes "LevelScene2_3".
std::string stageScreenId(int caseNumber, int stage) {
  std::string id = "LevelScene" + std::to_string(caseNumber);
  if (stage > 1) id += "_" + std::to_string(stage - 1);
  return id;
}

}  // namespace

std::unique_ptr<eng::Scene> LevelScene::createScene(eng::Director& director) {
  return makeScreenScene<LevelScene>(director);
}

LevelScene::LevelScene(eng::Director& director) : Screen(director, "LevelScene") {
  // Every visit asks, with no condition: coming from the map and coming back from a stage alike.
  director.requestAdvertisement();
  setBackKeyEnabled(true);
  setTouchEnabled(true);
  readWindowSize();

  background = addSprite("levelscreen_bg.png", {512, 384}, 0);
  heading = addSprite("levelscreen_levels_label.png", {512, 604}, 0);
  // z 2, so the locks cover the buttons although the buttons are added later.
  for (int c = 1; c <= 5; ++c) {
    // Stage 1 is always open and has no lock, hence three locks a row and the index stage - 2.
    for (int stage = 2; stage <= 4; ++stage) {
      locks[c - 1][stage - 2] = addSprite("levelscreen_lock.png", kGrid[stage - 1], 2);
    }
  }
  for (int c = 1; c <= 5; ++c) {
    if (caseFlag(c) != 1) continue;
    for (int stage = 1; stage <= 4; ++stage) {
      stageButtons[c - 1][stage - 1] = addSprite(stageButtonImage(c, stage), kGrid[stage - 1], 0);
    }
    // All five rows of locks were stacked on the same places, so the rows of the other cases must
    // go or they would cover this case's buttons.
    for (int other = 1; other <= 5; ++other) {
      if (other == c) continue;
      for (eng::Sprite* lock : locks[other - 1]) lock->setPosition(kParked);
    }
  }

  eng::KeyValueStore& store = director.store();
  for (int c = 1; c <= 5; ++c) {
    for (int stage = 2; stage <= 4; ++stage) {
      // The key has to be in stageKeys before isStageOpen is asked on the next line, as that
      // method reads only the copy.
      stageKeys[c - 1][stage - 2] = store.getInteger(keys::stageKey(c, stage));
      if (isStageOpen(c, stage)) locks[c - 1][stage - 2]->setScale(0);
    }
  }

  backButton = addSprite("levelscreen_Back.png", {117, 604}, 0);
}

bool LevelScene::isStageOpen(int caseNumber, int stage) const {
  // Testing stage 1 first also keeps the index stage - 2 from becoming -1.
  return stage == 1 || stageKeys[caseNumber - 1][stage - 2] == keys::stageValue(caseNumber, stage);
}

bool LevelScene::isLockVisible(const eng::Sprite* lock) {
  // The constructor hides locks by scale or by position, so the visible flag alone would not tell.
  const bool scaledAway = lock->scaleX() == 0 || lock->scaleY() == 0;
  return lock->isVisible() && !scaledAway && lock->position() != kParked;
}

void LevelScene::onTouchesBegan(const eng::Touches& touches) {
  storeTouch(touches);
  if (backButton->boundingBox().containsPoint(touchPoint)) {
    clickedSound();
    switchTo("HelloWorld", 1.0f);
  }
  for (int c = 1; c <= 5; ++c) {
    if (caseFlag(c) != 1) continue;
    for (int stage = 1; stage <= 4; ++stage) {
      eng::Sprite* button = stageButtons[c - 1][stage - 1];
      if (button == nullptr) continue;  // the flag was set after this screen was built
      // A touch on a locked stage gets neither a click nor a switch.
      if (button->boundingBox().containsPoint(touchPoint) && isStageOpen(c, stage)) {
        clickedSound();
        switchTo(stageScreenId(c, stage), 1.0f);
      }
    }
  }
}

void LevelScene::onTouchesMoved(const eng::Touches& touches) {
  storeTouch(touches);
}

void LevelScene::onTouchesEnded(const eng::Touches& touches) {
  storeTouch(touches);
  logTouchUp();
}

void LevelScene::onBackKey() {
  switchTo("Map_Screen", 0);
}

void LevelScene::describe(nlohmann::json& scene) const {
  scene["stageKeys"] = stageKeys;
  nlohmann::json visible = nlohmann::json::array();
  for (const auto& row : locks) {
    nlohmann::json flags = nlohmann::json::array();
    for (const eng::Sprite* lock : row) flags.push_back(isLockVisible(lock));
    visible.push_back(flags);
  }
  scene["locksVisible"] = visible;
  int shown = 0;
  nlohmann::json buttons = nlohmann::json::array();
  // Rows are built whole or not at all, so the first button stands for its row. The search ends at
  // the first built row; with none, shown stays 0 and the list empty.
  for (int c = 1; c <= 5 && shown == 0; ++c) {
    if (stageButtons[c - 1][0] == nullptr) continue;
    shown = c;
    for (const eng::Sprite* button : stageButtons[c - 1]) buttons.push_back(button->imageName());
  }
  scene["shownCase"] = shown;
  scene["stageButtons"] = buttons;
}
