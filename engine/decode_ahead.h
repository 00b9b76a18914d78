#pragma once
// Worker threads that decode images' pending pixels before a frame needs them, so a screen that was
// just built does not stall its first frames on decoding. Only pixels are made here: the scene
// graph, the cache and every texture stay on the main thread. Work is taken first come, first
// served; an image dropped before its turn is skipped, and one whose frame comes first is decoded
// by the frame itself (the worker then finds it done). Destroying the pool drops the work not yet
// begun and waits for what is running.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/image.h"

namespace eng {

class DecodeAhead {
 public:
  explicit DecodeAhead(int threads);
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  void enqueue(const Image& image);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<Image::PendingPixels>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace eng
