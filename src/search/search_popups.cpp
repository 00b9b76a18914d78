/*
 * Keeps track of which pop-ups are open and which of their menus take taps. An opening starts with
 * openPopup, and the backdrop and menu helpers then fill the node handles it returns. closePopup
 * shrinks those nodes and recomputes the menus. Opening does not recompute them by itself, so
 * refreshPopupMenus has to run once the new menu is in place.
 */
#include <algorithm>

#include "search/search_layout.h"
#include "search/search_scene.h"

using namespace search_layout;

const char* SearchScene::popupName(PopupKind kind) {
  switch (kind) {
    case PopupKind::Pause:
      return "pause";
    case PopupKind::Home:
      return "home";
    case PopupKind::Clue:
      return "clue";
    case PopupKind::Inventory:
      return "inventory";
    case PopupKind::GameOver:
      return "gameover";
  }
  return "none";
}

bool SearchScene::hasBackdrop(PopupKind kind) {
  return kind != PopupKind::Clue;
}

bool SearchScene::isPopupOpen(PopupKind kind) const {
  return std::find(openPopups.begin(), openPopups.end(), kind) != openPopups.end();
}

std::string SearchScene::topmostPopup() const {
  // The game-over pop-up is drawn over everything, whatever opened when.
  if (isPopupOpen(PopupKind::GameOver)) return popupName(PopupKind::GameOver);
  return openPopups.empty() ? "none" : popupName(openPopups.back());
}

SearchScene::PopupNodes& SearchScene::openPopup(PopupKind kind) {
  // Removing the kind first keeps each kind in the list once: with Pause, Home open, reopening
  // Pause gives Home, Pause.
  openPopups.erase(std::remove(openPopups.begin(), openPopups.end(), kind), openPopups.end());
  openPopups.push_back(kind);
  // The enum value is the index, so a new PopupKind also needs a larger popups array.
  PopupNodes& nodes = popups[static_cast<int>(kind)];
  // Handles from an earlier opening are dropped, so closePopup skips parts this opening never
  // adds.
  nodes = PopupNodes{};
  return nodes;
}

void SearchScene::addPopupBackdrop(PopupNodes& nodes, const std::string& frameImage, eng::Vec2 framePosition,
                                   int z) {
  nodes.background = addSprite("bg_popup.png", kPopupCentre, z);
  nodes.frame = addSprite(frameImage, framePosition, z);
}

eng::Menu* SearchScene::addPopupMenu(PopupNodes& nodes, std::vector<std::unique_ptr<eng::MenuItem>> items) {
  auto menu = eng::Menu::create();
  // At the origin, so the items' positions are layer positions.
  menu->setPosition(0, 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    eng::MenuItem* item = menu->addItem(std::move(items[i]));
    // Only the first two items get a handle; further ones still join the menu.
    if (i == 0) nodes.itemA = item;
    if (i == 1) nodes.itemB = item;
  }
  nodes.menu = addChild(std::move(menu), kTopZ);
  return nodes.menu;
}

void SearchScene::closePopup(PopupKind kind) {
  PopupNodes& nodes = popups[static_cast<int>(kind)];
  // Closed pop-ups stay in the scene, shrunk away, which also makes their menu unreachable.
  if (nodes.background) nodes.background->setScale(0);
  if (nodes.frame) nodes.frame->setScale(0);
  if (nodes.menu) nodes.menu->setScale(0);
  // Must come before the refresh, or the closed pop-up's backdrop would still count as covering
  // the others.
  openPopups.erase(std::remove(openPopups.begin(), openPopups.end(), kind), openPopups.end());
  refreshPopupMenus();
  // Closing the home question while the clue came up behind it must not hand the picture back.
  if (openPopups.empty() && !gameOverShown) setTouchEnabled(true);
}

void SearchScene::refreshPopupMenus() {
  if (gameOverShown) {
    for (PopupKind kind : openPopups) {
      eng::Menu* menu = popups[static_cast<int>(kind)].menu;
      if (menu) menu->setEnabled(kind == PopupKind::GameOver);
    }
    return;
  }
  // Walks from newest to oldest. Each menu is set before its own backdrop counts, so a pop-up
  // never disables itself. With Home then Clue open, both stay enabled; with Home then Pause, only
  // Pause does.
  bool covered = false;
  for (auto it = openPopups.rbegin(); it != openPopups.rend(); ++it) {
    eng::Menu* menu = popups[static_cast<int>(*it)].menu;
    if (menu) menu->setEnabled(!covered);
    if (hasBackdrop(*it)) covered = true;
  }
}
