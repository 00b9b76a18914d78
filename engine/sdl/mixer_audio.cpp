// SDL_mixer audio. Music and effects are decoded once per name and kept for the life of the backend;
// a name that fails to load is logged once ("missing sound: NAME") and stays silent. If the audio
// device cannot be opened the backend logs it once and every call is silent.
//
// Effects: each plays on any free channel; with every channel busy the new effect is dropped rather
// than cutting one off. stopAllEffects() halts the effects that are playing (they are gone, not
// paused); resumeAllEffects() resumes channels that were paused. Neither blocks later playEffect()
// calls, so a sound switched back on is heard at once.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/sdl/asset_path.h"
#include "engine/sdl/sdl_services.h"

namespace eng::sdl {

namespace {

constexpr int kEffectChannels = 16;

struct MusicFree {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

class MixerAudio : public AudioBackend {
 public:
  explicit MixerAudio(std::string assetRoot) : root_(std::move(assetRoot)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logLine("audio: no audio device (%s); sounds are silent", SDL_GetError());
      return;
    }
    subsystem_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      logLine("audio: cannot open the mixer (%s); sounds are silent", Mix_GetError());
      return;
    }
    open_ = true;
    Mix_AllocateChannels(kEffectChannels);
  }

  ~MixerAudio() override {
    if (open_) {
      Mix_HaltMusic();
      Mix_HaltChannel(-1);
    }
    music_.clear();
    chunks_.clear();
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void playBackgroundMusic(const std::string& name, bool loop) override {
    if (!open_) return;
    Mix_Music* music = musicFor(name);
    if (!music) {
      // The new music replaces the old one even when it cannot be heard.
      Mix_HaltMusic();
      return;
    }
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0)
      logLine("audio: cannot play %s: %s", name.c_str(), Mix_GetError());
  }
  void pauseBackgroundMusic() override {
    if (open_) Mix_PauseMusic();
  }
  void resumeBackgroundMusic() override {
    if (open_) Mix_ResumeMusic();
  }
  void stopBackgroundMusic() override {
    if (open_) Mix_HaltMusic();
  }

  void playEffect(const std::string& name) override {
    if (!open_) return;
    Mix_Chunk* chunk = chunkFor(name);
    if (chunk) Mix_PlayChannel(-1, chunk, 0);
  }
  void stopAllEffects() override {
    if (open_) Mix_HaltChannel(-1);
  }
  void resumeAllEffects() override {
    if (open_) Mix_Resume(-1);
  }

 private:
  Mix_Music* musicFor(const std::string& name) {
    auto it = music_.find(name);
    if (it == music_.end()) {
      const std::string path = joinAssetPath(root_, name);
      Mix_Music* music = Mix_LoadMUS(path.c_str());
      if (!music) logLine("missing sound: %s (%s)", name.c_str(), Mix_GetError());
      it = music_.emplace(name, std::unique_ptr<Mix_Music, MusicFree>(music)).first;
    }
    return it->second.get();
  }

  Mix_Chunk* chunkFor(const std::string& name) {
    auto it = chunks_.find(name);
    if (it == chunks_.end()) {
      const std::string path = joinAssetPath(root_, name);
      Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
      if (!chunk) logLine("missing sound: %s (%s)", name.c_str(), Mix_GetError());
      it = chunks_.emplace(name, std::unique_ptr<Mix_Chunk, ChunkFree>(chunk)).first;
    }
    return it->second.get();
  }

  std::string root_;
  bool subsystem_ = false;
  bool open_ = false;
  // A name that failed to load stays here as null, so it is logged once and never retried.
  std::map<std::string, std::unique_ptr<Mix_Music, MusicFree>> music_;
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudio(std::string assetRoot) {
  return std::make_unique<MixerAudio>(std::move(assetRoot));
}

}  // namespace eng::sdl
