/*
 * Turns one line of text into a ScriptLine: it trims the line, splits it into words and matches
 * the first word against the command tables and the two special commands. Failures come back as a
 * Bad value carrying a message rather than as exceptions, so the caller decides what a bad line
 * does to the run.
 */
#include "app/script_line.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Runs of whitespace count as one separator, so no empty word is produced; a line of whitespace
// alone gives an empty list.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isScriptSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isScriptSpace(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isScriptSpace(text[first])) ++first;
  while (last > first && isScriptSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Accepts text only when strtod consumes all of it, so "12px" fails, while forms such as "1e3"
// pass. Infinities and NaN are refused because they would spoil the coordinates and frame counts
// computed later. On failure the output is left untouched.
bool parseNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

ScriptLine bad(std::string message) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Bad;
  line.error = std::move(message);
  return line;
}

ScriptLine of(ScriptLine::Kind kind) {
  ScriptLine line;
  line.kind = kind;
  return line;
}

struct Command {
  const char* word;
  ScriptLine::Kind kind;
};
// Commands that take a point, kept apart from the bare ones so each table needs a single argument
// check.
constexpr Command kTouchCommands[] = {{"tap", ScriptLine::Kind::Tap},
                                      {"down", ScriptLine::Kind::Down},
                                      {"move", ScriptLine::Kind::Move},
                                      {"up", ScriptLine::Kind::Up}};
constexpr Command kBareCommands[] = {{"back", ScriptLine::Kind::Back},
                                     {"background", ScriptLine::Kind::Background},
                                     {"foreground", ScriptLine::Kind::Foreground},
                                     {"state", ScriptLine::Kind::State},
                                     {"quit", ScriptLine::Kind::Quit}};

}  // namespace

bool isScriptSpace(char c) {
  // The C locale's whitespace, as the script's authors' tools see it.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

ScriptLine readScriptLine(const std::string& rawLine) {
  const std::string line = trimmed(rawLine);
  if (line.empty() || line[0] == '#') return of(ScriptLine::Kind::Blank);
  const std::vector<std::string> words = splitWords(line);
  // The first word exists because the trimmed line is not empty here; that also keeps the
  // subtraction below from wrapping around.
  const std::string& command = words[0];
  const std::size_t arguments = words.size() - 1;
  auto wrongArguments = [&](const char* form) { return bad("'" + command + "' expects " + form); };

  for (const Command& touch : kTouchCommands) {
    if (command != touch.word) continue;
    if (arguments != 2) return wrongArguments("X Y");
    ScriptLine result = of(touch.kind);
    if (!parseNumber(words[1], &result.x) || !parseNumber(words[2], &result.y)) {
      return bad("'" + command + "' needs two numbers, not '" + words[1] + " " + words[2] + "'");
    }
    return result;
  }
  if (command == "wait") {
    if (arguments != 1) return wrongArguments("S (seconds)");
    ScriptLine result = of(ScriptLine::Kind::Wait);
    // The upper bound keeps one line from asking for an endless run; both ends, 0 and 3600, are
    // accepted.
    if (!parseNumber(words[1], &result.seconds) || result.seconds < 0 ||
        result.seconds > ScriptLine::kMaxWaitSeconds) {
      return bad("'wait' needs seconds from 0 to 3600, not '" + words[1] + "'");
    }
    return result;
  }
  for (const Command& bare : kBareCommands) {
    if (command != bare.word) continue;
    if (arguments != 0) return wrongArguments("no arguments");
    return of(bare.kind);
  }
  if (command == "screenshot") {
    ScriptLine result = of(ScriptLine::Kind::Screenshot);
    // Taken from the line instead of the words so that blanks inside a path survive: "screenshot
    // my  shot.png" gives "my  shot.png".
    result.path = trimmed(line.substr(command.size()));
    if (result.path.empty()) return wrongArguments("PATH");
    return result;
  }
  return bad("unknown command '" + command + "'");
}
