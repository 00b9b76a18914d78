/*
 * Recognises a file's format by its first bytes and walks PNG, WAV and MP3 data from one chunk or
 * frame header to the next without decoding picture or sound. Each check starts with the signature
 * and names the real content through describeContent when that is wrong. It then moves an offset
 * forward by the length each header gives, comparing that length with the bytes left before going
 * past it. The helpers in the unnamed namespace read numbers at an offset, and most leave the
 * bounds to their caller, so the size tests must stay ahead of the reads.
 */
#include "app/asset_file_format.h"

#include <zlib.h>

#include <cstring>

namespace {

// The signature's length comes from strlen, so it cannot hold a zero byte. A file too short for it
// simply does not match, which lets callers test offset 8 without checking the size first.
bool startsWith(const FileBytes& bytes, std::size_t at, const char* text) {
  const std::size_t n = std::strlen(text);
  return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

// Most significant byte first, as PNG and the MP3 information frame store numbers: 00 00 01 02
// gives 258. The caller must make sure that four bytes exist at the offset.
std::uint32_t be32(const FileBytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}

// Least significant byte first, as RIFF stores its lengths: 02 01 00 00 gives 258. It has the same
// precondition as be32.
std::uint32_t le32(const FileBytes& b, std::size_t at) {
  return (std::uint32_t{b[at + 3]} << 24) | (std::uint32_t{b[at + 2]} << 16) |
         (std::uint32_t{b[at + 1]} << 8) | b[at];
}

// A PNG chunk's checksum, by zlib's CRC-32 (the one PNG names).
std::uint32_t chunkCrc(const FileBytes& b, std::size_t from, std::size_t count) {
  return static_cast<std::uint32_t>(::crc32(0L, b.data() + from, static_cast<uInt>(count)));
}

// Judges at most the first 512 bytes. Control characters other than 0x09 to 0x0d rule text out,
// while bytes from 0x80 up pass, so UTF-8 text still counts.
bool looksLikeText(const FileBytes& bytes) {
  const std::size_t n = std::min<std::size_t>(bytes.size(), 512);
  if (n == 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = bytes[i];
    if (c < 0x09 || (c > 0x0d && c < 0x20)) return false;
  }
  return true;
}

std::string byteCount(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

std::string notA(const char* format, const FileBytes& bytes) {
  return std::string("not ") + format + " (" + describeContent(bytes) + ")";
}

// ---- MP3 frames ----

struct MpegFrame {
  std::size_t length = 0;
  std::size_t sideInfo = 0;  // bytes of side information after the 4-byte header
};

// The frame header at `at`, when there is one: MPEG 1, 2 or 2.5, layer III, a real bit rate and rate.
bool readLayer3Frame(const FileBytes& b, std::size_t at, MpegFrame* frame) {
  if (b.size() < at + 4 || b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) return false;
  const int version = (b[at + 1] >> 3) & 3;  // 3 = MPEG 1, 2 = MPEG 2, 0 = MPEG 2.5, 1 reserved
  const int layer = (b[at + 1] >> 1) & 3;    // 1 = layer III
  const int bitrateIndex = b[at + 2] >> 4;
  const int rateIndex = (b[at + 2] >> 2) & 3;
  const int padding = (b[at + 2] >> 1) & 1;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  static constexpr int kBitrates[2][15] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},  // MPEG 1
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},      // MPEG 2 and 2.5
  };
  static constexpr int kRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  // The table holds the MPEG 1 rates; MPEG 2 runs at half of them and MPEG 2.5 at a quarter, so
  // 44100 becomes 22050 or 11025.
  const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const int kbps = kBitrates[mpeg1 ? 0 : 1][bitrateIndex];
  // Integer division drops the fraction and the padding bit adds one byte. MPEG 1 at 128 kbit/s
  // and 44100 Hz gives 18432000 / 44100 = 417 bytes, or 418 when padded. The length includes the
  // 4-byte header, so adding it to the frame's offset lands on the next header.
  frame->length = static_cast<std::size_t>((mpeg1 ? 144000 : 72000) * kbps / rate + padding);
  const bool mono = (b[at + 3] >> 6) == 3;
  frame->sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  return true;
}

// Encoders put an information frame first ("Xing" for a variable bit rate, "Info" for a constant
// one) that counts the audio frames after it; 0 when the file has none or it gives no count.
std::uint32_t framesCountedByInfoFrame(const FileBytes& b, std::size_t at, const MpegFrame& frame) {
  // The tag follows the side information, so its place depends on version and channels: 36 bytes
  // into an MPEG 1 stereo frame, 21 into a mono one. Tag, flags and count take 12 bytes, which
  // must fit both the file and this frame.
  const std::size_t tag = at + 4 + frame.sideInfo;
  if (tag + 12 > b.size() || tag + 12 > at + frame.length) return 0;
  if (!startsWith(b, tag, "Xing") && !startsWith(b, tag, "Info")) return 0;
  // Bit 0 of the flags says that the frame count is present; without it the next four bytes mean
  // something else.
  const bool hasFrames = (be32(b, tag + 4) & 1) != 0;
  return hasFrames ? be32(b, tag + 8) : 0;
}

std::size_t id3v2Length(const FileBytes& b) {
  if (!startsWith(b, 0, "ID3") || b.size() < 10) return 0;
  // Each size byte carries seven bits, so 00 00 02 01 means 2 * 128 + 1 = 257. The size leaves out
  // the 10-byte header and the optional 10-byte footer, which are added below.
  const std::size_t size = (std::size_t{b[6]} & 0x7f) << 21 | (std::size_t{b[7]} & 0x7f) << 14 |
                           (std::size_t{b[8]} & 0x7f) << 7 | (std::size_t{b[9]} & 0x7f);
  const bool footer = (b[5] & 0x10) != 0;
  return 10 + size + (footer ? 10 : 0);
}

}  // namespace

std::string describeContent(const FileBytes& bytes) {
  if (bytes.empty()) return "an empty file";
  if (startsWith(bytes, 0, "\x89PNG\r\n\x1a\n")) return "a PNG picture";
  if (startsWith(bytes, 0, "\xff\xd8\xff")) return "a JPEG picture";
  if (startsWith(bytes, 0, "GIF8")) return "a GIF picture";
  if (startsWith(bytes, 0, "BM")) return "a BMP picture";
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return "a WebP picture";
  if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) return "a WAV sound";
  if (startsWith(bytes, 0, "OggS")) return "an Ogg stream";
  if (startsWith(bytes, 0, "fLaC")) return "a FLAC sound";
  MpegFrame frame;
  if (startsWith(bytes, 0, "ID3") || readLayer3Frame(bytes, 0, &frame)) return "an MP3 sound";
  if (startsWith(bytes, 0, "<?xml") || startsWith(bytes, 0, "<plist")) return "XML text";
  // The loosest test comes last, since XML would pass it too and get the vaguer name.
  if (looksLikeText(bytes)) return "text";
  return "unknown data";
}

std::string checkPngBytes(const FileBytes& bytes) {
  if (!startsWith(bytes, 0, "\x89PNG\r\n\x1a\n")) return notA("a PNG", bytes);
  std::size_t at = 8;
  bool first = true;
  while (true) {
    // Length, type and CRC take 12 bytes even in a chunk without data. This test also keeps the
    // subtractions below from wrapping around.
    if (bytes.size() < at + 12)
      return "truncated PNG (cut after " + byteCount(bytes.size()) + ", before IEND)";
    const std::uint32_t length = be32(bytes, at);
    const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (first && type != "IHDR") return "damaged PNG (the first chunk is not IHDR)";
    first = false;
    if (length > bytes.size() - at - 12) {
      return "truncated PNG (chunk " + type + " needs " + byteCount(length) + ", the file ends after " +
             byteCount(bytes.size() - at - 12) + ")";
    }
    // The CRC covers the type and the data but not the length field. For an IHDR of 13 bytes at
    // offset 8 it runs over the 17 bytes from 12, is stored at 29, and the next chunk starts at
    // 33.
    if (chunkCrc(bytes, at + 4, length + 4) != be32(bytes, at + 8 + length)) {
      return "damaged PNG (chunk " + type + " fails its CRC)";
    }
    at += 12 + length;
    if (type == "IEND") return "";
  }
}

std::string checkWavBytes(const FileBytes& bytes) {
  if (!startsWith(bytes, 0, "RIFF") || !startsWith(bytes, 8, "WAVE")) return notA("a WAV", bytes);
  bool format = false;
  std::size_t at = 12;
  while (bytes.size() >= at + 8) {
    const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::uint32_t length = le32(bytes, at + 4);
    const std::size_t left = bytes.size() - at - 8;
    if (id == "data") {
      if (!format) return "damaged WAV (the data chunk comes before \"fmt \")";
      if (length > left) {
        return "truncated WAV (the data chunk holds " + byteCount(length) + ", the file ends after " +
               byteCount(left) + ")";
      }
      // The walk ends at the first data chunk; what follows it is not examined.
      return "";
    }
    if (length > left) return "truncated WAV (chunk \"" + id + "\" is cut)";
    if (id == "fmt ") format = true;
    // A chunk of 5 bytes takes 8 + 5 + 1 = 14. Without the pad byte the next id would be read one
    // byte early.
    at += 8 + length + (length & 1);  // chunks are padded to an even length
  }
  return format ? "truncated WAV (no data chunk)" : "damaged WAV (no \"fmt \" chunk)";
}

std::string checkMp3Bytes(const FileBytes& bytes) {
  std::size_t at = id3v2Length(bytes);
  if (at > bytes.size()) return "truncated MP3 (cut inside its ID3 tag)";
  MpegFrame frame;
  if (!readLayer3Frame(bytes, at, &frame)) return notA("an MP3", bytes);
  const std::uint32_t counted = framesCountedByInfoFrame(bytes, at, frame);
  // Skipped so that the loop counts the same frames as the header does. An information frame
  // without a count stays in and is walked like an ordinary frame.
  if (counted > 0) at += frame.length;  // the information frame holds no sound
  std::uint32_t frames = 0;
  while (at < bytes.size()) {
    const std::size_t left = bytes.size() - at;
    // An ID3v1 tag is the last 128 bytes exactly, so "TAG" with another number of bytes left is
    // not taken for one. Leaving the loop here still goes through the count comparison below.
    if ((left == 128 && startsWith(bytes, at, "TAG")) || startsWith(bytes, at, "APETAGEX")) break;
    if (!readLayer3Frame(bytes, at, &frame)) {
      return "damaged MP3 (no frame at byte " + std::to_string(at) + ", after " + std::to_string(frames) +
             " whole frames)";
    }
    if (frame.length > left) {
      return "truncated MP3 (frame " + std::to_string(frames + 1) + " needs " + byteCount(frame.length) +
             ", the file ends after " + byteCount(left) + ")";
    }
    at += frame.length;
    ++frames;
  }
  // Cut exactly between two frames, the file is whole frame by frame; only the count tells.
  if (frames < counted) {
    return "truncated MP3 (" + std::to_string(frames) + " of the " + std::to_string(counted) +
           " frames its header counts)";
  }
  return "";
}
