// The real `fivecases` binary, driven headless by small scripts.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell_rig.h"

namespace shell_test {
namespace {

// The outcome of one finished process. exitCode stays -1 unless the process ended by exiting, and
// both streams are kept whole so that a failed expectation can print them.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;

  // Collects the reports in the order they were printed and ignores other output. Text after the
  // prefix that is not valid JSON makes parse throw, which fails the test.
  std::vector<nlohmann::json> states() const {
    std::vector<nlohmann::json> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test. The 6 skips "state " including its blank.
      if (line.rfind("state ", 0) == 0) found.push_back(nlohmann::json::parse(line.substr(6)));
    }
    return found;
  }
};

// Reads in binary so that PNG bytes come through unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Single quotes keep blanks and most special characters from the shell. The text itself must not
// contain a single quote, since nothing here escapes one.
std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

class ScriptRun : public testing::Test {
 protected:
  // Runs the binary over the script with a data directory of its own; extra options go first.
  RunResult run(const std::string& script, const std::string& extra = "", const std::string& scriptArg = "") {
    const std::string scriptPath = dir.path() + "/script.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the binary opens the file.
    std::ofstream(scriptPath) << script;
    // The dummy drivers let SDL run without a display or a sound device. extra is inserted
    // unquoted, so one string can carry an option and its value. A scriptArg of "-" also redirects
    // the script file to standard input; another non-empty scriptArg replaces the path as it
    // stands.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(FIVECASES_BINARY) +
                                " --data-dir " + quoted(dataDir()) + " " + extra + " --script " +
                                (scriptArg.empty() ? quoted(scriptPath) : scriptArg) + " >" +
                                quoted(dir.path() + "/out.txt") + " 2>" + quoted(dir.path() + "/err.txt") +
                                (scriptArg == "-" ? " <" + quoted(scriptPath) : "");
    return runCommand(command);
  }
  // The command has to redirect its output to out.txt and err.txt in the test's directory, because
  // the result is read from there. Without that, the streams would come back empty or hold the
  // text of an earlier run.
  RunResult runCommand(const std::string& command) {
    RunResult r;
    const int status = std::system(command.c_str());
    // system returns a wait status, not an exit code. WEXITSTATUS has a meaning only after
    // WIFEXITED, hence the -1 for the other endings.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir.path() + "/out.txt");
    r.err = readFile(dir.path() + "/err.txt");
    return r;
  }
  // Only names the directory. A test that wants stored progress must create it and fill it before
  // the run.
  std::string dataDir() const { return dir.path() + "/data"; }

  // GoogleTest builds a new fixture for each test, so tests share no files through this directory,
  // while several runs inside one test do.
  TempDir dir;
};

// The Play button has slid in after 3.5 s; its design position is fixed.
const char* kToTheMap =
    "wait 3.6\n"
    "tap 518.971497 346.953766\n"
    "wait 1.5\n";

TEST_F(ScriptRun, StateLinesReportTheGameAsItIs) {
  // Three reports: at launch, on the settled map, and 0.5 s after the tap on the marker of case
  // one.
  const RunResult r = run(std::string("# comments and blank lines are skipped\n\nstate\n") + kToTheMap +
                          "state\n"
                          "tap 240.435715 437.826477\n"
                          "wait 0.5\n"
                          "state\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.states();
  // Stops here on a wrong count, because the indexing below would otherwise read past the end of
  // the vector.
  ASSERT_EQ(states.size(), 3u) << r.out;

  const nlohmann::json& menu = states[0];
  EXPECT_EQ(menu["screen"], "HelloWorld");
  EXPECT_EQ(menu["paused"], false);
  EXPECT_EQ(menu["fading"], false);
  EXPECT_EQ(menu["MUSIC"], 1);
  EXPECT_EQ(menu["HINTS"], 0);
  EXPECT_EQ(menu["LEVELS"], (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(menu["SCORE"], 0);
  EXPECT_EQ(menu["keys"], nlohmann::json::object());
  // Each report carries the audio calls made since the one before, so the first holds what startup
  // did and the map's holds just the button sound.
  EXPECT_EQ(menu["audio"],
            (std::vector<std::string>{"resume-effects", "resume-music", "music BGM.mp3 loop"}));
  EXPECT_EQ(menu["ads"], 0);
  EXPECT_EQ(menu["scene"]["id"], "HelloWorld");

  const nlohmann::json& map = states[1];
  EXPECT_EQ(map["screen"], "Map_Screen");
  EXPECT_EQ(map["audio"], std::vector<std::string>{"effect Button Tap.wav"}) << "audio is reported once";
  EXPECT_EQ(map["scene"]["solvedKeys"], (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(map["scene"]["markerOpacity"], (std::vector<int>{255, 150, 150, 150, 150}));

  const nlohmann::json& select = states[2];
  EXPECT_EQ(select["screen"], "LevelScene");
  EXPECT_EQ(select["fading"], true) << "0.5 s into a 1.0 s fade";
  EXPECT_EQ(select["LEVELS"], (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(select["ads"], 1);
  EXPECT_EQ(select["scene"]["shownCase"], 1);
  // Three entries per case, for stages 2 to 4; stage 1 has no lock. The locks of the cases not
  // shown are reported as not visible.
  EXPECT_EQ(select["scene"]["locksVisible"][0], (std::vector<bool>{true, true, true}));
  EXPECT_EQ(select["scene"]["locksVisible"][1], (std::vector<bool>{false, false, false}));
}

TEST_F(ScriptRun, StoredProgressInTheDataDirectoryIsRead) {
  std::filesystem::create_directories(dataDir());
  // Must be written before the launch. 10002 under Case1Solve opens case two on the map, and 2002
  // under lvl_2_2 opens its second stage.
  seedStore(dataDir() + "/progress.sqlite", {{"Case1Solve", 10002}, {"lvl_2_2", 2002}});
  const RunResult r = run(std::string(kToTheMap) + "tap 349.223572 230.221664\nwait 1.5\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.states();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["keys"], (nlohmann::json{{"Case1Solve", 10002}, {"lvl_2_2", 2002}}));
  EXPECT_EQ(states[0]["screen"], "LevelScene");
  // Index 1 is case two. Its values 2002, 0, 0 belong to stages 2, 3 and 4, so the first lock is
  // gone and the other two remain.
  EXPECT_EQ(states[0]["scene"]["stageKeys"][1], (std::vector<int>{2002, 0, 0}));
  EXPECT_EQ(states[0]["scene"]["locksVisible"][1], (std::vector<bool>{false, true, true}));
}

TEST_F(ScriptRun, BackgroundAndForegroundAndTheWindowSize) {
  const RunResult r = run("background\nstate\nforeground\nstate\n", "--window 2048x1536");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = r.states();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["paused"], true);
  // Just the last call is compared, because this first report also holds the audio calls of
  // startup. The next report can be compared whole.
  EXPECT_EQ(states[0]["audio"].back(), "pause-music");
  EXPECT_EQ(states[1]["paused"], false);
  EXPECT_EQ(states[1]["audio"], std::vector<std::string>{"resume-music"});
  EXPECT_FLOAT_EQ((states[1]["scene"]["playButton"]["scaleX"].get<float>()), 2.0f);
}

TEST_F(ScriptRun, ScriptFromStandardInput) {
  // The dash makes the binary read standard input, and run() redirects the script file there.
  const RunResult r = run("state\n", "", "-");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.states().size(), 1u);
  EXPECT_EQ(r.states()[0]["screen"], "HelloWorld");
}

TEST_F(ScriptRun, LinesOfAnyWhitespaceAreBlankAndAnyWhitespaceSeparatesWords) {
  // Vertical tab and form feed included: one definition of whitespace for trimming and splitting.
  const RunResult r = run(std::string("\v\n\f\n \t\v\f\r\n\fstate\v\n") + "wait\v3.6\n" +
                          "tap\f518.971497\v346.953766\n" + "wait 1.5\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.states().size(), 2u);
  EXPECT_EQ(r.states()[0]["screen"], "HelloWorld");
  EXPECT_EQ(r.states()[1]["screen"], "Map_Screen");
}

// A faulty script line with a piece of text that the error message must contain, so that each
// fault is told apart and not merely refused.
struct BadLine {
  const char* name;
  const char* line;
  const char* says;
};

// ScriptRun is a plain fixture, so the parameter interface is added beside it; that gives these
// tests run() and GetParam() together.
class BadScriptLine : public ScriptRun, public testing::WithParamInterface<BadLine> {};

TEST_P(BadScriptLine, StopsWithTheLineNumberAndExitCodeTwo) {
  // The state line, the comment and the blank line come first, so the faulty line is number 4.
  // This shows that skipped lines still count.
  const RunResult r = run(std::string("state\n# a comment\n\n") + GetParam().line + "\nstate\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 4: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
  EXPECT_EQ(r.states().size(), 1u) << "the lines before ran, the ones after did not";
}

// The last case is well formed and fails only when it is carried out: the directory does not
// exist, so the file cannot be written. It must end the run in the same way as a line that cannot
// be read.
INSTANTIATE_TEST_SUITE_P(Lines, BadScriptLine,
                         testing::Values(BadLine{"UnknownCommand", "jump 1 2", "unknown command 'jump'"},
                                         BadLine{"TapWithOneNumber", "tap 100", "X Y"},
                                         BadLine{"TapWithWords", "tap left top", "two numbers"},
                                         BadLine{"TapWithTooMany", "down 1 2 3", "X Y"},
                                         BadLine{"WaitNegative", "wait -1", "seconds"},
                                         BadLine{"WaitNotANumber", "wait 1s", "seconds"},
                                         BadLine{"WaitMissing", "wait", "seconds"},
                                         BadLine{"StateWithArgument", "state now", "no arguments"},
                                         BadLine{"ScreenshotWithoutPath", "screenshot", "PATH"},
                                         BadLine{"ScreenshotUnwritable", "screenshot /nonexistent/dir/x.png",
                                                 "cannot write"}),
                         [](const testing::TestParamInfo<BadLine>& info) { return info.param.name; });

TEST_F(ScriptRun, BackOnTheMainMenuEndsTheRunSuccessfully) {
  // The last line would give exit code 2 if it were reached, so the 0 below shows that the run
  // ended at "back".
  const RunResult r = run("back\nstate\nthis line is never read\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.states().empty()) << r.out;
}

TEST_F(ScriptRun, QuitStopsTheScript) {
  // The unknown command after quit works as a tripwire: reading on would change the exit code and
  // add a second report.
  const RunResult r = run("state\nquit\nstate\nbogus\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.states().size(), 1u);
}

TEST_F(ScriptRun, ScreenshotIsAPngOfTheWorldSize) {
  // The blank in the name checks that the path is taken as the rest of the line and not as one
  // word.
  const std::string shot = dir.path() + "/shot one.png";
  const RunResult r = run("wait 4\nscreenshot " + shot + "\n", "--window 640x480");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string png = readFile(shot);
  // The height ends at byte 23, so the header must be complete before the fixed offsets below are
  // read.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // PNG stores its numbers with the highest byte first. The casts to unsigned char matter where
  // char is signed: a byte of 0x80 or more would otherwise spread its sign over the higher bits.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // After the 8-byte signature come the length and type of the first chunk, 4 bytes each, so the
  // width starts at 16 and the height at 20.
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 480u);
}

TEST_F(ScriptRun, TouchUpWritesTheDebugLineOnStandardError) {
  // The three points differ, so the text looked for can come only from the release.
  const RunResult r = run("down 100 200\nmove 110 210\nup 512 384\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("x==>512.000000,y==>384.000000"), std::string::npos) << r.err;
}

TEST_F(ScriptRun, CommandLineAnswers) {
  // These runs go through runCommand directly, because run() would add the script and data
  // directory options.
  const std::string binary = quoted(FIVECASES_BINARY);
  const std::string redirect =
      " >" + quoted(dir.path() + "/out.txt") + " 2>" + quoted(dir.path() + "/err.txt");

  const RunResult version = runCommand(binary + " --version" + redirect);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("fivecases ", 0), 0u) << version.out;

  const RunResult help = runCommand(binary + " --help" + redirect);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--assets", "--data-dir", "--ad-unit", "--window", "--fullscreen", "--verbose",
                             "--check-assets", "--record", "--headless", "--script", "--version", "--help"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }

  // Each entry is passed unquoted so that the shell splits it into option and value. They cover an
  // unknown option, a malformed size, headless without a script, and a missing asset pack.
  for (const char* bad : {"--bogus", "--window 10", "--headless", "--assets /nonexistent/pack --script -"}) {
    SCOPED_TRACE(bad);
    // Standard input comes from /dev/null, so a binary that wrongly went on to read its script
    // there would meet the end at once instead of hanging the test.
    const RunResult r = runCommand(binary + " " + bad + redirect + " </dev/null");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("fivecases: "), std::string::npos) << r.err;
  }
}

TEST_F(ScriptRun, CheckAssetsListsWhatIsMissing) {
  const std::string binary = quoted(FIVECASES_BINARY);
  const std::string redirect =
      " >" + quoted(dir.path() + "/out.txt") + " 2>" + quoted(dir.path() + "/err.txt");

  // A complete pack is silent: exit code 0 and nothing on standard output.
  const RunResult complete =
      runCommand(binary + " --check-assets " + quoted(FIVECASES_TEST_ASSETS) + redirect);
  EXPECT_EQ(complete.exitCode, 0) << complete.out;
  EXPECT_EQ(complete.out, "");

  const std::string partial = dir.path() + "/partial";
  std::filesystem::create_directories(partial);
  // Just this one file is copied, so the files checked for below are absent while one good file is
  // present.
  std::filesystem::copy_file(std::string(FIVECASES_TEST_ASSETS) + "/BGM.mp3", partial + "/BGM.mp3");
  const RunResult missing = runCommand(binary + " --check-assets " + quoted(partial) + redirect);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("missing: mainscreen_bg.png\n"), std::string::npos);
  EXPECT_NE(missing.out.find("missing: Button Tap.wav\n"), std::string::npos);
  EXPECT_EQ(missing.out.find("BGM.mp3"), std::string::npos) << "a present, good file is not listed";
  // The findings go to standard output and the closing summary to standard error, so the list can
  // be read by itself.
  EXPECT_NE(missing.err.find("checked in " + partial + ": "), std::string::npos) << missing.err;

  // A file that is there but wrong makes the pack incomplete too.
  std::ofstream(partial + "/BGM.mp3", std::ios::trunc) << "not music";
  const RunResult wrong = runCommand(binary + " --check-assets " + quoted(partial) + redirect);
  EXPECT_EQ(wrong.exitCode, 1);
  // The file still exists, so it must be reported as an error with its reason and not as missing.
  EXPECT_NE(wrong.out.find("error: BGM.mp3: not an MP3 (text)\n"), std::string::npos) << wrong.out;

  const RunResult nowhere = runCommand(binary + " --check-assets " + quoted(partial + "/nowhere") + redirect);
  EXPECT_EQ(nowhere.exitCode, 1);
  // Compared whole: a directory that does not exist gives this one line, not a list of every file.
  EXPECT_EQ(nowhere.out, "error: " + partial + "/nowhere: no such directory\n");
}

}  // namespace
}  // namespace shell_test
