#include "engine/ease.h"

#include <cmath>

namespace eng::ease {

namespace {

constexpr float kOvershoot = 1.70158f;
constexpr float kPi = 3.14159265358979323846f;
// Used when a caller hands elastic a period it cannot oscillate with.
constexpr float kDefaultElasticPeriod = 0.3f;

}  // namespace

float bounceOut(float t) {
  // Four parabolic arcs, each a quarter as high as the one before, the last ending at exactly 1.
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float backOut(float t) {
  const float s = kOvershoot;
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

float backInOut(float t) {
  // Each half covers half the way, so the overshoot is scaled to keep the same visible swing.
  const float s = kOvershoot * 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

float elasticInOut(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (!(period > 0)) period = kDefaultElasticPeriod;
  const float s = period / 4;
  const float u = 2 * t - 1;
  const float wave = std::sin((u - s) * 2 * kPi / period);
  if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * wave;
  return std::pow(2.0f, -10 * u) * wave * 0.5f + 1;
}

}  // namespace eng::ease
