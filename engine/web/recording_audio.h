#pragma once
// Audio that plays through another backend and also writes down every call, in the words the
// headless backend uses ("effect NAME", "music NAME loop", "pause-music", ...), so the page can
// report what was played the same way scripted play does.

#include <string>
#include <vector>

#include "engine/audio.h"

namespace eng::web {

class RecordingAudio : public AudioBackend {
 public:
  explicit RecordingAudio(AudioBackend& sound) : sound_(sound) {}
  void playBackgroundMusic(const std::string& name, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void stopBackgroundMusic() override;
  void playEffect(const std::string& name) override;
  void stopAllEffects() override;
  void resumeAllEffects() override;

  // The calls since the last take, in order; the list starts empty again.
  std::vector<std::string> takeCalls();

 private:
  AudioBackend& sound_;
  std::vector<std::string> calls_;
};

}  // namespace eng::web
