#include <cstdio>

#include "game/game_state.h"
#include "search/search_layout.h"
#include "search/search_scene.h"

using namespace search_layout;

void SearchScene::Timer() {
  if (gameOverShown) return;
  // The clock stops at zero rather than running on to "-1": the second after 00:00 belongs to the
  // game-over pop-up, and the label keeps reading 00:00 under it.
  if (secondsLeft > 0) secondsLeft -= 1;
  updateClockLabel();
  if (secondsLeft < 1)
    scheduleOnce(
        "GameOver", [this] { GameOver(); }, 1.0f);
}

void SearchScene::updateClockLabel() {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", (secondsLeft / 60) % 60, secondsLeft % 60);
  clockLabel->setString(text);
}

void SearchScene::GameOver() {
  // A Timer tick in the same frame may have asked again; the pop-up comes once.
  if (gameOverShown) return;
  gameOverShown = true;

  PopupNodes& nodes = openPopup(PopupKind::GameOver);
  nodes.background = addSprite("bg_popup.png", kPopupCentre, kTopZ);
  nodes.frame = addSprite("Game-over_frame.png", kGameOverFrame, kTopZ);
  SCORE = score;
  gameOverScoreLabel = addLabel("0", 35, {255, 0, 0}, kGameOverScore, kTopZ);
  gameOverScoreLabel->setString(std::to_string(score));
  std::vector<std::unique_ptr<eng::MenuItem>> items;
  items.push_back(makeItem("home_btn.png", kLeftButton, [this] { goHome(); }));
  items.push_back(makeItem("restart_btn.png", kRightButton, [this] { Restart(); }));
  addPopupMenu(nodes, std::move(items));
  refreshPopupMenus();

  unschedule("Timer");
  setTouchEnabled(false);
}

void SearchScene::goHome() {
  clickedSound();
  setTouchEnabled(true);
  switchTo("HelloWorld", kFade);
}

void SearchScene::Restart() {
  clickedSound();
  setTouchEnabled(true);
  // A new scene of the very same stage, built from scratch by its own factory.
  switchTo(screenId(), kFade);
}
