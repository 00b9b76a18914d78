#include "finale/case_finale.h"

#include "game/game_state.h"

namespace {

// Far above the top edge: the bars fall from here onto the criminal.
constexpr eng::Vec2 kGuiltyJailStart{510.054474f, 5383.918945f};
constexpr eng::Vec2 kGuiltyJailRest{510.054474f, 383.918945f};
constexpr eng::Vec2 kArrestedStampPosition{225.357819f, 531.698547f};
constexpr eng::Vec2 kScreenCentre{512, 384};

// Above the popup (z 50, 51) and under the wrong-choice stamp (z 500).
constexpr int kSuspectMenuZ = 203;
constexpr int kWrongMessageZ = 500;

}  // namespace

CaseFinale::CaseFinale(eng::Director& director, const FinaleData& data)
    : Screen(director, data.screenId), data_(data) {
  setBackKeyEnabled(true);
  readWindowSize();
}

const char* CaseFinale::phaseName(Phase phase) {
  switch (phase) {
    case Phase::Task:
      return "task";
    case Phase::Choosing:
      return "choosing";
    case Phase::Jailing:
      return "jailing";
    case Phase::Solved:
      return "solved";
    case Phase::Rejected:
      return "rejected";
  }
  return "task";
}

void CaseFinale::ArrestSuspect() {
  if (suspectMenu != nullptr) return;
  beforeChoice();

  suspectBackground = addSprite("suspect_bg.png", kScreenCentre, 50);
  arrestPopup = addSprite(data_.popupImage, kScreenCentre, 51);

  auto menu = eng::Menu::create();
  menu->setPosition(0, 0);
  const bool firstIsGuilty = data_.guiltySuspect == 1;
  auto onFirst = [this, firstIsGuilty] { firstIsGuilty ? JailSuspect() : WrongMatch(); };
  auto onSecond = [this, firstIsGuilty] { firstIsGuilty ? WrongMatch() : JailSuspect(); };
  suspectItems.push_back(menu->addItem(makeItem(data_.suspect1Image, kSuspect1Position, onFirst)));
  suspectItems.push_back(menu->addItem(makeItem(data_.suspect2Image, kSuspect2Position, onSecond)));
  suspectMenu = addChild(std::move(menu), kSuspectMenuZ);

  setTouchEnabled(false);
  if (phase_ == Phase::Task) phase_ = Phase::Choosing;
}

void CaseFinale::JailSuspect() {
  clickedSound();

  // Scale 0 rather than removal: the items then take no taps, and the choice cannot be made twice.
  suspectBackground->setScale(0);
  arrestPopup->setScale(0);
  for (eng::MenuItem* item : suspectItems) item->setScale(0);

  // Same z for all four, added in this order, so each later picture lies over the one before.
  jailBackground = addSprite("jail_bg.png", kScreenCentre, data_.jailZ);
  criminal = addSprite(data_.criminalImage, data_.criminalStart, data_.jailZ);
  guiltyJail = addSprite("jail_Guilty_Jail.png", kGuiltyJailStart, data_.jailZ);
  arrestedStamp = addSprite("jail_Arrested.png", kArrestedStampPosition, data_.jailZ);
  arrestedStamp->setScale(0);

  scheduleOnce(
      "SuspectCame", [this] { SuspectCame(); }, 0.8f);
  if (data_.timing == 'B') {
    // Case 5 runs its whole time line from the tap, so the bars fall while the criminal still slides.
    scheduleOnce(
        "SuspectJail", [this] { SuspectJail(); }, 2.0f);
    scheduleOnce(
        "SuspectArrest", [this] { SuspectArrest(); }, 3.0f);
  }
  if (phase_ == Phase::Choosing) phase_ = Phase::Jailing;
}

void CaseFinale::SuspectCame() {
  criminal->runAction(
      eng::easeBackInOut(eng::moveTo(0.8f, design(data_.criminalStop.x, data_.criminalStop.y))));
  if (data_.timing == 'A') {
    scheduleOnce(
        "SuspectJail", [this] { SuspectJail(); }, 2.0f);
    scheduleOnce(
        "SuspectArrest", [this] { SuspectArrest(); }, 4.0f);
  }
}

void CaseFinale::SuspectJail() {
  guiltyJail->runAction(eng::moveTo(1.0f, design(kGuiltyJailRest.x, kGuiltyJailRest.y)));
  scheduleOnce(
      "ArrestSound", [this] { ArrestSound(); }, 1.0f);
}

void CaseFinale::ArrestSound() {
  playEffect("Close Vault.mp3");
  scheduleOnce(
      "StempSound", [this] { StempSound(); }, 0.2f);
}

void CaseFinale::StempSound() {
  playEffect("Stamp.wav");
}

void CaseFinale::SuspectArrest() {
  if (data_.timing == 'B') playEffect("Stamp.wav");
  popStamp(arrestedStamp);
  scheduleOnce(
      "goNext", [this] { goNext(); }, 1.1f);
}

void CaseFinale::goNext() {
  director().store().setInteger(data_.solvedKey, keys::kSolvedValue);
  phase_ = Phase::Solved;
  switchTo(data_.afterSolving, data_.afterSolvingFade);
}

void CaseFinale::WrongMatch() {
  playEffect("Wrong_tap.wav");
  // A second wrong tap lays a new stamp over the first; the handle follows the newest.
  wrongMessage = addSprite("wrong_text.png", data_.wrongMessagePosition, kWrongMessageZ);
  wrongMessage->setScale(0);
  popStamp(wrongMessage);
  ++wrongMessages_;
  scheduleOnce(
      "Repeat", [this] { Repeat(); }, data_.wrongDelay);
  phase_ = Phase::Rejected;
}

void CaseFinale::Repeat() {
  switchTo(data_.crimeScene, 2.0f);
}

// Plain factors, not sx and sy: both stamps end at their image's own pixel size on any window.
void CaseFinale::popStamp(eng::Node* stamp) {
  stamp->runAction(eng::seq(eng::scaleTo(0.3f, 3.0f), eng::scaleTo(0.1f, 1.0f)));
}

void CaseFinale::onBackKey() {
  switchTo("Map_Screen", 0);
}

nlohmann::json CaseFinale::designPoint(const eng::Node& node) const {
  const eng::Vec2 p = toDesign(node.position());
  return nlohmann::json::array({p.x, p.y});
}

void CaseFinale::describe(nlohmann::json& scene) const {
  scene["finale"] = data_.screenId;
  scene["phase"] = phaseName(phase_);
  scene["wrongMessages"] = wrongMessages_;
  scene["jailShown"] = jailBackground != nullptr;
  if (criminal != nullptr) scene["criminal"] = designPoint(*criminal);
}
