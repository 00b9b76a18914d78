#pragma once
// The audio seam. Names are asset file names as the game asks for them; a backend resolves them
// against its asset root. A missing or undecodable file is logged once and the call is silent.

#include <string>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Replaces whatever music was playing.
  virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;  // no effect on stopped music
  virtual void stopBackgroundMusic() = 0;
  virtual void playEffect(const std::string& name) = 0;
  virtual void stopAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
};

}  // namespace eng
