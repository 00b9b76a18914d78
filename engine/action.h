#pragma once
// Timed actions that a node runs on itself (Node::runAction).
//
// Time model: an action is stepped once per frame with that frame's dt, starting with the first
// frame after it was run, and each step advances it by the full dt (a 1.0 s move run between two
// frames ends exactly 60 frames of 1/60 s later). A finished action is set exactly to its end state
// (update(1)), whatever rounding the steps had. Sequences and repeats carry the time left over by a
// finished part into the next one, so repeating cycles do not drift. Actions run on a node stop with
// the node: they are owned by it and destroyed with it.
//
// Durations are floats (0.1f is a hair over 0.1 s), so an action counts as done within a millionth
// of its duration (at least 1e-6 s) of it: a 0.3 s action ends on frame 18 of 1/60 s, not 19.
// Sequence parts start only when their turn comes, so each begins where the part before left the
// node; a stopAllActions() from a CallFunc inside a sequence takes effect after that sequence's
// current step. A repeat whose inner action is shorter than 1e-6 s runs one cycle per frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;
class Sprite;
class Image;

class Action {
 public:
  virtual ~Action() = default;
  // Called when the action is run on a node, and again each time a repeat starts it anew.
  virtual void start(Node* target);
  // Advances by dt seconds. Returns the part of dt that was not needed once the action is done
  // (0 while it is still running).
  virtual double step(double dt) = 0;
  virtual bool isDone() const = 0;
  Node* target() const { return target_; }

 protected:
  Node* target_ = nullptr;
};

// An action of fixed duration driven through update(t) with t in [0, 1].
class FiniteTimeAction : public Action {
 public:
  explicit FiniteTimeAction(float duration) : duration_(duration) {}
  void start(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return done_; }
  float duration() const { return duration_; }
  // Puts the target in the state at normalised time t. Always called with t = 1 last.
  virtual void update(float t) = 0;

 protected:
  float duration_;
  double elapsed_ = 0;
  bool done_ = false;
};

using FiniteActionPtr = std::unique_ptr<FiniteTimeAction>;

class MoveTo : public FiniteTimeAction {
 public:
  MoveTo(float duration, Vec2 to) : FiniteTimeAction(duration), to_(to) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  Vec2 from_, to_;
};

// Scales both axes to one value; the start values of the two axes may differ.
class ScaleTo : public FiniteTimeAction {
 public:
  ScaleTo(float duration, float to) : FiniteTimeAction(duration), to_(to) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  float fromX_ = 1, fromY_ = 1, to_;
};

// Opacity from its current value to 0. A duration of 0 makes the node invisible at the next frame.
// Only the opacity changes; isVisible() stays as it was.
class FadeOut : public FiniteTimeAction {
 public:
  explicit FadeOut(float duration) : FiniteTimeAction(duration) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  float from_ = 255;
};

class DelayTime : public FiniteTimeAction {
 public:
  explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
  void update(float) override {}
};

// Calls its function once, when its (zero-length) turn comes.
class CallFunc : public FiniteTimeAction {
 public:
  explicit CallFunc(std::function<void()> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
  void start(Node* target) override;
  void update(float t) override;

 private:
  std::function<void()> fn_;
  bool called_ = false;
};

// Runs its parts one after the other; its duration is the sum of theirs.
class Sequence : public FiniteTimeAction {
 public:
  explicit Sequence(std::vector<FiniteActionPtr> parts);
  void start(Node* target) override;
  void update(float t) override;

 private:
  std::vector<FiniteActionPtr> parts_;
  std::vector<float> starts_;
  std::size_t current_ = 0;
  bool currentStarted_ = false;
};

// Restarts its inner action each time it ends, for ever; never done.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(FiniteActionPtr inner) : inner_(std::move(inner)) {}
  void start(Node* target) override;
  double step(double dt) override;
  bool isDone() const override { return false; }

 private:
  FiniteActionPtr inner_;
};

// Wraps an action and feeds it eased time; t = 1 is passed on untouched so the end state stays exact.
class EaseAction : public FiniteTimeAction {
 public:
  EaseAction(FiniteActionPtr inner, std::function<float(float)> curve);
  void start(Node* target) override;
  void update(float t) override;

 private:
  FiniteActionPtr inner_;
  std::function<float(float)> curve_;
};

FiniteActionPtr easeBounceOut(FiniteActionPtr inner);
FiniteActionPtr easeBackOut(FiniteActionPtr inner);
FiniteActionPtr easeBackInOut(FiniteActionPtr inner);
FiniteActionPtr easeElasticInOut(FiniteActionPtr inner, float period);

// A frame animation: the frames' images are loaded through the sprite's image cache when the animation
// first starts and are held for as long as it lives, so a repeating animation never decodes a file twice.
struct Animation {
  std::vector<std::string> frames;
  float delayPerFrame = 0.1f;
  int loops = 1;  // plays of the whole frame list per run of the animation
};

// Runs on a Sprite: shows frame i of loop l during [(l·n + i)·delay, (l·n + i + 1)·delay).
// Ends on the last frame. On a node that is not a Sprite it logs once, shows nothing and still takes
// its time. loops below 1 count as 1.
class Animate : public FiniteTimeAction {
 public:
  explicit Animate(Animation animation);
  void start(Node* target) override;
  void update(float t) override;
  const Animation& animation() const { return animation_; }

 private:
  Animation animation_;
  std::vector<std::shared_ptr<const Image>> images_;
  int shown_ = -1;
  bool complainedAboutTarget_ = false;
};

// Convenience builders, so game code reads like the design: seq(scaleTo(0.1, 1.1), scaleTo(0.1, 1)).
inline FiniteActionPtr moveTo(float d, Vec2 to) {
  return std::make_unique<MoveTo>(d, to);
}
inline FiniteActionPtr scaleTo(float d, float s) {
  return std::make_unique<ScaleTo>(d, s);
}
inline FiniteActionPtr fadeOut(float d) {
  return std::make_unique<FadeOut>(d);
}
inline FiniteActionPtr delayTime(float d) {
  return std::make_unique<DelayTime>(d);
}
inline FiniteActionPtr callFunc(std::function<void()> fn) {
  return std::make_unique<CallFunc>(std::move(fn));
}
inline FiniteActionPtr animate(Animation a) {
  return std::make_unique<Animate>(std::move(a));
}
template <class... Parts>
FiniteActionPtr seq(Parts&&... parts) {
  std::vector<FiniteActionPtr> v;
  (v.push_back(std::forward<Parts>(parts)), ...);
  return std::make_unique<Sequence>(std::move(v));
}
inline std::unique_ptr<Action> repeatForever(FiniteActionPtr inner) {
  return std::make_unique<RepeatForever>(std::move(inner));
}

}  // namespace eng
