#include "engine/image.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace eng {

namespace {

// Renderers key their textures on the id, so an id must never come back even after its image is
// gone; a 64-bit counter does not wrap in the life of a game.
std::uint64_t nextImageId() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

std::size_t byteCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

struct Image::PendingPixels {
  enum class State { Waiting, Running, Done };
  std::mutex mutex;
  std::condition_variable done;
  State state = State::Waiting;
  std::atomic<bool> ready{false};
  PixelDecode decode;
  std::vector<std::uint8_t> pixels;
  std::size_t expectedBytes = 0;
};

void decodePendingPixels(Image::PendingPixels& p) {
  using State = Image::PendingPixels::State;
  if (p.ready.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(p.mutex);
  if (p.state == State::Running) {
    p.done.wait(lock, [&] { return p.state == State::Done; });
    return;
  }
  if (p.state == State::Done) return;
  p.state = State::Running;
  Image::PixelDecode decode = std::move(p.decode);
  lock.unlock();
  std::vector<std::uint8_t> pixels = decode ? decode() : std::vector<std::uint8_t>{};
  // A decoder that broke its promise still leaves an image of the size layout was given.
  pixels.resize(p.expectedBytes, 0);
  lock.lock();
  p.pixels = std::move(pixels);
  p.state = State::Done;
  p.ready.store(true, std::memory_order_release);
  lock.unlock();
  p.done.notify_all();
}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)), id_(nextImageId()) {
  assert(width >= 0 && height >= 0);
  assert(rgba_.size() == byteCount(width, height));
}

Image::Image(int width, int height, PixelDecode decode)
    : width_(width), height_(height), pending_(std::make_shared<PendingPixels>()), id_(nextImageId()) {
  assert(width >= 0 && height >= 0);
  pending_->decode = std::move(decode);
  pending_->expectedBytes = byteCount(width, height);
}

const std::vector<std::uint8_t>& Image::rgba() const {
  if (!pending_) return rgba_;
  decodePendingPixels(*pending_);
  return pending_->pixels;
}

bool Image::hasPixels() const {
  return !pending_ || pending_->ready.load(std::memory_order_acquire);
}

}  // namespace eng
