#include "game/game_state.h"
#include "search/search_layout.h"
#include "search/search_scene.h"

using namespace search_layout;

void SearchScene::Avidnce_Found() {
  // Nothing opens over the game-over pop-up, and the clue comes once per visit.
  if (gameOverShown || evidenceShown || !data_.clueImage) return;
  evidenceShown = true;

  PopupNodes& nodes = openPopup(PopupKind::Clue);
  auto item = makeItem(*data_.clueImage, data_.cluePosition.value_or(eng::Vec2{}), [this] { Clue_found(); });
  item->runAction(eng::repeatForever(eng::seq(eng::scaleTo(0.5f, 3.0f), eng::scaleTo(1.0f, 1.0f))));
  std::vector<std::unique_ptr<eng::MenuItem>> items;
  items.push_back(std::move(item));
  addPopupMenu(nodes, std::move(items));
  clueItem = nodes.itemA;
  refreshPopupMenus();
  setTouchEnabled(false);
}

void SearchScene::Clue_found() {
  if (gameOverShown || isPopupOpen(PopupKind::Inventory)) return;
  // A crime scene comes here straight from its tenth find, with no clue in between.
  evidenceShown = true;
  if (isPopupOpen(PopupKind::Clue)) closePopup(PopupKind::Clue);

  PopupNodes& nodes = openPopup(PopupKind::Inventory);
  addPopupBackdrop(nodes, data_.inventoryPopupImage.value_or(""), kPopupCentre, kPopupZ);
  for (int i = 0; i < data_.tickCount && i < static_cast<int>(kTicks.size()); ++i) {
    popupTick = addSprite("inventory_tick.png", kTicks[i], kPopupZ);
  }
  std::vector<std::unique_ptr<eng::MenuItem>> items;
  items.push_back(makeItem("inventory_ok.png", kMiddleButton, [this] { goNext(); }));
  addPopupMenu(nodes, std::move(items));
  refreshPopupMenus();

  // The stage counts as completed now, before OK: whatever ends the visit later keeps the unlock.
  if (data_.unlockKey) director().store().setInteger(*data_.unlockKey, data_.unlockValue);
  caseFlag(data_.caseFlag) = 1;
  setTouchEnabled(false);
}

void SearchScene::goNext() {
  switchTo(data_.nextScene, kFade);
}

void SearchScene::leaveForFinale() {
  // Straight from the touch that found the tenth object; no key is written on the way.
  if (finaleRequested) return;
  finaleRequested = true;
  caseFlag(data_.caseFlag) = 1;
  switchTo(data_.nextScene, kFade);
}
