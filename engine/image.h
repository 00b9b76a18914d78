#pragma once
// Decoded pictures and the decoder seam. Pixels are kept on the CPU as straight-alpha RGBA, rows top
// to bottom; a renderer uploads an image on first use and keeps its texture in the image's slot, so
// a texture lives exactly as long as the image it was made from.
//
// An image may know its size before its pixels: layout and hit tests need only the size, so the
// pixels are decoded when something first asks for them (a frame is drawn), at most once. A decode
// may also be run ahead on another thread (DecodeAhead); whoever asks first runs it, and a later
// asker waits for the one already running instead of decoding again.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Image {
 public:
  // Returns exactly width · height · 4 bytes. Runs once, on whichever thread first needs the pixels.
  using PixelDecode = std::function<std::vector<std::uint8_t>()>;
  struct PendingPixels;

  Image(int width, int height, std::vector<std::uint8_t> rgba);
  Image(int width, int height, PixelDecode decode);
  int width() const { return width_; }
  int height() const { return height_; }
  // Decodes the pixels first if they are still pending (or waits for a decode already running).
  const std::vector<std::uint8_t>& rgba() const;
  bool hasPixels() const;
  // Moves the pixels out of an image that has them (a decoder's result on its way into another).
  std::vector<std::uint8_t> takePixels() && { return std::move(rgba_); }
  // The pending decode, for a thread that wants to run it ahead; null when the pixels are here.
  std::weak_ptr<PendingPixels> pending() const { return pending_; }
  // Unique for the life of the process, never reused.
  std::uint64_t id() const { return id_; }

  // The renderer's upload of this image (owner identifies the renderer that made it).
  struct TextureSlot {
    const void* owner = nullptr;
    std::shared_ptr<void> texture;
  };
  TextureSlot& textureSlot() const { return slot_; }

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgba_;
  // Kept apart from the image, so a thread decoding ahead never holds the image (and its texture).
  std::shared_ptr<PendingPixels> pending_;
  std::uint64_t id_;
  mutable TextureSlot slot_;
};

// Runs a pending decode on the calling thread unless another thread has started it; either way it
// returns once the pixels are there.
void decodePendingPixels(Image::PendingPixels& pending);

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // nullopt (with the reason in *error) when the file is missing or not a picture it can read.
  // Must be safe to call from several threads at once: decoding ahead runs it on worker threads.
  virtual std::optional<Image> decodeFile(const std::string& path, std::string* error) = 0;
  virtual std::optional<Image> decodeMemory(const std::vector<std::uint8_t>& bytes, std::string* error) = 0;
};

}  // namespace eng
