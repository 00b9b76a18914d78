#pragma once
// The scripted-play rig shared by the tests that drive the real `fivecases` binary from outside: a
// script builder in the game's own script language, a fixture that runs it against the placeholder
// pack with a data directory of its own and parses every `state` line, and the design points the
// player's roads tap.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell_rig.h"

namespace scripted_play {

using nlohmann::json;
using shell_test::StoredKeys;
using shell_test::TempDir;
using Strings = std::vector<std::string>;

struct Point {
  double x;
  double y;
};

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

// A script under construction, in the scripted-play language itself.
class Script {
 public:
  Script& tap(Point p) { return line("tap", p); }
  Script& down(Point p) { return line("down", p); }
  Script& move(Point p) { return line("move", p); }
  Script& up(Point p) { return line("up", p); }
  Script& drag(Point from, Point to) { return down(from).move(to).up(to); }
  Script& wait(double seconds) {
    text_ << "wait " << seconds << "\n";
    return *this;
  }
  Script& say(const std::string& command) {
    text_ << command << "\n";
    return *this;
  }
  Script& state() { return say("state"); }
  std::string text() const { return text_.str(); }

 private:
  Script& line(const char* command, Point p) {
    text_.precision(10);
    text_ << command << " " << p.x << " " << p.y << "\n";
    return *this;
  }
  std::ostringstream text_;
};

// Design points the roads tap, as the screens lay them out.
const Point kPlay{518.971497, 346.953766};
const Point kMarkers[5] = {{240.435715, 437.826477},
                           {349.223572, 230.221664},
                           {541.993652, 272.131714},
                           {648.835999, 442.852448},
                           {789.562988, 484.762512}};
const Point kMapHome{201, 576};
const Point kStageButtons[4] = {{290, 412}, {723, 412}, {290, 175}, {723, 175}};
const Point kLevelBack{117, 604};
const Point kHomeButton{73.768211, 85.441422};
const Point kPauseButton{824.500977, 85.441422};
const Point kHintButton{957.365417, 85.441422};
const Point kSoundButton{205.578217, 85.441422};
const Point kPopupLeft{352, 235};    // yes, game-over home
const Point kPopupRight{677, 235};   // no, game-over restart
const Point kPopupMiddle{512, 235};  // play, inventory OK
const Point kSuspect1{365, 415};
const Point kSuspect2{670, 415};
const Point kEmptyPicture{512, 700};  // above every object of the stages played here

using Objects = std::vector<Point>;
const Objects kCase1Crime = {{424, 213}, {981, 155}, {31, 155}, {655, 307}, {802, 212},
                             {510, 385}, {290, 272}, {34, 519}, {674, 212}, {673, 155}};
const Point kCase1Body{452.174805, 292.073456};
const Objects kCase1Stage2 = {{522, 345}, {202, 310}, {82, 215},  {291, 260}, {128, 562},
                              {510, 385}, {391, 554}, {129, 362}, {48, 420},  {1000, 194}};
const Point kCase1Stage2Clue{181, 196};
const Objects kCase1Stage4 = {{655, 250}, {997, 405}, {447, 228}, {44, 154},  {274, 268},
                              {820, 270}, {67, 232},  {37, 515},  {215, 215}, {556, 215}};
const Point kCase1Stage4Clue{911, 194};
const Objects kCase2Stage4 = {{844, 156}, {333, 223}, {517, 387}, {175, 221}, {713, 278},
                              {278, 217}, {960, 201}, {656, 181}, {498, 191}, {194, 361}};
const Point kCase2Stage4Clue{432, 204};
const Objects kCase5Stage4 = {{243, 350}, {488, 140}, {556, 581}, {517, 381}, {163, 202},
                              {672, 129}, {761, 340}, {870, 285}, {260, 556}, {660, 335}};

struct PuzzlePiece {
  Point home;
  Point target;
};
const std::vector<PuzzlePiece> kPuzzle1 = {{{919.265381, 551.640259}, {585.930359, 416.830902}},
                                           {{865.438904, 143.321091}, {586.903076, 263.133636}},
                                           {{147.698547, 112.354652}, {437.096893, 263.133636}},
                                           {{140.564911, 578.553528}, {434.178589, 415.858124}}};
const Point kNewClue{538.913208, 380.919556};
const Point kHair{512, 80};

// Launch → main menu → case map → the level select of `caseNumber`, settled and past its fade.
inline Script& toLevelSelect(Script& s, int caseNumber) {
  return s.wait(3.6).tap(kPlay).wait(1.5).tap(kMarkers[caseNumber - 1]).wait(1.5);
}

// From a settled level select into stage `stage` (1–4), just past the 1.0 s fade.
inline Script& intoStage(Script& s, int stage) {
  return s.tap(kStageButtons[stage - 1]).wait(1.05);
}

// The first five finds, the 2.5 s swap, then the next four: the tenth is left to the caller.
inline Script& findNine(Script& s, const Objects& objects) {
  for (int k = 0; k < 5; ++k) s.tap(objects[k]).wait(0.1);
  s.wait(2.5);
  for (int k = 5; k < 9; ++k) s.tap(objects[k]).wait(0.1);
  return s;
}

struct RunResult {
  int exitCode = -1;
  std::string err;
  std::vector<json> states;
};

class ScriptedPlay : public testing::Test {
 protected:
  void seed(const StoredKeys& keys) {
    std::filesystem::create_directories(dataDir());
    shell_test::seedStore(dataDir() + "/progress.sqlite", keys);
  }

  // Runs the script and expects it to end normally with `expectedStates` state lines.
  std::vector<json> play(const Script& script, std::size_t expectedStates) {
    const RunResult r = run(script.text());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.states.size(), expectedStates) << script.text();
    std::vector<json> states = r.states;
    states.resize(expectedStates, json::object());
    return states;
  }

  RunResult run(const std::string& script) {
    const std::string scriptPath = dir.path() + "/play.txt";
    std::ofstream(scriptPath) << script;
    const std::string out = dir.path() + "/out.txt";
    const std::string err = dir.path() + "/err.txt";
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(FIVECASES_BINARY) +
                                " --assets " + quoted(FIVECASES_TEST_ASSETS) + " --data-dir " +
                                quoted(dataDir()) + " --headless --script " + quoted(scriptPath) +
                                extraArguments + " >" + quoted(out) + " 2>" + quoted(err);
    RunResult r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = readAll(err);
    std::istringstream lines(readAll(out));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("state ", 0) == 0) r.states.push_back(json::parse(line.substr(6)));
    }
    return r;
  }

  std::string dataDir() const { return dir.path() + "/data"; }

  TempDir dir;
  // Appended to the command line as it stands, for example " --window 2048x1536".
  std::string extraArguments;
};

inline bool hasEffect(const json& state, const std::string& name) {
  for (const auto& call : state["audio"]) {
    if (call == "effect " + name) return true;
  }
  return false;
}

}  // namespace scripted_play
