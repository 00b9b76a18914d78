#include "engine/action.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/image_cache.h"
#include "engine/node.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sprite.h"
#include "test_images.h"

namespace {

using eng::Node;
using eng::Vec2;

constexpr double kFrame = 1.0 / 60.0;

// Steps a node's actions the way the Director does, one frame at a time.
void runFrames(Node& node, int frames, double dt = kFrame) {
  for (int i = 0; i < frames; ++i) node.stepActions(dt);
}

// Frames until the node has no running action, or -1 if it still has one after `limit` frames.
int framesUntilIdle(Node& node, double dt = kFrame, int limit = 10000) {
  for (int i = 1; i <= limit; ++i) {
    node.stepActions(dt);
    if (node.numberOfRunningActions() == 0) return i;
  }
  return -1;
}

// --- end states ---

struct EndStateCase {
  std::string name;
  std::function<eng::FiniteActionPtr()> make;
  int frames;  // frames of 1/60 s until the action is done
  std::function<void(const Node&)> check;
};

// A start state with values that do not round-trip through arithmetic, so only an action that
// sets its end value outright passes.
void prepare(Node& n) {
  n.setPosition(0.1f, 0.2f);
  n.setScaleX(2.0f);
  n.setScaleY(3.0f);
  n.setOpacity(200);
}

class EndState : public ::testing::TestWithParam<EndStateCase> {};

TEST_P(EndState, IsExactWhenTheActionEnds) {
  const EndStateCase& c = GetParam();
  Node node;
  prepare(node);
  node.runAction(c.make());
  EXPECT_EQ(framesUntilIdle(node), c.frames);
  c.check(node);
}

TEST_P(EndState, IsExactAfterOneLongStep) {
  const EndStateCase& c = GetParam();
  Node node;
  prepare(node);
  node.runAction(c.make());
  node.stepActions(5.0);
  EXPECT_EQ(node.numberOfRunningActions(), 0u);
  c.check(node);
}

const Vec2 kTarget{0.3f, -7.1f};

void atTarget(const Node& n) {
  EXPECT_EQ(n.position(), kTarget);
}
void untouched(const Node& n) {
  EXPECT_EQ(n.position(), (Vec2{0.1f, 0.2f}));
  EXPECT_EQ(n.scaleX(), 2.0f);
  EXPECT_EQ(n.scaleY(), 3.0f);
  EXPECT_EQ(n.opacity(), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, EndState,
    ::testing::Values(
        EndStateCase{"MoveTo", [] { return eng::moveTo(1.0f, kTarget); }, 60, atTarget},
        EndStateCase{"ScaleToFromUnequalAxes", [] { return eng::scaleTo(0.5f, 0.1f); }, 30,
                     [](const Node& n) {
                       EXPECT_EQ(n.scaleX(), 0.1f);
                       EXPECT_EQ(n.scaleY(), 0.1f);
                     }},
        EndStateCase{"FadeOut", [] { return eng::fadeOut(0.25f); }, 15,
                     [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        EndStateCase{"FadeOutAtOnce", [] { return eng::fadeOut(0); }, 1,
                     [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        EndStateCase{"DelayTime", [] { return eng::delayTime(1.0f / 3); }, 20, untouched},
        EndStateCase{"BackOutMove", [] { return eng::easeBackOut(eng::moveTo(1.0f, kTarget)); }, 60,
                     atTarget},
        EndStateCase{"BackInOutMove", [] { return eng::easeBackInOut(eng::moveTo(1.0f, kTarget)); }, 60,
                     atTarget},
        EndStateCase{"BounceOutMove", [] { return eng::easeBounceOut(eng::moveTo(1.0f, kTarget)); }, 60,
                     atTarget},
        EndStateCase{"ElasticInOutMove",
                     [] { return eng::easeElasticInOut(eng::moveTo(1.0f, kTarget), 0.3f); }, 60, atTarget},
        EndStateCase{"BackOutScale", [] { return eng::easeBackOut(eng::scaleTo(0.3f, 1.1f)); }, 18,
                     [](const Node& n) {
                       EXPECT_EQ(n.scaleX(), 1.1f);
                       EXPECT_EQ(n.scaleY(), 1.1f);
                     }},
        EndStateCase{"SequenceOfEverything",
                     [] {
                       return eng::seq(eng::moveTo(0.5f, kTarget), eng::scaleTo(0.25f, 0.7f),
                                       eng::delayTime(0.25f), eng::fadeOut(0));
                     },
                     60,
                     [](const Node& n) {
                       atTarget(n);
                       EXPECT_EQ(n.scaleX(), 0.7f);
                       EXPECT_EQ(n.opacity(), 0);
                     }}),
    [](const ::testing::TestParamInfo<EndStateCase>& info) { return info.param.name; });

// --- time and leftover ---

TEST(Actions, StepReturnsTheTimeTheActionDidNotNeed) {
  Node node;
  eng::FiniteActionPtr move = eng::moveTo(1.0f, {10, 0});
  move->start(&node);
  EXPECT_EQ(move->step(0.4), 0.0);
  EXPECT_FALSE(move->isDone());
  EXPECT_NEAR(node.position().x, 4.0f, 1e-5);
  EXPECT_NEAR(move->step(0.85), 0.25, 1e-9);
  EXPECT_TRUE(move->isDone());
  EXPECT_EQ(node.position().x, 10.0f);
  EXPECT_EQ(move->step(0.1), 0.1);  // a finished action uses none of a further step

  eng::FiniteActionPtr call = eng::callFunc([] {});
  call->start(&node);
  EXPECT_EQ(call->step(0.3), 0.3);  // zero-length: done at once, all of dt left over
  EXPECT_TRUE(call->isDone());
}

TEST(Actions, MidwayValuesFollowTheEase) {
  struct Case {
    const char* name;
    std::function<eng::FiniteActionPtr()> make;
    float expectedX;  // after 0.5 s of a 1 s move from 0 to 100
  } cases[] = {
      {"linear",
       [] {
         return eng::moveTo(1, {100, 0});
       },
       50.0f},
      {"back out overshoots",
       [] {
         return eng::easeBackOut(eng::moveTo(1, {100, 0}));
       },
       108.76975f},
      {"back in-out at its centre",
       [] {
         return eng::easeBackInOut(eng::moveTo(1, {100, 0}));
       },
       50.0f},
      {"bounce out",
       [] {
         return eng::easeBounceOut(eng::moveTo(1, {100, 0}));
       },
       76.5625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node node;
    node.runAction(c.make());
    runFrames(node, 30);
    EXPECT_NEAR(node.position().x, c.expectedX, 1e-3);
    EXPECT_EQ(node.numberOfRunningActions(), 1u);
  }
}

TEST(Actions, FadeOutStartsFromTheCurrentOpacity) {
  Node node;
  node.setOpacity(100);
  node.runAction(eng::fadeOut(1.0f));
  runFrames(node, 30);
  EXPECT_EQ(node.opacity(), 50);
}

// --- sequences ---

TEST(Sequences, CarryLeftoverTimeIntoTheNextPart) {
  Node node;
  node.runAction(eng::seq(eng::moveTo(1, {10, 0}), eng::moveTo(1, {10, 10})));
  node.stepActions(1.5);  // the first move ends inside this step; the second gets the other 0.5 s
  EXPECT_EQ(node.position().x, 10.0f);
  EXPECT_NEAR(node.position().y, 5.0f, 1e-5);
  node.stepActions(0.5);
  EXPECT_EQ(node.position(), (Vec2{10, 10}));
  EXPECT_EQ(node.numberOfRunningActions(), 0u);
}

TEST(Sequences, APartSkippedByALongStepStillStartsAndEnds) {
  Node node;
  node.setPosition(3, 3);
  std::vector<Vec2> seenByCallBack;
  node.runAction(eng::seq(eng::moveTo(0.1f, {5, 5}),
                          eng::callFunc([&] { seenByCallBack.push_back(node.position()); }),
                          eng::moveTo(0.1f, {7, 1})));
  node.stepActions(1.0);
  ASSERT_EQ(seenByCallBack.size(), 1u);
  EXPECT_EQ(seenByCallBack[0], (Vec2{5, 5}));
  EXPECT_EQ(node.position(), (Vec2{7, 1}));
}

TEST(Sequences, ZeroLengthPartsRunAsSoonAsTheirStartIsReached) {
  Node node;
  int calls = 0;
  node.runAction(eng::seq(eng::callFunc([&] { ++calls; }), eng::delayTime(0.5f), eng::fadeOut(0),
                          eng::callFunc([&] { calls += 10; }), eng::delayTime(0.5f)));
  runFrames(node, 1);
  EXPECT_EQ(calls, 1);  // the leading call-back needs no time at all
  runFrames(node, 28);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node.opacity(), 255);
  runFrames(node, 1);  // frame 30: half a second
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(node.opacity(), 0);
  EXPECT_EQ(node.numberOfRunningActions(), 1u);
  EXPECT_EQ(framesUntilIdle(node), 30);
  EXPECT_EQ(calls, 11);  // each call-back runs once
}

TEST(Sequences, EachPartStartsFromWhereTheOneBeforeLeftTheNode) {
  Node node;
  node.setScale(1);
  node.runAction(eng::seq(eng::scaleTo(0.5f, 2), eng::seq(eng::moveTo(0.5f, {4, 0}), eng::scaleTo(0.5f, 1))));
  runFrames(node, 45);  // three quarters of the way: the inner sequence's move is half done
  EXPECT_EQ(node.scaleX(), 2.0f);
  EXPECT_NEAR(node.position().x, 2.0f, 1e-4);
  runFrames(node, 30);
  EXPECT_NEAR(node.scaleX(), 1.5f, 1e-4);
  EXPECT_EQ(framesUntilIdle(node), 15);
  EXPECT_EQ(node.scaleX(), 1.0f);
  EXPECT_EQ(node.position(), (Vec2{4, 0}));
}

// --- repeats ---

// A there-and-back loop of two 1 s moves.
std::unique_ptr<eng::Action> shuttle() {
  return eng::repeatForever(eng::seq(eng::moveTo(1, {30, 20}), eng::moveTo(1, {-1.5f, 0.7f})));
}

class RepeatShuttle : public ::testing::Test {
 protected:
  void SetUp() override {
    node.setPosition(-1.5f, 0.7f);
    node.runAction(shuttle());
  }
  Node node;
};

TEST_F(RepeatShuttle, IsBackAtTheStartAfterWholeCyclesOfFrames) {
  runFrames(node, 60);
  EXPECT_EQ(node.position(), (Vec2{30, 20}));
  runFrames(node, 60);
  EXPECT_EQ(node.position(), (Vec2{-1.5f, 0.7f}));
  runFrames(node, 120 * 9);  // ten cycles in all: no drift
  EXPECT_EQ(node.position(), (Vec2{-1.5f, 0.7f}));
  EXPECT_EQ(node.numberOfRunningActions(), 1u);
}

TEST_F(RepeatShuttle, IsBackAtTheStartAfterOneStepOfACycle) {
  node.stepActions(2.0);
  EXPECT_EQ(node.position(), (Vec2{-1.5f, 0.7f}));
  node.stepActions(3.0);  // one and a half cycles: at the far end
  EXPECT_EQ(node.position(), (Vec2{30, 20}));
}

TEST_F(RepeatShuttle, CarriesLeftoverIntoTheNextCycle) {
  node.stepActions(2.5);
  EXPECT_NEAR(node.position().x, 14.25f, 1e-4);
  EXPECT_NEAR(node.position().y, 10.35f, 1e-4);
}

TEST(Repeats, CountCyclesWithoutDriftWhateverTheFrameLength) {
  for (double dt : {kFrame, 0.07, 0.013, 0.5}) {
    SCOPED_TRACE(dt);
    Node node;
    int calls = 0;
    node.runAction(eng::repeatForever(eng::seq(eng::delayTime(0.5f), eng::callFunc([&] { ++calls; }))));
    double t = 0;
    while (t + dt <= 10.0 + 1e-9) {
      node.stepActions(dt);
      t += dt;
    }
    EXPECT_EQ(calls, static_cast<int>((t + 1e-9) / 0.5));
  }
}

TEST(Repeats, AZeroLengthLoopRunsOnceAFrame) {
  Node node;
  int calls = 0;
  node.runAction(eng::repeatForever(eng::callFunc([&] { ++calls; })));
  runFrames(node, 5);
  EXPECT_EQ(calls, 5);
  node.stepActions(100.0);  // a long frame must not spin
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(node.numberOfRunningActions(), 1u);
}

// --- running on a node ---

TEST(RunningActions, StartAtOnceFromTheStateAtRunTime) {
  Node node;
  node.runAction(eng::moveTo(1, {100, 0}));
  node.setPosition(50, 50);  // too late: the move already took its start
  runFrames(node, 30);
  EXPECT_NEAR(node.position().x, 50.0f, 1e-4);
  EXPECT_NEAR(node.position().y, 0.0f, 1e-4);
}

TEST(RunningActions, StopAllActionsInsideACallBackIsSafeAndStopsTheRestOfThePass) {
  Node node;
  node.runAction(eng::callFunc([&] { node.stopAllActions(); }));
  node.runAction(eng::moveTo(1, {100, 0}));
  node.stepActions(kFrame);
  EXPECT_EQ(node.numberOfRunningActions(), 0u);
  EXPECT_EQ(node.position(), (Vec2{0, 0}));
  runFrames(node, 60);
  EXPECT_EQ(node.position(), (Vec2{0, 0}));
}

TEST(RunningActions, AnActionRunDuringAPassWaitsForTheNextFrame) {
  Node node;
  node.runAction(eng::callFunc([&] {
    node.stopAllActions();
    node.runAction(eng::moveTo(0.5f, {30, 0}));
  }));
  node.stepActions(kFrame);
  EXPECT_EQ(node.numberOfRunningActions(), 1u);  // the new one survives the stop that came before it
  EXPECT_EQ(node.position(), (Vec2{0, 0}));
  EXPECT_EQ(framesUntilIdle(node), 30);
  EXPECT_EQ(node.position(), (Vec2{30, 0}));
}

TEST(RunningActions, StopAllActionsBetweenFramesFreezesTheNode) {
  Node node;
  node.runAction(eng::moveTo(1, {60, 0}));
  node.runAction(shuttle());
  runFrames(node, 15);
  const Vec2 frozen = node.position();
  node.stopAllActions();
  EXPECT_EQ(node.numberOfRunningActions(), 0u);
  runFrames(node, 60);
  EXPECT_EQ(node.position(), frozen);
}

TEST(RunningActions, ActionsDieWithTheirNode) {
  auto witness = std::make_shared<int>(0);
  {
    Node node;
    node.runAction(eng::repeatForever(eng::seq(eng::delayTime(1), eng::callFunc([witness] { ++*witness; }))));
    EXPECT_EQ(witness.use_count(), 2);
  }
  EXPECT_EQ(witness.use_count(), 1);
  EXPECT_EQ(*witness, 0);
}

// --- frame animation ---

class FrameAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    // Each frame has its own width, so the sprite's content size shows which image it holds.
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(test_images::writeSolidPng(dir.path() + "/f" + std::to_string(i) + ".png", 10 + i, 8,
                                             {static_cast<std::uint8_t>(80 * i), 0, 0}));
    decoder = eng::sdl::makeImageDecoder();
    cache = std::make_unique<eng::ImageCache>(*decoder, dir.path());
    sprite = eng::Sprite::create(*cache, "f0.png");
  }

  eng::Animation threeFrames(int loops) {
    eng::Animation a;
    a.frames = {"f0.png", "f1.png", "f2.png"};
    a.delayPerFrame = 0.1f;
    a.loops = loops;
    return a;
  }

  test_images::TempDir dir;
  std::unique_ptr<eng::ImageDecoder> decoder;
  std::unique_ptr<eng::ImageCache> cache;
  std::unique_ptr<eng::Sprite> sprite;
};

TEST_F(FrameAnimation, ShowsEachFrameForItsDelayAcrossLoops) {
  sprite->runAction(eng::animate(threeFrames(2)));
  // Six showings of 0.1 s at 60 frames a second: the image changes on every sixth frame, and the
  // last showing stays up when the animation ends.
  for (int frame = 1; frame <= 36; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    sprite->stepActions(kFrame);
    const int index = std::min(frame / 6, 5) % 3;
    EXPECT_EQ(sprite->imageName(), "f" + std::to_string(index) + ".png");
    EXPECT_EQ(sprite->contentSize().width, static_cast<float>(10 + index));
  }
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(FrameAnimation, RepeatingNeverDecodesAFrameTwice) {
  sprite->runAction(eng::repeatForever(eng::animate(threeFrames(1))));
  EXPECT_EQ(cache->decodeCount(), 3);  // f0 for the sprite, f1 and f2 when the animation first started
  runFrames(*sprite, 18 * 5);          // five whole cycles of 0.3 s
  EXPECT_EQ(cache->decodeCount(), 3);
  EXPECT_EQ(sprite->imageName(), "f2.png");  // a cycle ends on its last frame
  runFrames(*sprite, 1);
  EXPECT_EQ(sprite->imageName(), "f0.png");  // and the next one begins on its first
  runFrames(*sprite, 6);
  EXPECT_EQ(sprite->imageName(), "f1.png");
}

TEST_F(FrameAnimation, OneLongStepLandsOnTheLastFrame) {
  sprite->runAction(eng::animate(threeFrames(3)));
  sprite->stepActions(0.45);  // frame 4 of 9: f1 of the second loop
  EXPECT_EQ(sprite->imageName(), "f1.png");
  sprite->stepActions(10.0);
  EXPECT_EQ(sprite->imageName(), "f2.png");
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST(FrameAnimationOnAPlainNode, DoesNothingAndStillEnds) {
  Node node;
  eng::Animation a;
  a.frames = {"a.png", "b.png"};
  a.delayPerFrame = 0.1f;
  node.runAction(eng::animate(a));
  EXPECT_EQ(framesUntilIdle(node), 12);
  EXPECT_EQ(node.contentSize(), (eng::Size{0, 0}));
}

}  // namespace
