#pragma once
// Decoded pictures and the decoder seam. Pixels are kept on the CPU as straight-alpha RGBA, rows top
// to bottom; a renderer uploads an image on first use and keeps its texture in the image's slot, so
// a texture lives exactly as long as the image it was made from.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Image {
 public:
  Image(int width, int height, std::vector<std::uint8_t> rgba);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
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
  std::uint64_t id_;
  mutable TextureSlot slot_;
};

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // nullopt (with the reason in *error) when the file is missing or not a picture it can read.
  virtual std::optional<Image> decodeFile(const std::string& path, std::string* error) = 0;
  virtual std::optional<Image> decodeMemory(const std::vector<std::uint8_t>& bytes, std::string* error) = 0;
};

}  // namespace eng
