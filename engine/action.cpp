#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ease.h"
#include "engine/image_cache.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace eng {

namespace {

// Durations arrive as floats (0.1f is 0.10000000149 s) and frame times sum in doubles a hair off
// their decimal values, so "done" allows a millionth of the duration (at least a microsecond): a
// 0.3 s scale then ends on frame 18 of 1/60 s, as the design's numbers say, and never a frame late.
double doneTolerance(double duration) {
  return std::max(1e-6, duration * 1e-6);
}

// Below this an inner action of a repeat counts as zero-length, so one step never spins through
// millions of cycles.
constexpr double kShortestCycle = 1e-6;

// A sequence's time arrives as a float fraction of its length; a part boundary within this of the
// sequence's time counts as reached.
constexpr double kBoundaryTolerance = 1e-6;

float lerp(float from, float to, float t) {
  // At t = 1 the end value is returned as given: from + (to - from) need not round back to it.
  return t == 1.0f ? to : from + (to - from) * t;
}

}  // namespace

// --- base classes ---

void Action::start(Node* target) {
  target_ = target;
}

void FiniteTimeAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
  done_ = false;
}

double FiniteTimeAction::step(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (duration_ <= 0) {
    done_ = true;
    update(1);
    return elapsed_;
  }
  if (elapsed_ >= duration_ - doneTolerance(duration_)) {
    done_ = true;
    update(1);
    return std::max(0.0, elapsed_ - duration_);
  }
  update(static_cast<float>(std::min(1.0, elapsed_ / duration_)));
  return 0;
}

// --- moves, scales, fades ---

void MoveTo::start(Node* target) {
  FiniteTimeAction::start(target);
  if (target) from_ = target->position();
}

void MoveTo::update(float t) {
  if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

void ScaleTo::start(Node* target) {
  FiniteTimeAction::start(target);
  if (!target) return;
  fromX_ = target->scaleX();
  fromY_ = target->scaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  target_->setScaleX(lerp(fromX_, to_, t));
  target_->setScaleY(lerp(fromY_, to_, t));
}

void FadeOut::start(Node* target) {
  FiniteTimeAction::start(target);
  if (target) from_ = target->opacity();
}

void FadeOut::update(float t) {
  if (!target_) return;
  const float value = std::clamp(from_ * (1 - t), 0.0f, 255.0f);
  target_->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

void CallFunc::start(Node* target) {
  FiniteTimeAction::start(target);
  called_ = false;  // a repeat that starts it anew calls it anew
}

void CallFunc::update(float t) {
  (void)t;
  if (called_) return;
  called_ = true;
  if (fn_) fn_();
}

// --- sequence ---

Sequence::Sequence(std::vector<FiniteActionPtr> parts) : FiniteTimeAction(0) {
  float total = 0;
  for (auto& part : parts) {
    if (!part) {
      logLine("Sequence: ignoring a null part");
      continue;
    }
    starts_.push_back(total);
    total += std::max(0.0f, part->duration());
    parts_.push_back(std::move(part));
  }
  duration_ = total;
}

void Sequence::start(Node* target) {
  FiniteTimeAction::start(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::update(float t) {
  // Parts start only when their turn comes, so each one begins from where the one before left the
  // node. Parts the time has passed are finished at once, which carries a long frame's time across
  // them; a zero-length part runs as soon as its start is reached.
  const bool atEnd = t >= 1;
  const double now = static_cast<double>(t) * duration_;
  while (current_ < parts_.size()) {
    FiniteTimeAction& part = *parts_[current_];
    const double begin = starts_[current_];
    const double length = std::max(0.0f, part.duration());
    if (!atEnd && now + kBoundaryTolerance < begin) return;
    if (!currentStarted_) {
      part.start(target_);
      currentStarted_ = true;
    }
    if (atEnd || now + kBoundaryTolerance >= begin + length) {
      part.update(1);
      ++current_;
      currentStarted_ = false;
      continue;
    }
    part.update(static_cast<float>((now - begin) / length));
    return;
  }
}

// --- repeat ---

void RepeatForever::start(Node* target) {
  Action::start(target);
  if (inner_) inner_->start(target);
}

double RepeatForever::step(double dt) {
  if (!inner_) return 0;
  if (inner_->duration() <= kShortestCycle) {
    // A loop with no length would spin for ever inside one frame: one cycle per frame instead.
    inner_->step(dt);
    if (inner_->isDone()) inner_->start(target_);
    return 0;
  }
  double left = inner_->step(dt);
  while (inner_->isDone()) {
    inner_->start(target_);
    if (left <= 0) break;
    left = inner_->step(left);
  }
  return 0;
}

// --- eases ---

EaseAction::EaseAction(FiniteActionPtr inner, std::function<float(float)> curve)
    : FiniteTimeAction(inner ? inner->duration() : 0), inner_(std::move(inner)), curve_(std::move(curve)) {}

void EaseAction::start(Node* target) {
  FiniteTimeAction::start(target);
  if (inner_) inner_->start(target);
}

void EaseAction::update(float t) {
  if (!inner_) return;
  // The end is passed through untouched so the eased action still lands on its exact end state.
  inner_->update(t >= 1 || !curve_ ? t : curve_(t));
}

FiniteActionPtr easeBounceOut(FiniteActionPtr inner) {
  return std::make_unique<EaseAction>(std::move(inner), ease::bounceOut);
}

FiniteActionPtr easeBackOut(FiniteActionPtr inner) {
  return std::make_unique<EaseAction>(std::move(inner), ease::backOut);
}

FiniteActionPtr easeBackInOut(FiniteActionPtr inner) {
  return std::make_unique<EaseAction>(std::move(inner), ease::backInOut);
}

FiniteActionPtr easeElasticInOut(FiniteActionPtr inner, float period) {
  return std::make_unique<EaseAction>(std::move(inner),
                                      [period](float t) { return ease::elasticInOut(t, period); });
}

// --- frame animation ---

namespace {

float animationLength(const Animation& a) {
  return static_cast<float>(a.frames.size()) * std::max(0.0f, a.delayPerFrame) *
         static_cast<float>(std::max(1, a.loops));
}

}  // namespace

Animate::Animate(Animation animation)
    : FiniteTimeAction(animationLength(animation)), animation_(std::move(animation)) {
  animation_.loops = std::max(1, animation_.loops);
}

void Animate::start(Node* target) {
  FiniteTimeAction::start(target);
  shown_ = -1;
  auto* sprite = dynamic_cast<Sprite*>(target);
  if (!sprite) {
    if (target && !complainedAboutTarget_) logLine("Animate: the target is not a sprite; nothing is shown");
    complainedAboutTarget_ = true;
    return;
  }
  if (images_.empty()) {
    images_.reserve(animation_.frames.size());
    for (const auto& frame : animation_.frames) images_.push_back(sprite->cache().get(frame));
  }
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const int n = static_cast<int>(images_.size());
  if (!sprite || n == 0) return;
  const int total = n * animation_.loops;
  // A frame boundary reached by summed frame times can sit a rounding error short of its exact value;
  // the small bias keeps the change on the frame that reaches it.
  const double position = static_cast<double>(t) * total + 1e-4;
  const int index = std::min(static_cast<int>(std::floor(std::max(0.0, position))), total - 1) % n;
  if (index == shown_) return;
  shown_ = index;
  sprite->setImage(images_[static_cast<std::size_t>(index)],
                   animation_.frames[static_cast<std::size_t>(index)]);
}

}  // namespace eng
