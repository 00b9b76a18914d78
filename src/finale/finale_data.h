#pragma once
// One row per case: what the arrest sequence at the end of the case shows and where it leads.

#include <string>

#include "engine/geometry.h"

struct FinaleData {
  int caseNumber;
  std::string screenId;  // "Puzzle_1", "Laboratory", "Puzzle_3", "Puzzle_4", "Puzzle_5"
  int guiltySuspect;     // 1 or 2
  eng::Vec2 criminalStart;
  eng::Vec2 criminalStop;
  eng::Vec2 wrongMessagePosition;
  float wrongDelay;
  int jailZ;
  char timing;  // 'A' (cases 1–4) or 'B' (case 5)
  std::string solvedKey;
  std::string afterSolving;  // screen identifier
  float afterSolvingFade;
  std::string crimeScene;  // screen identifier
  std::string popupImage;
  std::string suspect1Image;
  std::string suspect2Image;
  std::string criminalImage;
};

constexpr eng::Vec2 kSuspect1Position{365, 415};
constexpr eng::Vec2 kSuspect2Position{670, 415};

// 1 … 5; anything else is asserted and clamped in a release build.
const FinaleData& finaleDataFor(int caseNumber);
