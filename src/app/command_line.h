#pragma once
// The `fivecases` command line. Options take their value as the next argument or after '='
// (`--window 800x600`, `--window=800x600`); a repeated option keeps its last value. What the
// environment supplies (the data directory's base, the ad unit) is passed in, so parsing is pure.

#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

struct CommandLineEnvironment {
  std::optional<std::string> xdgDataHome;  // $XDG_DATA_HOME
  std::optional<std::string> home;         // $HOME
  std::optional<std::string> adUnit;       // $FIVECASES_AD_UNIT
  static CommandLineEnvironment fromProcess();
};

struct CommandLine {
  // What the run does; --help beats --version beats --check-assets beats playing.
  enum class Mode { Window, Headless, CheckAssets, Version, Help };
  Mode mode = Mode::Window;
  std::string assetDir;  // --assets, default: the placeholder pack the build generated
  // --data-dir, default: $XDG_DATA_HOME/fivecases, else $HOME/.local/share/fivecases; each only when
  // it is an absolute path (the XDG rules ignore a relative one). Empty when there is no usable home:
  // playing then needs --data-dir, while --help, --version and --check-assets keep working.
  std::string dataDir;
  std::string adUnit;  // --ad-unit, else $FIVECASES_AD_UNIT, else none
  eng::Size window{1024, 768};
  bool fullscreen = false;
  std::string checkAssetsDir;
  std::string recordFile;  // window play only
  std::string scriptFile;  // "-" = standard input; given alone it implies --headless
  bool verbose = false;    // --verbose: the debug log reaches the terminal in a window too

  // The progress store inside the data directory.
  std::string storePath() const { return dataDir + "/progress.sqlite"; }
};

struct CommandLineResult {
  CommandLine options;
  std::string error;  // empty when the arguments were good
  bool ok() const { return error.empty(); }
};

// args excludes the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args, const CommandLineEnvironment& env,
                                   const std::string& defaultAssetDir);

// The default data directory for an environment; nullopt when neither XDG_DATA_HOME nor HOME is an
// absolute path.
std::optional<std::string> defaultDataDir(const CommandLineEnvironment& env);

// "WxH" with both sides whole positive numbers up to 16384; nullopt otherwise.
std::optional<eng::Size> parseWindowSize(const std::string& text);

// The --help text.
std::string usageText();
