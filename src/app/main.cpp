// fivecases: plays the game in a window, or headless from a script, or checks an art pack.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/asset_check.h"
#include "app/command_line.h"
#include "app/game_app.h"
#include "app/pack_location.h"
#include "app/script_recorder.h"
#include "app/script_runner.h"
#include "engine/headless/headless_app.h"
#include "engine/log.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sdl/window_app.h"

namespace {

// A script that fails exits with 2 as well (ScriptRunner::kExitBadScript), so callers tell these
// cases apart by the text on the error stream.
constexpr int kExitAssetsIncomplete = 1;
constexpr int kExitCannotStart = 1;
constexpr int kExitBadArguments = 2;

int badArguments(const std::string& message) {
  std::cerr << "fivecases: " << message << "\nTry 'fivecases --help' for the options.\n";
  return kExitBadArguments;
}

// Findings go to standard output and the summary to the error stream, so the list can be piped on
// its own. The exit code comes from the report's complete(), not from whether findings were
// printed.
int checkAssets(const std::string& dir) {
  const auto images = eng::sdl::makeImageDecoder();
  const auto sounds = eng::sdl::makeSoundDecoder();
  const AssetCheckReport report = checkAssetPack(dir, *images, *sounds);
  for (const AssetFinding& finding : report.findings) std::cout << formatFinding(finding) << '\n';
  std::cerr << "fivecases: " << formatSummary(report, dir) << '\n';
  return report.complete() ? 0 : kExitAssetsIncomplete;
}

// Opens the script before the session is built, so an unreadable path ends the run without a
// HeadlessApp being made. The return value is the runner's exit code.
int playHeadless(const CommandLine& options) {
  std::ifstream file;
  // Points at standard input or at the local file stream, which therefore has to stay alive until
  // run() returns.
  std::istream* script = &std::cin;
  if (options.scriptFile != "-") {
    file.open(options.scriptFile);
    if (!file) return badArguments("cannot read the script '" + options.scriptFile + "'");
    script = &file;
  }
  eng::headless::HeadlessOptions headless;
  headless.worldSize = options.window;
  headless.assetRoot = options.assetDir;
  headless.storePath = options.storePath();
  headless.adUnitId = options.adUnit;
  GameApp game;
  eng::headless::HeadlessApp app(headless, &game);
  ScriptRunner runner(app, std::cout, std::cerr);
  return runner.run(*script);
}

// Copies the options into the window's settings, sets up recording when asked for, and hands
// control to the window loop, whose result becomes the exit code.
int playInWindow(const CommandLine& options) {
  // A player's terminal shows what went wrong, not every tap; scripted play keeps the debug log.
  eng::showDebugLog(options.verbose);
  eng::sdl::WindowOptions window;
  window.worldSize = options.window;
  window.fullscreen = options.fullscreen;
  window.assetRoot = options.assetDir;
  window.storePath = options.storePath();
  window.adUnitId = options.adUnit;

  std::ofstream recording;
  // Optional because the recorder writes its heading line as soon as it is constructed, which must
  // wait until the file is open. The callback holds a reference to it and the recorder one to the
  // stream, so both are declared here, outside the if, to outlive the window loop. Without a
  // recording, onInput stays an empty function.
  std::optional<ScriptRecorder> recorder;
  std::function<void(const eng::sdl::InputEvent&)> onInput;
  if (!options.recordFile.empty()) {
    // Truncating replaces an earlier recording of the same name, so a replay never runs two
    // sessions in a row.
    recording.open(options.recordFile, std::ios::trunc);
    if (!recording) return badArguments("cannot write the recording '" + options.recordFile + "'");
    recorder.emplace(recording, options.window);
    onInput = [&recorder](const eng::sdl::InputEvent& event) { recorder->record(event); };
  }
  GameApp game;
  return eng::sdl::runWindowApp(game, window, onInput);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const CommandLineResult parsed = parseCommandLine(args, CommandLineEnvironment::fromProcess(),
                                                    findPackDir(runningBinaryDir(), packPlacesFromBinary()));
  if (!parsed.ok()) return badArguments(parsed.error);
  const CommandLine& options = parsed.options;

  // Modes that need neither the art pack nor a data directory return here, before the checks below
  // can refuse to start.
  switch (options.mode) {
    case CommandLine::Mode::Help:
      std::cout << usageText();
      return 0;
    case CommandLine::Mode::Version:
      std::cout << "fivecases " << FIVECASES_VERSION << '\n';
      return 0;
    case CommandLine::Mode::CheckAssets:
      return checkAssets(options.checkAssetsDir);
    case CommandLine::Mode::Headless:
    case CommandLine::Mode::Window:
      break;
  }

  // The error_code overloads report trouble through this variable instead of throwing, so a
  // missing or unreadable directory ends in a message and an exit code.
  std::error_code error;
  if (!std::filesystem::is_directory(options.assetDir, error)) {
    return badArguments("the art pack '" + options.assetDir + "' is not a directory (--assets DIR names one)");
  }
  if (options.dataDir.empty()) {
    std::cerr << "fivecases: no home directory to keep progress in (HOME is unset or not an absolute path);\n"
                 "give one with --data-dir DIR\n";
    return kExitCannotStart;
  }
  std::filesystem::create_directories(options.dataDir, error);
  // The outcome of the creation is not read from the error code: what counts is whether a
  // directory stands there now, which covers one that existed before as well as a failed creation.
  if (!std::filesystem::is_directory(options.dataDir, error)) {
    std::cerr << "fivecases: cannot create the data directory '" << options.dataDir << "'\n";
    return kExitCannotStart;
  }
  return options.mode == CommandLine::Mode::Headless ? playHeadless(options) : playInWindow(options);
}
