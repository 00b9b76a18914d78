/*
 * Builds a complete PNG in memory, then writes it out in one go. writePng filters the rows,
 * deflates them with zlib and passes header, data and end marker to putChunk, which frames them
 * with putBigEndian. The file is opened after compression has succeeded, so a failure there leaves
 * an existing file untouched.
 */
#include "engine/headless/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng::headless {

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length field counts the data alone, but the checksum covers type and data, hence size + 4
// bytes from typeAt: the 13-byte header has length 13 and 17 bytes summed.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
  putBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // Each row starts with its filter type; "Sub" (1) stores each byte as the difference from the
  // pixel to its left, which flat screen areas turn into runs of zeros.
  std::vector<std::uint8_t> filtered((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = &rgba[static_cast<std::size_t>(y) * rowBytes];
    std::uint8_t* dst = &filtered[static_cast<std::size_t>(y) * (rowBytes + 1)];
    dst[0] = 1;
    std::memcpy(dst + 1, src, std::min<std::size_t>(rowBytes, 4));
    // Differences wrap modulo 256: 10 after 250 is stored as 16, and adding 250 back gives 266,
    // which is 10 again.
    for (std::size_t i = 4; i < rowBytes; ++i) dst[1 + i] = static_cast<std::uint8_t>(src[i] - src[i - 4]);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> packed(packedSize);
  // packedSize goes in as the capacity and comes back as the real length, so the IDAT chunk takes
  // it rather than packed.size().
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()),
                Z_BEST_SPEED) != Z_OK) {
    if (error) *error = "cannot compress the pixels";
    return false;
  }

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  for (std::uint8_t b : {8, 6, 0, 0, 0})
    header.push_back(b);  // 8 bits, RGBA, deflate, filtered, no interlace
  putChunk(png, "IHDR", header.data(), header.size());
  putChunk(png, "IDAT", packed.data(), packedSize);
  putChunk(png, "IEND", nullptr, 0);

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) {
    if (error) *error = std::string("cannot write ") + path;
    return false;
  }
  // fwrite may have filled just a buffer; flushing here lets a full disk be reported before true
  // is returned.
  if (std::fflush(file.get()) != 0) {
    if (error) *error = std::string("cannot write ") + path;
    return false;
  }
  return true;
}

}  // namespace eng::headless
