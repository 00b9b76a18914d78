#pragma once
// The arrest sequence that ends every case: the two suspects on a popup, the jail scene for the guilty
// one, the wrong-choice stamp for the other. Each finale screen is a CaseFinale carrying its case's
// FinaleData row and runs its own task (laboratory, puzzle, shirts) before calling ArrestSuspect().
//
// Decisions the row does not say:
// - Every timed step is a one-shot schedule on the layer named after the step ("SuspectCame", "Repeat",
//   …), so asking for a step that is already waiting neither doubles it nor restarts its delay.
// - ArrestSuspect() opens the popup once; a second call while the popup or the jail scene is up is
//   ignored, so a host cannot stack two choice menus.
// - A wrong choice is final. A guilty tap during the wrong delay still starts the jail scene, but the
//   phase stays "rejected": the crime scene switch comes first and its fade ends before goNext could run,
//   so the case is never solved that way.
// - The back key leaves for the case map at once in every phase and writes nothing. Once a fade has
//   started the Director delivers no back key, so it cannot undo a switch already under way.

#include <string>
#include <vector>

#include "finale/finale_data.h"
#include "game/screen.h"

class CaseFinale : public Screen {
 public:
  enum class Phase { Task, Choosing, Jailing, Solved, Rejected };

  CaseFinale(eng::Director& director, const FinaleData& data);

  // Opens the choice popup and turns the layer's own touches off (its menu keeps answering).
  void ArrestSuspect();
  // The guilty suspect's item: hides the popup and starts the jail time line.
  void JailSuspect();
  // The innocent suspect's item: the stamp, then the crime scene after the case's wrong delay.
  void WrongMatch();

  // The timed steps of the time line, each run once by its schedule.
  void SuspectCame();
  void SuspectJail();
  void ArrestSound();
  void StempSound();
  void SuspectArrest();
  void goNext();
  void Repeat();

  void onBackKey() override;
  // finale, phase, wrongMessages (stamps made so far), jailShown, criminal (design position once the
  // jail scene is up). Positions in reports are [x, y] in design coordinates.
  void describe(nlohmann::json& scene) const override;

  Phase phase() const { return phase_; }
  const FinaleData& finaleData() const { return data_; }
  static const char* phaseName(Phase phase);

 protected:
  // Runs first in ArrestSuspect, before the popup is built: the host hides what its task left on screen.
  virtual void beforeChoice() {}

  // [x, y] in design coordinates of a node's position, for describe().
  nlohmann::json designPoint(const eng::Node& node) const;

 private:
  void popStamp(eng::Node* stamp);

  FinaleData data_;
  Phase phase_ = Phase::Task;

  eng::Sprite* suspectBackground = nullptr;
  eng::Sprite* arrestPopup = nullptr;
  std::vector<eng::MenuItem*> suspectItems;
  eng::Menu* suspectMenu = nullptr;
  eng::Sprite* jailBackground = nullptr;
  eng::Sprite* criminal = nullptr;
  eng::Sprite* guiltyJail = nullptr;
  eng::Sprite* arrestedStamp = nullptr;
  eng::Sprite* wrongMessage = nullptr;
  int wrongMessages_ = 0;
};
