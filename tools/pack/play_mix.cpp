// Plays the whole game headless, as the whole-game test does, records every audio call at its frame,
// and mixes the pack's real sounds along that timeline the way the mixer does (the looping music
// plus each effect on its own channel, summed into 16-bit samples), then counts the samples that
// reach full scale and so clip.
//
//   play_mix [PACK_DIR]     default: the build's generated pack
//
// Prints the game time played, the calls heard, the peak of the sum and the clipped samples.
// Exits 1 if the play got stuck or a sound does not decode.
#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/whole_game_player.h"

namespace {

constexpr int kRate = 44100;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "play_mix: %s\n", why.c_str());
  std::exit(1);
}

struct TimedCall {
  double time;
  std::string call;
};

// ---- the play -----------------------------------------------------------------------------------

// The whole game, with every frame's audio calls stamped with the time of the frame they were made
// in; a player looks for a while between finds, so effects fall on the music at many points of it.
std::vector<TimedCall> playAndListen(const std::string& pack, const std::string& store, double* seconds) {
  eng::headless::HeadlessOptions options;
  options.assetRoot = pack;
  options.storePath = store;
  std::vector<TimedCall> calls;
  whole_game::Player* playing = nullptr;
  auto collect = [&] {
    eng::headless::HeadlessApp& app = playing->app();
    for (std::string& call : app.takeAudioCalls()) calls.push_back({app.time(), std::move(call)});
  };
  whole_game::PlayerHooks hooks;
  hooks.name = "play_mix";
  hooks.afterFrame = collect;
  hooks.lookBeforeEachFind = 1.3;
  whole_game::Player player(options, hooks);
  playing = &player;
  collect();
  player.playWholeGame();
  player.wait(10.0);  // a moment on the menu, with the music
  *seconds = player.app().time();
  return calls;
}

// ---- the mix ------------------------------------------------------------------------------------

using Samples = std::vector<std::int16_t>;  // interleaved stereo at 44.1 kHz

class Decoder {
 public:
  Decoder() {
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
      fail(std::string("no mixer: ") + Mix_GetError());
    }
  }
  ~Decoder() {
    Mix_CloseAudio();
    SDL_Quit();
  }
  const Samples& sound(const std::string& path) {
    auto found = cache_.find(path);
    if (found != cache_.end()) return found->second;
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk(Mix_LoadWAV(path.c_str()), &Mix_FreeChunk);
    if (!chunk) fail(path + " does not decode: " + Mix_GetError());
    const auto* begin = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    return cache_[path] = Samples(begin, begin + chunk->alen / 2);
  }

 private:
  std::map<std::string, Samples> cache_;
};

struct MixResult {
  std::size_t samples = 0, clipped = 0;
  int peak = 0;  // of the sum, before any clamping
  int effects = 0;
};

// The music loops from where it was started and holds while paused; every effect plays to its end
// unless the effects are stopped. Channels are not limited: a pack that clips with sixteen effects at
// once clips all the same.
MixResult mix(const std::vector<TimedCall>& calls, double seconds, const std::string& pack,
              Decoder& decoder) {
  const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<std::int32_t> sum(frames * 2, 0);
  struct Playing {
    const Samples* sound;
    std::size_t start;  // frame the effect started at
  };
  std::vector<Playing> effects;
  const Samples* music = nullptr;
  bool musicLoops = false, musicPaused = false;
  std::size_t musicAt = 0;  // frame within the music
  MixResult result;

  std::size_t next = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    while (next < calls.size() && calls[next].time * kRate <= static_cast<double>(f)) {
      const std::string& call = calls[next++].call;
      if (call.rfind("effect ", 0) == 0) {
        effects.push_back({&decoder.sound(pack + "/" + call.substr(7)), f});
        ++result.effects;
      } else if (call.rfind("music ", 0) == 0) {
        musicLoops = call.size() > 5 && call.compare(call.size() - 5, 5, " loop") == 0;
        music = &decoder.sound(pack + "/" + call.substr(6, call.size() - 6 - (musicLoops ? 5 : 0)));
        musicAt = 0;
        musicPaused = false;
      } else if (call == "pause-music") {
        musicPaused = true;
      } else if (call == "resume-music") {
        musicPaused = false;
      } else if (call == "stop-music") {
        music = nullptr;
      } else if (call == "stop-effects") {
        effects.clear();
      }
    }
    for (int c = 0; c < 2; ++c) {
      std::int32_t s = 0;
      if (music && !musicPaused && musicAt * 2 < music->size()) s += (*music)[musicAt * 2 + c];
      for (const Playing& e : effects) {
        const std::size_t at = (f - e.start) * 2 + c;
        if (at < e.sound->size()) s += (*e.sound)[at];
      }
      sum[f * 2 + c] = s;
    }
    if (music && !musicPaused && ++musicAt * 2 >= music->size()) {
      if (musicLoops) {
        musicAt = 0;
      } else {
        music = nullptr;
      }
    }
    effects.erase(std::remove_if(effects.begin(), effects.end(),
                                 [f](const Playing& e) { return (f + 1 - e.start) * 2 >= e.sound->size(); }),
                  effects.end());
  }
  for (std::int32_t s : sum) {
    result.peak = std::max(result.peak, std::abs(s));
    if (s >= 32767 || s <= -32768) ++result.clipped;
  }
  result.samples = sum.size();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::showDebugLog(false);  // the game's touches are not what this is about
  const std::string pack = argc > 1 ? argv[1] : FIVECASES_PACK_DIR;
  std::string store = (std::filesystem::temp_directory_path() / "fivecases-play-mix-XXXXXX").string();
  if (!mkdtemp(store.data())) fail("no temporary directory");
  std::vector<TimedCall> calls;
  double seconds = 0;
  calls = playAndListen(pack, store + "/progress.sqlite", &seconds);
  std::error_code ignored;
  std::filesystem::remove_all(store, ignored);

  Decoder decoder;
  const MixResult result = mix(calls, seconds, pack, decoder);
  std::printf(
      "%s: %.1f s of play, %d effects over the music; peak of the sum %.2f dBFS; "
      "%zu of %zu samples at full scale (%.1f a minute)\n",
      pack.c_str(), seconds, result.effects, 20 * std::log10(std::max(result.peak, 1) / 32768.0),
      result.clipped, result.samples, result.clipped * 60.0 / seconds);
  return 0;
}
