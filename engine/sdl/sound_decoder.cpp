// Decodes a whole file through Mix_LoadWAV, which for every format but WAV runs the same decoders
// that Mix_LoadMUS streams the music with, so what it accepts is what the game can play.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/sdl/sdl_services.h"

namespace eng::sdl {

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

class MixerSoundDecoder : public SoundDecoder {
 public:
  MixerSoundDecoder() {
    // The checker must run on a machine without sound; the hint is put back when the decoder goes.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure_ = SDL_GetError();
      return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) != 0) {
      failure_ = Mix_GetError();
      return;
    }
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate != kRate || format != AUDIO_S16SYS ||
        channels != kChannels) {
      failure_ = "the mixer opened in another format";
      Mix_CloseAudio();
      open_ = false;
    }
  }

  ~MixerSoundDecoder() override {
    if (open_) Mix_CloseAudio();
    if (subsystem_) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }

  std::optional<DecodedSound> decodeFile(const std::string& path, std::string* error) override {
    if (!open_) {
      if (error) *error = "no audio decoder (" + failure_ + ")";
      return std::nullopt;
    }
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk(Mix_LoadWAV(path.c_str()), &Mix_FreeChunk);
    if (!chunk) {
      if (error) *error = Mix_GetError();
      return std::nullopt;
    }
    // The chunk holds the device's 16-bit stereo samples, whatever the file held.
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t count = chunk->alen / sizeof(std::int16_t);
    DecodedSound sound;
    sound.seconds = static_cast<double>(count) / kChannels / kRate;
    for (std::size_t i = 0; i < count; ++i) sound.peak = std::max(sound.peak, std::abs(int{samples[i]}));
    return sound;
  }

 private:
  bool subsystem_ = false;
  bool open_ = false;
  std::string failure_;
};

}  // namespace

std::unique_ptr<SoundDecoder> makeSoundDecoder() {
  return std::make_unique<MixerSoundDecoder>();
}

}  // namespace eng::sdl
