#pragma once
// A seeded monkey for the running game: random taps anywhere, taps on whatever the screen shows,
// drags, two fingers at once, the back key, trips to the background, waits, and now and then a jump
// straight to any screen. The same seed plays the same inputs.

#include <cstdint>
#include <random>
#include <string>

#include "engine/headless/headless_app.h"

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  // Plays one input (and the frames it takes) on the app; returns what it did, for the log.
  std::string act(eng::headless::HeadlessApp& app);

 private:
  eng::Vec2 anywhere(eng::headless::HeadlessApp& app);
  // The middle of a random node the screen draws, or anywhere if it draws none in the window.
  eng::Vec2 somethingShown(eng::headless::HeadlessApp& app);
  eng::Vec2 aPoint(eng::headless::HeadlessApp& app);
  void frames(eng::headless::HeadlessApp& app, int count);
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }

  std::mt19937_64 random_;
};
