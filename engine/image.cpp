#include "engine/image.h"

#include <atomic>
#include <cassert>
#include <utility>

namespace eng {

namespace {

// Renderers key their textures on the id, so an id must never come back even after its image is
// gone; a 64-bit counter does not wrap in the life of a game.
std::uint64_t nextImageId() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(nextImageId()) {
  assert(width >= 0 && height >= 0);
  assert(rgba_.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

}  // namespace eng
