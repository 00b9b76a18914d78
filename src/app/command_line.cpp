/*
 * Turns the program's arguments and a few environment variables into options, a mode and possibly
 * an error text. Defaults go in first, then the arguments overwrite them from left to right, so
 * the last use of an option wins. Combinations are checked only after the loop, which makes the
 * order of options irrelevant to them. Parsing stops at the first problem and returns the options
 * filled so far, so a caller has to look at the error before using them.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Keeps an unset variable apart from one set to an empty string.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool parsePositiveInt(const std::string& text, int limit, int* out) {
  // Five digits at most keep the value within 99999, so the multiplication below cannot overflow
  // an int. Leading zeros count as digits: "00800" is 800, while "000800" is refused.
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  if (value <= 0 || value > limit) return false;
  *out = value;
  return true;
}

bool isAbsolutePath(const std::optional<std::string>& path) {
  return path && !path->empty() && (*path)[0] == '/';
}

}  // namespace

// A relative or empty XDG_DATA_HOME is passed over in favour of HOME, since it would depend on the
// working directory.
std::optional<std::string> defaultDataDir(const CommandLineEnvironment& env) {
  if (isAbsolutePath(env.xdgDataHome)) return *env.xdgDataHome + "/fivecases";
  // Without a home, progress would land wherever the game happened to be started from.
  if (isAbsolutePath(env.home)) return *env.home + "/.local/share/fivecases";
  return std::nullopt;
}

CommandLineEnvironment CommandLineEnvironment::fromProcess() {
  return {env("XDG_DATA_HOME"), env("HOME"), env("FIVECASES_AD_UNIT")};
}

std::optional<eng::Size> parseWindowSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  int w = 0, h = 0;
  // Splits at the first 'x', and both halves must be plain digits from 1 to 16384. "x960" fails on
  // its empty width and "1280x960x2" on the second 'x' in its height.
  if (!parsePositiveInt(text.substr(0, x), 16384, &w) || !parsePositiveInt(text.substr(x + 1), 16384, &h)) {
    return std::nullopt;
  }
  return eng::Size{static_cast<float>(w), static_cast<float>(h)};
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args, const CommandLineEnvironment& env,
                                   const std::string& defaultAssetDir) {
  CommandLineResult result;
  // The setters and flags below hold pointers into this result, so it must stay in place until the
  // loop is done.
  CommandLine& o = result.options;
  o.assetDir = defaultAssetDir;
  // No usable directory is not an error at this point: --data-dir may still supply one, and --help
  // needs none.
  o.dataDir = defaultDataDir(env).value_or("");
  // A variable that is set but empty still replaces the default.
  if (env.adUnit) o.adUnit = *env.adUnit;

  bool help = false, version = false, headless = false, checkAssets = false;
  using Setter = std::function<std::string(const std::string&)>;  // returns an error, or ""
  // Makes a setter for a plain text option. The field pointer is captured by value because the
  // parameter is gone once the setter is returned.
  auto text = [](std::string* field) -> Setter {
    return [field](const std::string& value) -> std::string {
      if (value.empty()) return "needs a non-empty value";
      *field = value;
      return "";
    };
  };
  const std::map<std::string, Setter> valued{
      {"--assets", text(&o.assetDir)},
      {"--data-dir", text(&o.dataDir)},
      {"--ad-unit", text(&o.adUnit)},
      {"--record", text(&o.recordFile)},
      {"--script", text(&o.scriptFile)},
      {"--check-assets",
       [&](const std::string& value) -> std::string {
         if (value.empty()) return "needs a non-empty value";
         o.checkAssetsDir = value;
         checkAssets = true;
         return "";
       }},
      {"--window",
       [&](const std::string& value) -> std::string {
         auto size = parseWindowSize(value);
         if (!size) return "expects WIDTHxHEIGHT in pixels, for example 1280x960, not '" + value + "'";
         o.window = *size;
         return "";
       }},
  };
  const std::map<std::string, bool*> flags{
      {"--fullscreen", &o.fullscreen}, {"--headless", &headless}, {"--verbose", &o.verbose},
      {"--version", &version},         {"--help", &help},         {"-h", &help}};

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only long options are split, at the first '=', so "--data-dir=/a=b" gives "/a=b". "-h=1"
    // stays whole and is reported as unknown.
    if (name.rfind("--", 0) == 0) {
      const auto eq = name.find('=');
      if (eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    }
    if (auto flag = flags.find(name); flag != flags.end()) {
      // Even an empty value counts, so "--help=" is refused.
      if (inlineValue) {
        result.error = name + " takes no value";
        return result;
      }
      *flag->second = true;
      continue;
    }
    auto option = valued.find(name);
    if (option == valued.end()) {
      result.error = "unknown option '" + args[i] + "'";
      return result;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like, which lets "--script -" through, and moves
      // the index so that the value is not read as an option.
      value = args[++i];
    } else {
      result.error = name + " needs a value";
      return result;
    }
    // The setter's text lacks the option's name, which is put in front here: "--assets=" gives
    // "--assets needs a non-empty value".
    if (std::string problem = option->second(value); !problem.empty()) {
      result.error = name + " " + problem;
      return result;
    }
  }

  // Must come before the two checks below, which rely on headless also covering a script given
  // alone.
  if (!o.scriptFile.empty()) headless = true;
  // Help, version and the asset check are exempt because they outrank headless play when the mode
  // is chosen.
  if (headless && o.scriptFile.empty() && !help && !version && !checkAssets) {
    result.error = "--headless needs --script FILE (or --script - for standard input)";
    return result;
  }
  if (headless && !o.recordFile.empty()) {
    result.error = "--record writes a window session; it cannot be combined with --headless or --script";
    return result;
  }
  // The first match wins, so --help beats --version, and both beat --check-assets. With none of
  // them and no headless play, the mode keeps its initial value.
  if (help) {
    o.mode = CommandLine::Mode::Help;
  } else if (version) {
    o.mode = CommandLine::Mode::Version;
  } else if (checkAssets) {
    o.mode = CommandLine::Mode::CheckAssets;
  } else if (headless) {
    o.mode = CommandLine::Mode::Headless;
  }
  return result;
}

// The text is written by hand, separately from the option tables in parseCommandLine and the
// defaults, so a change to an option has to be made here too. The raw string keeps line breaks and
// indentation exactly as typed.
std::string usageText() {
  return R"(Usage: fivecases [OPTION]...
A hidden-object detective game in five cases.

  --assets DIR        the art pack to play with (default: the pack installed with the game, or the
                      build's own pack for a binary in its build tree)
  --data-dir DIR      where progress is kept, in DIR/progress.sqlite
                      (default: $XDG_DATA_HOME/fivecases, else ~/.local/share/fivecases)
  --ad-unit ID        the advertisement unit handed to the platform (default: $FIVECASES_AD_UNIT)
  --window WxH        the world size in pixels (default: 1024x768)
  --fullscreen        start in fullscreen (F11 toggles it)
  --check-assets DIR  check the art pack in DIR: every file the game needs is there, decodes and has
                      its designed size; exit 1 if anything is missing or wrong
  --record FILE       write the touches and keys of a window session as a script
  --headless          play without a window, driven by --script
  --script FILE       run a scripted session ('-' reads standard input); implies --headless
  --verbose           show the debug log (touches, misses, advertisements) on standard error; in a
                      window the terminal otherwise shows only warnings and errors
  --version           print the version and exit
  -h, --help          print this help and exit

Exit codes: 0 done, 1 an art pack with files missing or wrong, or no data directory (none given and
no usable home, or it cannot be made), 2 bad arguments or a bad script line.
)";
}
