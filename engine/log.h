#pragma once
// The engine's error policy, in one sentence: an operation that can fail logs the name and the
// reason once, falls back to something visible or silent (a placeholder image, a quiet sound, an
// empty particle effect, an in-memory store) and carries on; nothing in the engine throws across a
// call-back or crashes the game over a missing or damaged file. Asserts are kept for a caller's misuse.

#include <set>
#include <string>

namespace eng {

// One printf-style line to standard error per call; a trailing newline is added.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Remembers which problems were already reported, so a missing file is logged once, not every frame.
class LogOnce {
 public:
  // True the first time a key is seen.
  bool first(const std::string& key) { return seen_.insert(key).second; }

 private:
  std::set<std::string> seen_;
};

}  // namespace eng
