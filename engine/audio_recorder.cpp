/*
 * Writes each call down in calls_ before passing it to the wrapped backend, so the list shows what
 * was asked for, in order, even when a file is missing and nothing sounds.
 */
#include "engine/audio_recorder.h"

#include <utility>

namespace eng {

void AudioRecorder::playBackgroundMusic(const std::string& name, bool loop) {
  calls_.push_back("music " + name + (loop ? " loop" : ""));
  sound_.playBackgroundMusic(name, loop);
}

void AudioRecorder::pauseBackgroundMusic() {
  calls_.push_back("pause-music");
  sound_.pauseBackgroundMusic();
}

void AudioRecorder::resumeBackgroundMusic() {
  calls_.push_back("resume-music");
  sound_.resumeBackgroundMusic();
}

void AudioRecorder::stopBackgroundMusic() {
  calls_.push_back("stop-music");
  sound_.stopBackgroundMusic();
}

void AudioRecorder::playEffect(const std::string& name) {
  calls_.push_back("effect " + name);
  sound_.playEffect(name);
}

void AudioRecorder::stopAllEffects() {
  calls_.push_back("stop-effects");
  sound_.stopAllEffects();
}

void AudioRecorder::resumeAllEffects() {
  calls_.push_back("resume-effects");
  sound_.resumeAllEffects();
}

std::vector<std::string> AudioRecorder::takeCalls() {
  // Moves the strings out without copying; a reference from calls() stays valid but then sees the
  // empty list.
  return std::exchange(calls_, {});
}

}  // namespace eng
