#include "game/game_state.h"
#include "search/search_layout.h"
#include "search/search_scene.h"

using namespace search_layout;

void SearchScene::pressSoundButton() {
  // One factor for both axes: once pressed, the button keeps the mean of sx and sy.
  const float mean = (sx + sy) / 2;
  soundButton->runAction(eng::seq(eng::scaleTo(0.2f, 1.2f * mean), eng::scaleTo(0.2f, mean)));
  SoundBtnClicked();
}

void SearchScene::SoundBtnClicked() {
  eng::AudioBackend& audio = director().audio();
  if (MUSIC == 1) {
    soundButton->setImage("mute-sound.png");
    MUSIC = 0;
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
  } else {
    soundButton->setImage("sound.png");
    MUSIC = 1;
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    // Stopped music cannot be resumed, so it starts again from the top.
    audio.playBackgroundMusic(kMusic, true);
  }
}

void SearchScene::Home_popup() {
  PopupNodes& nodes = openPopup(PopupKind::Home);
  addPopupBackdrop(nodes, "home_frame.png", kPopupCentre, kPopupZ);
  std::vector<std::unique_ptr<eng::MenuItem>> items;
  items.push_back(makeItem("yes_btn.png", kLeftButton, [this] { clicked_Yes(); }));
  items.push_back(makeItem("no_btn.png", kRightButton, [this] { clicked_No(); }));
  addPopupMenu(nodes, std::move(items));
  refreshPopupMenus();
  // The engine keeps running: the clock goes on behind the question.
  setTouchEnabled(false);
}

void SearchScene::clicked_Yes() {
  clickedSound();
  director().resume();
  switchTo("HelloWorld", kFade);
}

void SearchScene::clicked_No() {
  clickedSound();
  director().resume();
  closePopup(PopupKind::Home);
}

void SearchScene::Pause() {
  PopupNodes& nodes = openPopup(PopupKind::Pause);
  addPopupBackdrop(nodes, "pause_frame.png", kPopupCentre, kPopupZ);
  std::vector<std::unique_ptr<eng::MenuItem>> items;
  items.push_back(makeItem("pause_play_btn.png", kMiddleButton, [this] { ResumeBtnClicked(); }));
  addPopupMenu(nodes, std::move(items));
  refreshPopupMenus();
  // Schedules and actions stand still; sound and music go on, and menus still take taps.
  director().pause();
  setTouchEnabled(false);
}

void SearchScene::ResumeBtnClicked() {
  clickedSound();
  director().resume();
  closePopup(PopupKind::Pause);
}

void SearchScene::onBackKey() {
  // A paused engine would hold the map and every later fade still.
  director().resume();
  switchTo("Map_Screen", 0);
}
