#pragma once
// The reader of one line of scripted play (the language is described in script_runner.h), apart from
// the game, so a line can be checked without running anything.

#include <string>

struct ScriptLine {
  static constexpr double kMaxWaitSeconds = 3600;
  enum class Kind {
    Blank,
    Tap,
    Down,
    Move,
    Up,
    Wait,
    Back,
    Background,
    Foreground,
    Screenshot,
    State,
    Quit,
    Bad
  };
  Kind kind = Kind::Blank;
  double x = 0, y = 0;  // design point of a touch
  double seconds = 0;   // of a wait
  std::string path;     // of a screenshot
  std::string error;    // why a Bad line is bad
};

// Whitespace of the script language: what separates words and what a blank line is made of.
bool isScriptSpace(char c);

// Reads one line (without its line break). Blank lines and comments give Kind::Blank.
ScriptLine readScriptLine(const std::string& line);
