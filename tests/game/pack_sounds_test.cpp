// The pack's sounds, decoded the way the game plays them (SDL_mixer, 44.1 kHz 16-bit stereo): every
// cue is short and loud enough to hear, the music is long, quiet and loops without a seam, and no
// cue played over the music can reach full scale.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/asset_manifest.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPack = FIVECASES_TEST_ASSETS;
constexpr int kRate = 44100;
constexpr double kFullScale = 32768.0;
constexpr const char* kMusic = "BGM.mp3";

double decibels(double peak) {
  return 20.0 * std::log10(peak / kFullScale);
}

// Interleaved stereo samples of one decoded file.
struct Decoded {
  std::vector<std::int16_t> samples;
  double seconds() const { return samples.size() / 2.0 / kRate; }
  int peak() const {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }
};

class PackSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    for (const AssetEntry& entry : assetManifest()) {
      if (entry.type != "sound") continue;
      Mix_Chunk* chunk = Mix_LoadWAV((kPack / entry.name).c_str());
      ASSERT_NE(chunk, nullptr) << entry.name << ": " << Mix_GetError();
      const auto* begin = reinterpret_cast<const std::int16_t*>(chunk->abuf);
      decoded_[entry.name].samples.assign(begin, begin + chunk->alen / 2);
      Mix_FreeChunk(chunk);
    }
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  static std::map<std::string, Decoded> decoded_;
};

std::map<std::string, Decoded> PackSounds::decoded_;

TEST_F(PackSounds, EveryCueIsShortAndAudibleAndPeaksAtMostMinus3dB) {
  ASSERT_EQ(decoded_.size(), 10u);
  for (const auto& [name, sound] : decoded_) {
    SCOPED_TRACE(name);
    const double peak = decibels(sound.peak());
    std::printf("%-20s %6.2f s  peak %6.2f dBFS\n", name.c_str(), sound.seconds(), peak);
    EXPECT_LE(peak, -3.0);
    if (name == kMusic) continue;
    EXPECT_GE(peak, -9.0) << "a cue this quiet is lost under the music";
    EXPECT_GE(sound.seconds(), 0.03);
    EXPECT_LE(sound.seconds(), 2.0);
  }
}

TEST_F(PackSounds, MusicSitsWellUnderEveryCueAndNeverClipsWithOne) {
  const int music = decoded_.at(kMusic).peak();
  EXPECT_LE(decibels(music), -15.0);
  for (const auto& [name, sound] : decoded_) {
    if (name == kMusic) continue;
    SCOPED_TRACE(name);
    EXPECT_GE(decibels(sound.peak()) - decibels(music), 9.0);
    // Whatever the moment the cue starts, the sum stays under full scale.
    EXPECT_LT(music + sound.peak(), 32767);
  }
}

TEST_F(PackSounds, MusicIsALongTuneThatLoopsWithoutASeam) {
  const Decoded& music = decoded_.at(kMusic);
  EXPECT_GE(music.seconds(), 30.0);
  EXPECT_LE(music.seconds(), 60.0);
  // Whole beats: the decoder gives back exactly what was encoded, with no padding in front or behind.
  EXPECT_NEAR(music.seconds(), std::round(music.seconds()), 1.0 / kRate);
  // At the loop point the wave jumps no more than it moves between two neighbouring samples anywhere
  // in the tune.
  int largestStep = 0;
  for (std::size_t i = 2; i < music.samples.size(); ++i) {
    largestStep = std::max(largestStep, std::abs(music.samples[i] - music.samples[i - 2]));
  }
  const std::size_t last = music.samples.size() - 2;
  for (std::size_t channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    EXPECT_LE(std::abs(music.samples[last + channel] - music.samples[channel]), largestStep);
  }
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PackSoundScript, WritesTheSameBytesAsTheBuildDid) {
  test_support::TempDir out;
  ASSERT_FALSE(out.path().empty());
  const std::string command =
      "bash '" FIVECASES_SOURCE_DIR "/tools/pack/make_sounds.sh' '" + out.path() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int compared = 0;
  for (const AssetEntry& entry : assetManifest()) {
    if (entry.type != "sound") continue;
    SCOPED_TRACE(entry.name);
    const std::string made = readBytes(fs::path(out.path()) / entry.name);
    EXPECT_FALSE(made.empty());
    EXPECT_TRUE(made == readBytes(kPack / entry.name));
    ++compared;
  }
  EXPECT_EQ(compared, 10);
}

}  // namespace
