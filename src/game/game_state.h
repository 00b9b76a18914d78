#pragma once
// The values every screen shares for one run, and the names of the stored progress keys.
// The shared values are plain globals by design: any screen reads and writes them directly.

#include <string>

extern int MUSIC;     // 1 = sound effects and music on, 0 = off
extern int HINTS;     // hints left in the running search stage
extern int LEVELS_1;  // chosen-case flags: 1 = the level select shows that case
extern int LEVELS_2;
extern int LEVELS_3;
extern int LEVELS_4;
extern int LEVELS_5;
extern int SCORE;  // score of the last game-over pop-up

// Puts every shared value back to its launch value (MUSIC 1, the rest 0).
void resetSharedValues();

// The chosen-case flag of case 1 … 5.
int& caseFlag(int caseNumber);

namespace keys {
constexpr int kSolvedValue = 10002;
// "lvl_C_N": stage n (2 … 4) of case c is open when it holds exactly stageValue(c, n).
std::string stageKey(int caseNumber, int stage);
constexpr int stageValue(int caseNumber, int stage) {
  return caseNumber * 1000 + stage;
}
// "CaseNSolve": case n solved when it holds exactly kSolvedValue.
std::string solvedKey(int caseNumber);
constexpr const char* kHints = "get_Hints";
}  // namespace keys
