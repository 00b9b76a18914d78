/*
 * Writes each call down as text, then passes it on with the same arguments to the wrapped backend,
 * so the list keeps the order of the calls until takeCalls empties it.
 */
#include "engine/web/recording_audio.h"

#include <utility>

namespace eng::web {

void RecordingAudio::playBackgroundMusic(const std::string& name, bool loop) {
  // A looping "theme" is written as "music theme loop", a single play as "music theme".
  calls_.push_back("music " + name + (loop ? " loop" : ""));
  sound_.playBackgroundMusic(name, loop);
}

void RecordingAudio::pauseBackgroundMusic() {
  calls_.push_back("pause-music");
  sound_.pauseBackgroundMusic();
}

void RecordingAudio::resumeBackgroundMusic() {
  calls_.push_back("resume-music");
  sound_.resumeBackgroundMusic();
}

void RecordingAudio::stopBackgroundMusic() {
  calls_.push_back("stop-music");
  sound_.stopBackgroundMusic();
}

void RecordingAudio::playEffect(const std::string& name) {
  calls_.push_back("effect " + name);
  sound_.playEffect(name);
}

void RecordingAudio::stopAllEffects() {
  calls_.push_back("stop-effects");
  sound_.stopAllEffects();
}

void RecordingAudio::resumeAllEffects() {
  calls_.push_back("resume-effects");
  sound_.resumeAllEffects();
}

std::vector<std::string> RecordingAudio::takeCalls() {
  // Moves the old list out and leaves an empty one, so no call is handed over twice.
  return std::exchange(calls_, {});
}

}  // namespace eng::web
