/*
 * Defines the globals that screens share in memory and builds the names under which progress is
 * stored; resetting the globals leaves the stored progress untouched.
 */
#include "game/game_state.h"

#include <cassert>

int MUSIC = 1;
int HINTS = 0;
int LEVELS_1 = 0;
int LEVELS_2 = 0;
int LEVELS_3 = 0;
int LEVELS_4 = 0;
int LEVELS_5 = 0;
int SCORE = 0;

void resetSharedValues() {
  MUSIC = 1;
  HINTS = 0;
  LEVELS_1 = LEVELS_2 = LEVELS_3 = LEVELS_4 = LEVELS_5 = 0;
  SCORE = 0;
}

// Returns the global itself, so caseFlag(2) = 1 sets LEVELS_2. With asserts compiled out, a number
// outside 1 to 5 reaches LEVELS_5.
int& caseFlag(int caseNumber) {
  assert(caseNumber >= 1 && caseNumber <= 5);
  switch (caseNumber) {
    case 1:
      return LEVELS_1;
    case 2:
      return LEVELS_2;
    case 3:
      return LEVELS_3;
    case 4:
      return LEVELS_4;
    default:
      return LEVELS_5;
  }
}

namespace keys {

std::string stageKey(int caseNumber, int stage) {
  return "lvl_" + std::to_string(caseNumber) + "_" + std::to_string(stage);
}

std::string solvedKey(int caseNumber) {
  return "Case" + std::to_string(caseNumber) + "Solve";
}

}  // namespace keys
