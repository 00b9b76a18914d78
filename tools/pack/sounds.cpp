#include "sounds.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "files.h"

extern char** environ;

namespace fs = std::filesystem;

namespace pack {

namespace {

std::uint32_t fnv1a(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

float pitchOf(const std::string& name) {
  return 330.0f + static_cast<float>(fnv1a(name) % 660);
}

void putLe(Bytes* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 16-bit PCM tone with 10 ms ramps at both ends, so it starts and stops without a click.
Bytes makeWave(float frequency, float seconds) {
  constexpr int kRate = 44100;
  constexpr float kPi = 3.14159265f;
  const int frames = static_cast<int>(seconds * kRate);
  const int ramp = kRate / 100;
  Bytes out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  putLe(&out, static_cast<std::uint32_t>(36 + frames * 2), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLe(&out, 16, 4);
  putLe(&out, 1, 2);  // PCM
  putLe(&out, 1, 2);  // mono
  putLe(&out, kRate, 4);
  putLe(&out, kRate * 2, 4);
  putLe(&out, 2, 2);
  putLe(&out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  putLe(&out, static_cast<std::uint32_t>(frames * 2), 4);
  for (int i = 0; i < frames; ++i) {
    const float envelope =
        std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(frames - i) / ramp});
    const float sample = 0.4f * envelope * std::sin(2.0f * kPi * frequency * i / kRate);
    putLe(&out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767))), 2);
  }
  return out;
}

// Runs sox with an argument vector (never through a shell: the names hold blanks).
bool runSox(const std::string& sox, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(sox.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, sox.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool makeMp3(const std::string& sox, const std::string& name, const fs::path& target) {
  // The music loops behind a whole stage, so it gets a few seconds; effects are short blips.
  const bool music = name == "BGM.mp3";
  const fs::path temporary = target.parent_path() / (".partial-" + target.filename().string());
  char frequency[32];
  std::snprintf(frequency, sizeof frequency, "%.0f", pitchOf(name));
  std::vector<std::string> args = {"-q",
                                   "-n",
                                   "-r",
                                   "44100",
                                   "-c",
                                   "2",
                                   "-t",
                                   "mp3",
                                   temporary.string(),
                                   "synth",
                                   music ? "4" : "0.4",
                                   "sine",
                                   frequency};
  if (!runSox(sox, args)) {
    std::fprintf(stderr, "sox could not make %s\n", target.c_str());
    return false;
  }
  return replaceIfChanged(temporary, target);
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool writeSound(const std::string& name, const fs::path& target, const std::string& sox) {
  if (endsWith(name, ".mp3")) return makeMp3(sox, name, target);
  return writeIfChanged(target, makeWave(pitchOf(name), 0.3f));
}

}  // namespace pack
