#include "app/script_runner.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/state_report.h"

namespace {

std::vector<std::string> splitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool parseNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

long long framesForWait(double seconds) {
  const double frames = seconds / eng::headless::HeadlessApp::kFrameTime;
  return static_cast<long long>(std::ceil(frames - 1e-6));
}

ScriptRunner::ScriptRunner(eng::headless::HeadlessApp& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err) {}

int ScriptRunner::run(std::istream& script) {
  int lineNumber = 0;
  for (std::string line; std::getline(script, line);) {
    ++lineNumber;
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
  const std::string line = trimmed(rawLine);
  if (line.empty() || line[0] == '#') return Outcome::Continue;
  const std::vector<std::string> words = splitWords(line);
  const std::string& command = words[0];
  const std::size_t arguments = words.size() - 1;

  auto expectArguments = [&](std::size_t count, const char* form) {
    if (arguments == count) return true;
    fail(lineNumber, "'" + command + "' expects " + form);
    return false;
  };

  if (command == "tap" || command == "down" || command == "move" || command == "up") {
    if (!expectArguments(2, "X Y")) return Outcome::Error;
    double x = 0, y = 0;
    if (!parseNumber(words[1], &x) || !parseNumber(words[2], &y)) {
      return fail(lineNumber, "'" + command + "' needs two numbers, not '" + words[1] + " " + words[2] + "'");
    }
    const eng::Size world = app_.director().winSize();
    const eng::Vec2 point{static_cast<float>(x * world.width / 1024.0),
                          static_cast<float>(y * world.height / 768.0)};
    if (command == "tap") {
      app_.tap(point);
    } else if (command == "down") {
      app_.touchDown(point);
    } else if (command == "move") {
      app_.touchMove(point);
    } else {
      app_.touchUp(point);
    }
    return Outcome::Continue;
  }
  if (command == "wait") {
    if (!expectArguments(1, "S (seconds)")) return Outcome::Error;
    double seconds = 0;
    if (!parseNumber(words[1], &seconds) || seconds < 0 || seconds > kMaxWaitSeconds) {
      return fail(lineNumber, "'wait' needs seconds from 0 to 3600, not '" + words[1] + "'");
    }
    // Frame by frame, so a game that ends itself mid-wait stops the clock there.
    for (long long frames = framesForWait(seconds); frames > 0 && !app_.hasEnded(); --frames)
      app_.stepFrame();
    return Outcome::Continue;
  }
  if (command == "back" || command == "background" || command == "foreground" || command == "state" ||
      command == "quit") {
    if (!expectArguments(0, "no arguments")) return Outcome::Error;
    if (command == "back") {
      app_.backKey();
    } else if (command == "background") {
      app_.enterBackground();
    } else if (command == "foreground") {
      app_.enterForeground();
    } else if (command == "state") {
      out_ << "state " << stateReport(app_).dump() << std::endl;
    } else {
      return Outcome::Stop;
    }
    return Outcome::Continue;
  }
  if (command == "screenshot") {
    const std::string path = trimmed(line.substr(command.size()));
    if (path.empty()) return fail(lineNumber, "'screenshot' expects PATH");
    if (!app_.saveScreenshot(path)) return fail(lineNumber, "cannot write the screenshot '" + path + "'");
    return Outcome::Continue;
  }
  return fail(lineNumber, "unknown command '" + command + "'");
}
