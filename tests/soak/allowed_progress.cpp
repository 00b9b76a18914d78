/*
 * Builds a table of the values each stored key may hold and looks a store's entries up in it. The
 * seed that opens the stages uses the same key builders and the same number formula as the table,
 * so a store holding just that seed passes the check. Keys absent from a store are not reported.
 */
#include "allowed_progress.h"

#include <set>

namespace {

constexpr int kCases = 5;
constexpr int kSolvedValue = 10002;
// A hint use writes what is left: at most one less than the largest grant (3), never below 0.
constexpr int kFewestHintsLeft = 0;
constexpr int kMostHintsLeft = 2;

std::string stageKey(int caseNumber, int stage) {
  return "lvl_" + std::to_string(caseNumber) + "_" + std::to_string(stage);
}

std::string solvedKey(int caseNumber) {
  return "Case" + std::to_string(caseNumber) + "Solve";
}

std::map<std::string, std::set<int>> allowedValues() {
  std::map<std::string, std::set<int>> allowed;
  for (int c = 1; c <= kCases; ++c) {
    // Stages start at 2 because stage 1 has no key here; case 3, stage 2 gives lvl_3_2 = 3002.
    for (int stage = 2; stage <= 4; ++stage) allowed[stageKey(c, stage)] = {c * 1000 + stage};
    allowed[solvedKey(c)] = {kSolvedValue};
  }
  for (int left = kFewestHintsLeft; left <= kMostHintsLeft; ++left) allowed["get_Hints"].insert(left);
  return allowed;
}

}  // namespace

std::map<std::string, int> everyStageOpen() {
  std::map<std::string, int> entries;
  for (int c = 1; c <= kCases; ++c) {
    for (int stage = 2; stage <= 4; ++stage) entries[stageKey(c, stage)] = c * 1000 + stage;
    // The last case stays unsolved in the seed, though the check accepts its solved key.
    if (c < kCases) entries[solvedKey(c)] = kSolvedValue;
  }
  return entries;
}

std::vector<std::string> unwritableEntries(const std::map<std::string, int>& entries) {
  // Built on the first call and reused by later checks.
  static const std::map<std::string, std::set<int>> allowed = allowedValues();
  std::vector<std::string> problems;
  for (const auto& [key, value] : entries) {
    const auto found = allowed.find(key);
    if (found == allowed.end()) {
      problems.push_back("unknown key '" + key + "' = " + std::to_string(value));
    } else if (found->second.count(value) == 0) {
      problems.push_back("key '" + key + "' holds " + std::to_string(value) +
                         ", which the game never writes");
    }
  }
  return problems;
}
