#pragma once
// Reading a picture's size from the first bytes of its file, before any pixel is decoded: layout
// and hit tests need only the size, and a header that claims an absurd size must be refused before
// a decoder tries to allocate it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// The largest picture the engine decodes: 8192 pixels a side and 16 Mpx in all (64 MiB of RGBA).
// Every picture of the game is far smaller (a full screen is 1024 x 768, under 1 Mpx); anything
// beyond is a damaged or hostile file, and decoding it could take gigabytes.
constexpr int kMaxImageSide = 8192;
constexpr std::int64_t kMaxImagePixels = std::int64_t{16} * 1024 * 1024;
bool isWithinImageBound(std::int64_t width, std::int64_t height);

struct ImageHeader {
  enum class Kind {
    Unreadable,  // no such file, or it cannot be opened
    Unknown,     // readable, but not a PNG with a whole header (a decoder may still know it)
    Png,
  };
  Kind kind = Kind::Unreadable;
  std::int64_t width = 0, height = 0;
};

// A PNG's size from its signature and IHDR chunk (the first 24 bytes).
ImageHeader readImageHeader(const std::uint8_t* bytes, std::size_t count);
ImageHeader readImageFileHeader(const std::string& path);

}  // namespace eng
