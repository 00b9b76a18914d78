#pragma once
// Scripted play: one command per line, run on the headless backend.
//
//   tap X Y | down X Y | move X Y | up X Y   a touch at design point (X, Y), world (X·W/1024, Y·H/768);
//                                            tap is down and up in the same frame
//   wait S            S seconds of game time (0 ≤ S ≤ 3600) in ceil(S·60) frames of 1/60 s; a
//                     millionth of a frame is forgiven first, so "wait 0.3" is 18 frames however
//                     0.3·60 rounds in binary
//   back | background | foreground
//   screenshot PATH   the current frame as a PNG (PATH is the rest of the line)
//   state             "state " and one line of JSON on the output
//   quit
// Blank lines and lines whose first non-blank character is '#' are skipped. A bad line stops the run
// with "line N: …" on the error stream. The run also stops, successfully, once the game has ended the
// application (the back key on the main menu).

#include <iosfwd>
#include <string>

#include "app/script_line.h"
#include "engine/headless/headless_app.h"

class ScriptRunner {
 public:
  static constexpr double kMaxWaitSeconds = ScriptLine::kMaxWaitSeconds;
  static constexpr int kExitOk = 0;
  static constexpr int kExitBadScript = 2;

  ScriptRunner(eng::headless::HeadlessApp& app, std::ostream& out, std::ostream& err);
  // Runs every line; returns the process exit code.
  int run(std::istream& script);

 private:
  enum class Outcome { Continue, Stop, Error };
  Outcome runLine(const std::string& line, int lineNumber);
  Outcome fail(int lineNumber, const std::string& message);

  eng::headless::HeadlessApp& app_;
  std::ostream& out_;
  std::ostream& err_;
};

// Frames for a wait of the given seconds: ceil(seconds · 60), forgiving binary rounding.
long long framesForWait(double seconds);
