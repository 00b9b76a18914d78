/*
 * Plays a script against a headless session, one line at a time: each line is parsed, turned into
 * calls on the app, and answered with an outcome that tells the loop to go on, stop or fail. Game
 * time advances here through wait lines. Reports go to one stream and error messages to the other.
 */
#include "app/script_runner.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/script_line.h"
#include "app/state_report.h"

long long framesForWait(double seconds) {
  // The small allowance absorbs rounding noise just above a whole number, but a real excess still
  // counts: 0.016667 s is about 1.00002 frames and becomes 2. A wait of 0 gives 0 frames.
  const double frames = seconds / eng::headless::HeadlessApp::kFrameTime;
  return static_cast<long long>(std::ceil(frames - 1e-6));
}

ScriptRunner::ScriptRunner(eng::headless::HeadlessApp& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err) {}

int ScriptRunner::run(std::istream& script) {
  int lineNumber = 0;
  for (std::string line; std::getline(script, line);) {
    ++lineNumber;
    // Checked before the line is parsed, so whatever follows the end of the game is ignored, bad
    // lines included, and the run still succeeds.
    if (app_.hasEnded()) break;
    const Outcome outcome = runLine(line, lineNumber);
    if (outcome == Outcome::Error) return kExitBadScript;
    if (outcome == Outcome::Stop) break;
  }
  out_.flush();
  return kExitOk;
}

ScriptRunner::Outcome ScriptRunner::fail(int lineNumber, const std::string& message) {
  err_ << "line " << lineNumber << ": " << message << std::endl;
  return Outcome::Error;
}

ScriptRunner::Outcome ScriptRunner::runLine(const std::string& rawLine, int lineNumber) {
  using Kind = ScriptLine::Kind;
  const ScriptLine line = readScriptLine(rawLine);
  const eng::Size world = app_.director().winSize();
  // Scales design points to the current world size: in an 800 by 600 world, "tap 512 384" lands at
  // (400, 300).
  const eng::Vec2 point{static_cast<float>(line.x * world.width / 1024.0),
                        static_cast<float>(line.y * world.height / 768.0)};
  switch (line.kind) {
    case Kind::Blank:
      break;
    case Kind::Bad:
      return fail(lineNumber, line.error);
    case Kind::Tap:
      app_.tap(point);
      break;
    case Kind::Down:
      app_.touchDown(point);
      break;
    case Kind::Move:
      app_.touchMove(point);
      break;
    case Kind::Up:
      app_.touchUp(point);
      break;
    case Kind::Wait:
      // Frame by frame, so a game that ends itself mid-wait stops the clock there.
      for (long long frames = framesForWait(line.seconds); frames > 0 && !app_.hasEnded(); --frames)
        app_.stepFrame();
      break;
    case Kind::Back:
      app_.backKey();
      break;
    case Kind::Background:
      app_.enterBackground();
      break;
    case Kind::Foreground:
      app_.enterForeground();
      break;
    case Kind::State:
      // std::endl flushes, so a program reading through a pipe gets the report while the script is
      // still running.
      out_ << "state " << stateReport(app_).dump() << std::endl;
      break;
    case Kind::Screenshot:
      if (!app_.saveScreenshot(line.path)) {
        return fail(lineNumber, "cannot write the screenshot '" + line.path + "'");
      }
      break;
    case Kind::Quit:
      return Outcome::Stop;
  }
  return Outcome::Continue;
}
