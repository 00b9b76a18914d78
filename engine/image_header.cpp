/*
 * Parses the size a PNG header claims, from memory or from a file's first bytes; neither reader
 * applies the size bound, which is a separate check.
 */
#include "engine/image_header.h"

#include <array>
#include <cstring>
#include <fstream>

namespace eng {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kPngHeaderBytes = 24;  // signature, IHDR length and type, width, height

// Widened before shifting, so a top byte of 0x80 or more stays positive; bytes 0, 0, 4, 0 give
// 1024.
std::int64_t bigEndian32(const std::uint8_t* p) {
  return (std::int64_t{p[0]} << 24) | (std::int64_t{p[1]} << 16) | (std::int64_t{p[2]} << 8) | p[3];
}

}  // namespace

bool isWithinImageBound(std::int64_t width, std::int64_t height) {
  // Sides are checked first, so the product cannot overflow; 8192 x 2048 just passes, 8192 x 2049
  // fails.
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

ImageHeader readImageHeader(const std::uint8_t* bytes, std::size_t count) {
  ImageHeader header;
  header.kind = ImageHeader::Kind::Unknown;
  // The length test comes first and keeps both comparisons inside the buffer.
  if (count < kPngHeaderBytes || std::memcmp(bytes, kPngSignature.data(), kPngSignature.size()) != 0 ||
      std::memcmp(bytes + 12, "IHDR", 4) != 0) {
    return header;
  }
  header.kind = ImageHeader::Kind::Png;
  header.width = bigEndian32(bytes + 16);
  header.height = bigEndian32(bytes + 20);
  return header;
}

ImageHeader readImageFileHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::array<std::uint8_t, kPngHeaderBytes> head{};
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // Passing the count actually read makes a short file Unknown.
  return readImageHeader(head.data(), static_cast<std::size_t>(in.gcount()));
}

}  // namespace eng
