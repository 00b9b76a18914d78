#include "engine/particles/particle_system.h"
#include "game/game_state.h"
#include "search/search_layout.h"
#include "search/search_scene.h"

using namespace search_layout;

void SearchScene::requestHint() {
  if (HINTS == 0) {
    // Dimmed only when touched at zero, not when the last hint is spent.
    hintButton->setOpacity(100);
    return;
  }
  HINTS -= 1;
  director().store().setInteger(keys::kHints, HINTS);
  director().store().flush();
  hintLabel->setString(std::to_string(HINTS));
  ShowHints();
}

void SearchScene::ShowHints() {
  playEffect("magical_stars.mp3");
  // All ten in order, whichever set is active: during the swap the hint already points at the
  // second set, and after the tenth find it has nothing left to show but was paid for all the same.
  for (int k = 0; k < 10; ++k) {
    if (objectState[k] != kNotFound) continue;
    auto sparkle = eng::ParticleSystem::create(effectDescriptions, "Hint_Partical.plist");
    sparkle->setPosition(objectSprites[k]->position());
    hintMarker = addChild(std::move(sparkle), kObjectZ);
    hintMarkedObject = k + 1;
    return;
  }
}
