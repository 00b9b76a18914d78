#pragma once
// Audio that plays through another backend and also writes down every call, in the words scripted
// play reports ("effect NAME", "music NAME loop", "pause-music", "resume-music", "stop-music",
// "stop-effects", "resume-effects"), so every platform reports what was played the same way.

#include <string>
#include <vector>

#include "engine/audio.h"

namespace eng {

class AudioRecorder : public AudioBackend {
 public:
  explicit AudioRecorder(AudioBackend& sound) : sound_(sound) {}
  void playBackgroundMusic(const std::string& name, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void stopBackgroundMusic() override;
  void playEffect(const std::string& name) override;
  void stopAllEffects() override;
  void resumeAllEffects() override;

  // The calls since the last take, in order; the list starts empty again.
  std::vector<std::string> takeCalls();
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  AudioBackend& sound_;
  std::vector<std::string> calls_;
};

}  // namespace eng
