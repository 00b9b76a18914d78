#pragma once
// The sound-decoder seam: a file decoded the way the audio backend plays it, so a pack can be checked
// for what a player would hear without playing it.

#include <optional>
#include <string>

namespace eng {

struct DecodedSound {
  double seconds = 0;
  // The largest sample magnitude, on the 16-bit scale (32768 is full scale).
  int peak = 0;
};

class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;
  // nullopt (with the reason in *error) when the file is missing or not a sound the backend can play.
  virtual std::optional<DecodedSound> decodeFile(const std::string& path, std::string* error) = 0;
};

}  // namespace eng
