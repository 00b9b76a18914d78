#pragma once
// The engine's error policy, in one sentence: an operation that can fail logs the name and the
// reason once, falls back to something visible or silent (a placeholder image, a quiet sound, an
// empty particle effect, an in-memory store) and carries on; nothing in the engine throws across a
// call-back or crashes the game over a missing or damaged file. Asserts are kept for a caller's misuse.
//
// Two kinds of line: a warning or an error (a missing file, a device that cannot open) always reaches
// standard error; a debug line (a touch, a miss, an advertisement request) only while the debug log
// is shown. It is shown unless the program hides it: scripted play and tests read those lines, while
// a player's terminal beside a window should stay quiet.

#include <set>
#include <string>

namespace eng {

// A warning or an error: one printf-style line to standard error; a trailing newline is added.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A debug line, written like logLine while the debug log is shown and dropped otherwise.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether debug lines reach standard error; true until changed.
void showDebugLog(bool shown);
bool debugLogShown();

// Remembers which problems were already reported, so a missing file is logged once, not every frame.
class LogOnce {
 public:
  // True the first time a key is seen.
  bool first(const std::string& key) { return seen_.insert(key).second; }

 private:
  std::set<std::string> seen_;
};

}  // namespace eng
