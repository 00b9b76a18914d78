#pragma once
// Whether a file's bytes are the format its name promises, and whole. The decoders alone accept too
// much for a pack check: SDL_image reads a JPEG whatever it is called, and a cut WAV or MP3 still
// plays, only shorter.

#include <cstdint>
#include <string>
#include <vector>

using FileBytes = std::vector<std::uint8_t>;

// What the bytes look like, for messages: "a PNG picture", "a JPEG picture", "text", … or "unknown data".
std::string describeContent(const FileBytes& bytes);

// Each returns an empty string for a whole file of its format, else what is wrong with it.
// PNG: the signature, then every chunk whole with a matching CRC, from IHDR to IEND.
std::string checkPngBytes(const FileBytes& bytes);
// WAV: a RIFF WAVE file whose "fmt " and "data" chunks are both there and whole.
std::string checkWavBytes(const FileBytes& bytes);
// MP3: MPEG layer III frames from the start (after an ID3v2 tag) to the end (before an ID3v1 or APE
// tag), the last one whole, and as many as an encoder's information frame counts.
std::string checkMp3Bytes(const FileBytes& bytes);
