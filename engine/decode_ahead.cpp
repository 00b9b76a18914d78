/*
 * Worker threads sleep on one condition variable, take weak references from a shared queue under
 * one mutex, and decode with that mutex released.
 */
#include "engine/decode_ahead.h"

#include <algorithm>

namespace eng {

DecodeAhead::DecodeAhead(int threads) {
  // A count of 0 or less still starts one worker.
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

DecodeAhead::~DecodeAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, or a worker about to sleep could miss the wake-up and join() would hang.
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void DecodeAhead::enqueue(const Image& image) {
  if (image.hasPixels()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(image.pending());
  }
  wake_.notify_one();
}

void DecodeAhead::work() {
  for (;;) {
    std::shared_ptr<Image::PendingPixels> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      next = queue_.front().lock();
      queue_.pop_front();
    }
    if (next) decodePendingPixels(*next);
  }
}

}  // namespace eng
