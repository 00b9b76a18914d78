// The `fivecases` command line and the recorder's script lines, as pure functions.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/script_recorder.h"
#include "app/script_runner.h"

namespace {

// Checks how the command line and the environment become options, and how recorded play becomes
// script lines that replay in the same number of frames. The command line tests go through parse,
// which supplies a fixed environment and a fixed default pack, so results do not depend on the
// machine. The script tests join both ends: what waitLine and ScriptRecorder write is read back
// with framesForWait, at 60 frames a second.
const CommandLineEnvironment kNoEnvironment{std::nullopt, std::string("/home/player"), std::nullopt};

// The arguments come without the program's name, so an empty list means the game started with no
// options. "/pack" is the asset directory used when --assets is not given.
CommandLineResult parse(const std::vector<std::string>& args,
                        const CommandLineEnvironment& env = kNoEnvironment) {
  return parseCommandLine(args, env, "/pack");
}

TEST(CommandLine, DefaultsOpenAWindowOnThePlaceholderPack) {
  const CommandLineResult r = parse({});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.mode, CommandLine::Mode::Window);
  EXPECT_EQ(r.options.assetDir, "/pack");
  EXPECT_EQ(r.options.dataDir, "/home/player/.local/share/fivecases");
  EXPECT_EQ(r.options.storePath(), "/home/player/.local/share/fivecases/progress.sqlite");
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(r.options.window, (eng::Size{1024, 768}));
  EXPECT_FALSE(r.options.fullscreen);
  EXPECT_EQ(r.options.adUnit, "");
}

TEST(CommandLine, EnvironmentSuppliesDataHomeAndAdUnitAndOptionsWin) {
  const CommandLineEnvironment env{std::string("/xdg"), std::string("/home/player"), std::string("env-unit")};
  const CommandLineResult fromEnv = parse({}, env);
  EXPECT_EQ(fromEnv.options.dataDir, "/xdg/fivecases");
  EXPECT_EQ(fromEnv.options.adUnit, "env-unit");

  const CommandLineResult overridden = parse({"--data-dir", "/d", "--ad-unit=flag-unit"}, env);
  ASSERT_TRUE(overridden.ok()) << overridden.error;
  EXPECT_EQ(overridden.options.dataDir, "/d");
  EXPECT_EQ(overridden.options.adUnit, "flag-unit");

  // A variable that is set but empty counts as unset, so HOME decides.
  const CommandLineEnvironment emptyXdg{std::string(""), std::string("/h"), std::nullopt};
  EXPECT_EQ(parse({}, emptyXdg).options.dataDir, "/h/.local/share/fivecases");
}

// In env the values are XDG_DATA_HOME, HOME and the ad unit, in that order.
struct DataDirCase {
  const char* name;
  CommandLineEnvironment env;
  std::vector<std::string> args;
  std::string dataDir;  // empty: no usable default, playing needs --data-dir
};

// The XDG rules: only an absolute XDG_DATA_HOME counts, then an absolute HOME; nothing else may
// send progress to wherever the game was started from.
TEST(CommandLine, DataDirectoryFromTheEnvironment) {
  using std::nullopt;
  using std::string;
  const std::vector<DataDirCase> table = {
      {"xdg absolute", {string("/xdg"), string("/home/p"), nullopt}, {}, "/xdg/fivecases"},
      {"xdg relative",
       {string("rel/data"), string("/home/p"), nullopt},
       {},
       "/home/p/.local/share/fivecases"},
      {"xdg empty", {string(""), string("/home/p"), nullopt}, {}, "/home/p/.local/share/fivecases"},
      {"xdg unset", {nullopt, string("/home/p"), nullopt}, {}, "/home/p/.local/share/fivecases"},
      {"xdg absolute, no home", {string("/xdg"), nullopt, nullopt}, {}, "/xdg/fivecases"},
      {"home unset", {nullopt, nullopt, nullopt}, {}, ""},
      {"home empty", {nullopt, string(""), nullopt}, {}, ""},
      {"home relative, xdg relative", {string("x"), string("home/p"), nullopt}, {}, ""},
      {"no home, --data-dir", {nullopt, nullopt, nullopt}, {"--data-dir", "/d"}, "/d"},
      {"--data-dir beats xdg", {string("/xdg"), string("/home/p"), nullopt}, {"--data-dir=rel"}, "rel"},
  };
  for (const DataDirCase& row : table) {
    // Names the row in any failure below, since all rows share the same lines.
    SCOPED_TRACE(row.name);
    const CommandLineResult r = parse(row.args, row.env);
    // Rows without a usable home must still parse; the empty dataDir is how they show it. A
    // relative path is taken only from --data-dir, as given.
    ASSERT_TRUE(r.ok()) << r.error << ": a missing home is not a bad argument";
    EXPECT_EQ(r.options.dataDir, row.dataDir);
  }
}

TEST(CommandLine, VerboseIsAFlag) {
  EXPECT_FALSE(parse({}).options.verbose);
  EXPECT_TRUE(parse({"--verbose"}).options.verbose);
  // The lone "-" is the value of --script, not an option, so --verbose after it is still read.
  EXPECT_TRUE(parse({"--script", "-", "--verbose"}).options.verbose);
  EXPECT_FALSE(parse({"--verbose=yes"}).ok());
}

TEST(CommandLine, EveryOptionInBothSpellings) {
  const CommandLineResult r =
      parse({"--assets", "/art", "--window=800x600", "--fullscreen", "--record", "rec.txt"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.assetDir, "/art");
  EXPECT_EQ(r.options.window, (eng::Size{800, 600}));
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_EQ(r.options.recordFile, "rec.txt");

  const CommandLineResult headless = parse({"--headless", "--script=-", "--window", "2048x1536"});
  // --headless is accepted here because a script comes with it; alone it is an error, as the table
  // of bad arguments shows.
  ASSERT_TRUE(headless.ok()) << headless.error;
  EXPECT_EQ(headless.options.mode, CommandLine::Mode::Headless);
  EXPECT_EQ(headless.options.scriptFile, "-");
  EXPECT_EQ(parse({"--script", "s.txt"}).options.mode, CommandLine::Mode::Headless)
      << "a script implies headless";
}

TEST(CommandLine, ModesInOrderOfPrecedence) {
  EXPECT_EQ(parse({"--check-assets", "/x"}).options.mode, CommandLine::Mode::CheckAssets);
  EXPECT_EQ(parse({"--check-assets", "/x"}).options.checkAssetsDir, "/x");
  // The mode does not follow the order of the arguments: --version wins though --check-assets
  // comes after it, and below --help wins from behind --script.
  EXPECT_EQ(parse({"--version", "--check-assets", "/x"}).options.mode, CommandLine::Mode::Version);
  EXPECT_EQ(parse({"--script", "s", "--help", "--version"}).options.mode, CommandLine::Mode::Help);
  EXPECT_EQ(parse({"-h"}).options.mode, CommandLine::Mode::Help);
}

struct BadArguments {
  std::vector<std::string> args;
  // A part of the error message, so the rest of the wording may change freely.
  std::string mentions;
};

TEST(CommandLine, BadArgumentsSayWhatIsWrong) {
  const std::vector<BadArguments> table = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"play"}, "unknown option 'play'"},
      {{"--window"}, "--window needs a value"},
      {{"--window", "800"}, "WIDTHxHEIGHT"},
      {{"--window", "0x600"}, "WIDTHxHEIGHT"},
      {{"--window", "800x-6"}, "WIDTHxHEIGHT"},
      {{"--assets="}, "non-empty"},
      {{"--fullscreen=yes"}, "takes no value"},
      {{"--headless"}, "--headless needs --script"},
      {{"--script", "s", "--record", "r"}, "--record"},
      {{"--data-dir"}, "needs a value"},
  };
  for (const BadArguments& row : table) {
    // The rows have no names, so the argument list itself labels a failure.
    SCOPED_TRACE(testing::PrintToString(row.args));
    const CommandLineResult r = parse(row.args);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(row.mentions), std::string::npos) << r.error;
  }
}

TEST(CommandLine, WindowSizes) {
  EXPECT_EQ(parseWindowSize("1x1"), (eng::Size{1, 1}));
  // Each side may run from 1 to 16384; 16385 and 0 are among the refused sizes below.
  EXPECT_EQ(parseWindowSize("16384x16384"), (eng::Size{16384, 16384}));
  // The whole text must be digits, a small x and digits: no spaces, sign, exponent or third
  // number.
  for (const char* bad : {"", "x", "1024", "1024x", "x768", "16385x10", "10x0", "1e3x768", " 1024x768",
                          "1024X768", "1024x768x2", "+5x5"}) {
    EXPECT_FALSE(parseWindowSize(bad).has_value()) << "'" << bad << "'";
  }
}

TEST(ScriptLines, WaitLinesReplayTheRecordedNumberOfFrames) {
  // Goes through every count up to 2000, about 33 seconds of play, because a rounding fault may
  // show at a few counts only.
  for (long long frames = 1; frames <= 2000; ++frames) {
    const std::string line = waitLine(frames);
    ASSERT_EQ(line.rfind("wait ", 0), 0u) << line;
    // Skips the five characters of "wait ".
    const double seconds = std::stod(line.substr(5));
    // One frame is written as 0.016666, cut off and not rounded: times 60 that is 0.99996, which
    // rounds up to 1 again.
    ASSERT_EQ(framesForWait(seconds), frames) << line;
  }
  EXPECT_EQ(waitLine(60), "wait 1");
  EXPECT_EQ(waitLine(90), "wait 1.5");
}

TEST(ScriptLines, WaitRoundsUpToWholeFramesForgivingBinaryNoise) {
  EXPECT_EQ(framesForWait(0), 0);
  EXPECT_EQ(framesForWait(0.3), 18);
  EXPECT_EQ(framesForWait(0.1), 6);
  EXPECT_EQ(framesForWait(0.01), 1);
  EXPECT_EQ(framesForWait(1.0 / 60 + 0.001), 2);
  EXPECT_EQ(framesForWait(2.5), 150);
}

TEST(ScriptRecorder, WritesDesignPointsWithWaitsBetweenInputs) {
  using Kind = eng::sdl::InputEvent::Kind;
  std::ostringstream out;
  // This window is twice the 1024x768 design size, so points are halved: 1037.94 becomes 518.97
  // and 693.9 becomes 346.95.
  ScriptRecorder recorder(out, {2048, 1536});
  recorder.record({Kind::TouchDown, {1037.94f, 693.9f}, 4.0});
  // The same time as the event before, so no wait line comes between them.
  recorder.record({Kind::TouchUp, {1037.94f, 693.9f}, 4.0});
  recorder.record({Kind::TouchMove, {0, 1536}, 4.5});
  // 4.51 s is frame 270.6, written as 271, one frame after the move at 270. Frame 360 at 6.0 s is
  // then 89 away, or 1.483333 s. The waits of 240, 30, 1 and 89 frames add up to 360, so rounding
  // does not pile up.
  recorder.record({Kind::Background, {}, 4.51});
  recorder.record({Kind::Foreground, {}, 6.0});
  recorder.record({Kind::Back, {}, 6.0});
  const std::string expected =
      "# fivecases session, recorded in a 2048x1536 window\n"
      "wait 4\n"
      "down 518.97 346.95\n"
      "up 518.97 346.95\n"
      "wait 0.5\n"
      "move 0 768\n"
      "wait 0.016666\n"
      "background\n"
      "wait 1.483333\n"
      "foreground\n"
      "back\n";
  EXPECT_EQ(out.str(), expected);
}

TEST(ScriptRecorder, LongIdleTimeBecomesWaitsTheRunnerAccepts) {
  using Kind = eng::sdl::InputEvent::Kind;
  std::ostringstream out;
  ScriptRecorder recorder(out, {1024, 768});
  // 9000.5 seconds, or 540030 frames, more than a single wait line may hold.
  const double idle = 2.5 * 3600 + 0.5;  // the window left open over a long lunch
  recorder.record({Kind::TouchDown, {100, 100}, idle});
  std::istringstream lines(out.str());
  long long frames = 0;
  int waits = 0;
  for (std::string line; std::getline(lines, line);) {
    // Passes over the heading and the touch itself.
    if (line.rfind("wait ", 0) != 0) continue;
    ++waits;
    const double seconds = std::stod(line.substr(5));
    // A longer wait would be beyond what the runner takes, so the recorder has to split it.
    EXPECT_LE(seconds, ScriptRunner::kMaxWaitSeconds) << line;
    frames += framesForWait(seconds);
  }
  EXPECT_EQ(waits, 3);
  // Splitting must not gain or lose a frame: the three waits together give 540030.
  EXPECT_EQ(frames, std::llround(idle * 60)) << "the waits add up to the time that passed";
}

}  // namespace
