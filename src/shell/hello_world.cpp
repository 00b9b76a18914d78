#include "shell/hello_world.h"

#include "engine/action.h"
#include "game/game_state.h"

namespace {
const eng::Vec2 kHandcuffsAt{539.885986f, 540.697937f};
const eng::Vec2 kHandcuffsLowAt{539.885986f, 520.697937f};
const eng::Vec2 kInvestigationAt{498.057007f, 529.642822f};
const eng::Vec2 kInvestigationHighAt{498.057007f, 550.642822f};
const eng::Vec2 kHandPrintAt{115.572517f, 564.610535f};
const eng::Vec2 kPlayStartAt{-518.971497f, 346.953766f};
const eng::Vec2 kPlayAt{518.971497f, 346.953766f};
}  // namespace

std::unique_ptr<eng::Scene> HelloWorld::createScene(eng::Director& director) {
  return makeScreenScene<HelloWorld>(director);
}

HelloWorld::HelloWorld(eng::Director& director) : Screen(director, "HelloWorld") {
  setBackKeyEnabled(true);
  setTouchEnabled(true);
  readWindowSize();

  background = addSprite("mainscreen_bg.png", {512, 384}, 0);
  artwork = addSprite("mainscren_Vector-Smart-Object-copy-11.png", {512, 269}, 0);

  // The three small pictures grow to absolute scales (1.0 and 1.5), not to sx and sy: once grown they
  // keep their image size on every window. Their first move goes to where they already are, so each
  // rests for a second before it starts to bob.
  handcuffs = addSprite("mainscren_handcuffs.png", kHandcuffsAt, 0, false);
  handcuffs->setScale(0);
  handcuffs->runAction(eng::easeBackOut(eng::scaleTo(1.5f, 1.0f)));
  handcuffs->runAction(
      eng::repeatForever(eng::seq(eng::moveTo(1.0f, design(kHandcuffsAt.x, kHandcuffsAt.y)),
                                  eng::moveTo(1.0f, design(kHandcuffsLowAt.x, kHandcuffsLowAt.y)))));

  investigation = addSprite("mainscren_investigation.png", kInvestigationAt, 0, false);
  investigation->setScale(0);
  investigation->runAction(eng::easeBackOut(eng::scaleTo(1.5f, 1.0f)));
  investigation->runAction(eng::repeatForever(
      eng::seq(eng::moveTo(1.0f, design(kInvestigationAt.x, kInvestigationAt.y)),
               eng::moveTo(1.0f, design(kInvestigationHighAt.x, kInvestigationHighAt.y)))));

  handPrint = addSprite("mainscren_Bloody-Hand-Print---VECTOR.png", kHandPrintAt, 0, false);
  handPrint->setScale(0);
  handPrint->runAction(eng::repeatForever(eng::seq(eng::scaleTo(0.5f, 1.5f), eng::scaleTo(1.0f, 1.0f))));

  playButton = addSprite("mainscren_Play.png", kPlayStartAt, 0);
  playButton->runAction(eng::easeElasticInOut(eng::moveTo(3.5f, design(kPlayAt.x, kPlayAt.y)), 0.3f));

  startMusic();
}

void HelloWorld::startMusic() {
  eng::AudioBackend& audio = director().audio();
  if (MUSIC == 1) {
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    audio.playBackgroundMusic("BGM.mp3", true);
  } else {
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
  }
}

void HelloWorld::newGame() {
  switchTo("Map_Screen", 1.0f);
}

void HelloWorld::onTouchesBegan(const eng::Touches& touches) {
  storeTouch(touches);
  // The button answers wherever it is, also while it is still sliding in.
  if (playButton->boundingBox().containsPoint(touchPoint)) {
    clickedSound();
    const float rest = (sx + sy) / 2;
    playButton->runAction(eng::seq(eng::scaleTo(0.1f, 1.1f * rest), eng::scaleTo(0.1f, rest)));
    // Named, so a second tap while the switch is pending adds no second switch.
    scheduleOnce(
        "newGame", [this] { newGame(); }, 0.3f);
  }
}

void HelloWorld::onTouchesMoved(const eng::Touches& touches) {
  storeTouch(touches);
}

void HelloWorld::onTouchesEnded(const eng::Touches& touches) {
  storeTouch(touches);
  logTouchUp();
}

void HelloWorld::onBackKey() {
  director().end();
}

void HelloWorld::describe(nlohmann::json& scene) const {
  const eng::Vec2 at = toDesign(playButton->position());
  scene["playButton"] = {
      {"x", at.x}, {"y", at.y}, {"scaleX", playButton->scaleX()}, {"scaleY", playButton->scaleY()}};
  scene["newGamePending"] = isScheduled("newGame");
}
