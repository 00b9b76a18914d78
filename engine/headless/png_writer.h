#pragma once
// Writes RGBA pixels (rows top to bottom) as a PNG, compressed for speed rather than size: a
// screenshot of every finale in a scripted run should cost a few milliseconds, not forty.

#include <cstdint>
#include <string>
#include <vector>

namespace eng::headless {

// False, with the reason in *error, if the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);

}  // namespace eng::headless
