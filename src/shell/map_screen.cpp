/*
 * Places the five case markers, dims the closed ones and turns a touch into a chosen case and a
 * request for the level select. The solved keys are read once during construction and serve both
 * the opacity and the touch tests, so a newly solved case shows when the map is next built. The
 * choice travels to the level select through the case flags, which that screen reads in its
 * constructor, so they must be set before it is built.
 */
#include "shell/map_screen.h"

#include "engine/action.h"
#include "game/game_state.h"

namespace {

struct MarkerPlace {
  const char* image;
  eng::Vec2 at;
};

const std::array<MarkerPlace, 5> kMarkers{{
    {"map-screen_1.png", {240.435715f, 437.826477f}},
    {"map-screen_2.png", {349.223572f, 230.221664f}},
    {"map-screen_3.png", {541.993652f, 272.131714f}},
    {"map-screen_4.png", {648.835999f, 442.852448f}},
    {"map-screen_5.png", {789.562988f, 484.762512f}},
}};

constexpr std::uint8_t kClosedOpacity = 150;
constexpr std::uint8_t kOpenOpacity = 255;

}  // namespace

std::unique_ptr<eng::Scene> Map_Screen::createScene(eng::Director& director) {
  return makeScreenScene<Map_Screen>(director);
}

Map_Screen::Map_Screen(eng::Director& director) : Screen(director, "Map_Screen") {
  setBackKeyEnabled(true);
  setTouchEnabled(true);
  readWindowSize();

  background = addSprite("map-screen_bg.png", {512, 384}, 0);
  mapPicture = addSprite("map-screen_Map.png", {512, 350}, 0);
  for (int c = 1; c <= 5; ++c) {
    markers[c - 1] = addSprite(kMarkers[c - 1].image, kMarkers[c - 1].at, 0);
    // Every marker after the first starts dimmed; the loop over the solved keys below brightens
    // those that turn out to be open.
    if (c > 1) markers[c - 1]->setOpacity(kClosedOpacity);
  }
  homeButton = addSprite("home_btn.png", {201, 576}, 0);

  eng::KeyValueStore& store = director.store();
  for (int c = 1; c <= 4; ++c) solvedKeys[c - 1] = store.getInteger(keys::solvedKey(c));
  for (int c = 1; c <= 4; ++c) {
    // Solving case c opens case c + 1, whose zero-based index is c: a solved case 2 brightens
    // markers[2], the third marker. Case 5 has no successor, so four keys are enough.
    if (solvedKeys[c - 1] == keys::kSolvedValue) markers[c]->setOpacity(kOpenOpacity);
  }
}

bool Map_Screen::isCaseOpen(int caseNumber) const {
  // Case 1 has no predecessor, and testing it first avoids index -1. Case 4 looks at
  // solvedKeys[2], the key of case 3.
  return caseNumber == 1 || solvedKeys[caseNumber - 2] == keys::kSolvedValue;
}

void Map_Screen::pulse(eng::Sprite* marker) {
  // The pulse ends on the value it is measured from, so repeated touches do not make the marker
  // grow. With rest at 0.5 it swells to 0.6 and returns, 0.4 seconds in all.
  const float rest = (sx + sy) / 2;
  marker->runAction(eng::seq(eng::scaleTo(0.2f, 1.2f * rest), eng::scaleTo(0.2f, rest)));
}

void Map_Screen::chooseCase(int caseNumber) {
  // Writing all five flags clears the earlier choice. The level select builds a row of buttons for
  // each flag that is 1, so a leftover flag would stack two rows on the same places.
  for (int c = 1; c <= 5; ++c) caseFlag(c) = c == caseNumber ? 1 : 0;
}

void Map_Screen::onTouchesBegan(const eng::Touches& touches) {
  storeTouch(touches);
  // Every test runs on the same touch whatever the earlier ones did: a switch only takes effect at
  // the next frame, and of several requests only the first is heeded.
  if (homeButton->boundingBox().containsPoint(touchPoint)) {
    clickedSound();
    switchTo("HelloWorld", 1.0f);
  }
  if (markers[0]->boundingBox().containsPoint(touchPoint)) {
    chooseCase(1);
    clickedSound();
    pulse(markers[0]);
    switchTo("LevelScene", 1.0f);
  }
  // A closed case 2 still answers with a click and a pulse (and even takes the choice), while the
  // closed markers 3 to 5 stay silent: the map has always behaved that way.
  if (markers[1]->boundingBox().containsPoint(touchPoint)) {
    chooseCase(2);
    clickedSound();
    pulse(markers[1]);
    if (isCaseOpen(2)) switchTo("LevelScene", 1.0f);
  }
  for (int c = 3; c <= 5; ++c) {
    if (markers[c - 1]->boundingBox().containsPoint(touchPoint) && isCaseOpen(c)) {
      clickedSound();
      pulse(markers[c - 1]);
      // Choosing after the pulse is soon enough, because the level select is not built before the
      // next frame.
      chooseCase(c);
      switchTo("LevelScene", 1.0f);
    }
  }
}

void Map_Screen::onTouchesMoved(const eng::Touches& touches) {
  storeTouch(touches);
}

void Map_Screen::onTouchesEnded(const eng::Touches& touches) {
  storeTouch(touches);
  logTouchUp();
}

void Map_Screen::onBackKey() {
  switchTo("HelloWorld", 0);
}

void Map_Screen::describe(nlohmann::json& scene) const {
  scene["solvedKeys"] = solvedKeys;
  nlohmann::json opacity = nlohmann::json::array();
  nlohmann::json pulsing = nlohmann::json::array();
  for (const eng::Sprite* m : markers) {
    opacity.push_back(static_cast<int>(m->opacity()));
    pulsing.push_back(m->numberOfRunningActions() > 0);
  }
  scene["markerOpacity"] = opacity;
  scene["markerPulsing"] = pulsing;
}
