/*
 * Pins down on which frames a node's schedules call back. The fixture owns a node and a frame
 * counter: runFrames raises the counter before it steps the node, and callbacks made by recorder
 * write the counter into a vector, so tests compare lists of frame numbers instead of times. The
 * counter runs on through a whole test, so numbers after a second runFrames still count from the
 * first frame. The cases cover repeats, one-shot calls, and schedules changed from inside a call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace {

using eng::Node;

constexpr double kFrame = 1.0 / 60.0;

// Steps a node's schedules frame by frame and records on which frames (counted from 1) a call came.
class ScheduleClock : public ::testing::Test {
 protected:
  // The callback holds the fixture and the vector by reference, so the vector must outlive every
  // step that can still call it. It reads the frame number when it is called, not when it is made.
  std::function<void()> recorder(std::vector<int>& into) {
    return [this, &into] { into.push_back(frame_); };
  }
  void runFrames(int frames, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      ++frame_;
      node.stepSchedules(dt);
    }
  }
  int frame() const { return frame_; }

  Node node;

 private:
  int frame_ = 0;
};

// --- repeating schedules ---

struct RepeatCase {
  std::string name;
  float interval;
  double dt;
  // Interval divided by dt, but at least 1: 0.2 s over 1/30 s frames is 6, while 0 s and 0.001 s
  // both give one call per frame.
  int framesPerCall;
};

class RepeatTiming : public ScheduleClock, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTiming, FiresOneIntervalAfterSchedulingAndOnEveryIntervalAfter) {
  const RepeatCase& c = GetParam();
  std::vector<int> calls;
  node.schedule("tick", recorder(calls), c.interval);
  runFrames(c.framesPerCall * 5, c.dt);
  std::vector<int> expected;
  for (int k = 1; k <= 5; ++k) expected.push_back(k * c.framesPerCall);
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(node.isScheduled("tick"));
}

// 0.1f widened to double is about 0.1000000015, so six frames of 1/60 s end a hair short of it.
// Calling on frame 6 and not 7 therefore needs some tolerance for rounding in the node.
INSTANTIATE_TEST_SUITE_P(Schedules, RepeatTiming,
                         ::testing::Values(RepeatCase{"OneSecond", 1.0f, kFrame, 60},
                                           RepeatCase{"OneSecondFloatFrames", 1.0f, 1.0f / 60.0f, 60},
                                           RepeatCase{"HalfSecond", 0.5f, kFrame, 30},
                                           RepeatCase{"TenthOfASecond", 0.1f, kFrame, 6},
                                           RepeatCase{"FifthOfASecondAtThirtyFps", 0.2f, 1.0 / 30.0, 6},
                                           RepeatCase{"EveryFrame", 0.0f, kFrame, 1},
                                           RepeatCase{"ShorterThanAFrame", 0.001f, kFrame, 1}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

TEST_F(ScheduleClock, FramesThatDoNotDivideTheIntervalKeepTheRhythm) {
  // 0.07 s frames against a 0.5 s interval: each call comes on the first frame that ends past the
  // next half-second mark (0.56, 1.05, 1.54, 2.03, 2.52 s), not every eighth frame.
  std::vector<int> calls;
  // Restarting the wait at each call would give 8, 16, 24, 32. The 0.06 s by which frame 8
  // overshoots has to count towards the next interval.
  node.schedule("tick", recorder(calls), 0.5f);
  runFrames(36, 0.07);
  EXPECT_EQ(calls, (std::vector<int>{8, 15, 22, 29, 36}));
}

TEST_F(ScheduleClock, ALongFrameGivesOneCallAndKeepsTheRest) {
  std::vector<int> calls;
  node.schedule("tick", recorder(calls), 1.0f);
  runFrames(1, 3.5);  // three and a half intervals in one frame: one call, the rest carried
  EXPECT_EQ(calls, (std::vector<int>{1}));
  runFrames(2);  // the two intervals still owed come one a frame
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  runFrames(30);  // frame 1 ended at 3.5 s, so frame 31 ends at the 4 s mark
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 31}));
}

TEST_F(ScheduleClock, AskingAgainUnderTheSameNameChangesNothing) {
  std::vector<int> first, second;
  node.schedule("tick", recorder(first), 1.0f);
  runFrames(30);
  // Neither the new callback nor the new interval is taken up. If it were, the second vector would
  // get its first call on frame 36.
  node.schedule("tick", recorder(second), 0.1f);
  runFrames(90);
  EXPECT_EQ(first, (std::vector<int>{60, 120}));
  EXPECT_TRUE(second.empty());
}

// --- once ---

TEST_F(ScheduleClock, OnceWithNoDelayFiresAtTheNextStep) {
  std::vector<int> calls;
  node.scheduleOnce("now", recorder(calls), 0);
  EXPECT_TRUE(node.isScheduled("now"));
  runFrames(5);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  EXPECT_FALSE(node.isScheduled("now"));
}

TEST_F(ScheduleClock, OnceFiresAfterItsDelayAndOnlyOnce) {
  // Only the first entry spells out std::pair; the type is deduced from it and the bare braces
  // follow.
  for (auto [delay, frame] : {std::pair{0.5f, 30}, {1.0f, 60}, {2.5f, 150}, {0.1f, 6}}) {
    SCOPED_TRACE(delay);
    Node fresh;
    int calls = 0, firedOn = 0;
    fresh.scheduleOnce(
        "later", [&] { ++calls; }, delay);
    // 300 frames are twice the longest delay, so even the 2.5 s entry would show a second call if
    // it repeated.
    for (int f = 1; f <= 300; ++f) {
      fresh.stepSchedules(kFrame);
      if (calls == 1 && firedOn == 0) firedOn = f;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(firedOn, frame);
  }
}

TEST_F(ScheduleClock, AskingAgainWhilePendingKeepsTheOriginalDelay) {
  std::vector<int> calls;
  // Due on frame 60. Restarting the wait would move it to frame 36 at the second request, or to
  // 350, beyond the 150 frames run, at the third.
  node.scheduleOnce("clue", recorder(calls), 1.0f);
  runFrames(30);
  node.scheduleOnce("clue", recorder(calls), 0.1f);  // neither sooner
  runFrames(20);
  node.scheduleOnce("clue", recorder(calls), 5.0f);  // nor later
  runFrames(100);
  EXPECT_EQ(calls, (std::vector<int>{60}));
}

TEST_F(ScheduleClock, OnceMayAskForItselfAgainFromItsOwnCall) {
  std::vector<int> calls;
  // A pending name ignores new requests, so the entry must already have given up its name when its
  // callback runs; otherwise the chain would end after frame 30.
  std::function<void()> step = [&] {
    calls.push_back(frame());
    if (calls.size() < 3) node.scheduleOnce("again", step, 0.5f);
  };
  node.scheduleOnce("again", step, 0.5f);
  runFrames(200);
  EXPECT_EQ(calls, (std::vector<int>{30, 60, 90}));
}

TEST_F(ScheduleClock, OnceAfterItFiredCanBeAskedForAnew) {
  std::vector<int> calls;
  node.scheduleOnce("swap", recorder(calls), 0.5f);
  runFrames(40);
  node.scheduleOnce("swap", recorder(calls), 0.5f);
  runFrames(40);
  EXPECT_EQ(calls, (std::vector<int>{30, 70}));
}

// --- unscheduling ---

TEST_F(ScheduleClock, UnscheduleStopsARepeatAndAPendingOnce) {
  std::vector<int> repeat, once;
  node.schedule("tick", recorder(repeat), 0.5f);
  node.scheduleOnce("later", recorder(once), 1.0f);
  // By frame 40 the repeat has fired once, on 30, and the one-shot due on 60 is still pending.
  runFrames(40);
  node.unschedule("tick");
  node.unschedule("later");
  node.unschedule("never-scheduled");
  EXPECT_FALSE(node.isScheduled("tick"));
  EXPECT_FALSE(node.isScheduled("later"));
  runFrames(200);
  EXPECT_EQ(repeat, (std::vector<int>{30}));
  EXPECT_TRUE(once.empty());
}

TEST_F(ScheduleClock, ARepeatMayUnscheduleItself) {
  std::vector<int> calls;
  node.schedule(
      "tick",
      [&] {
        calls.push_back(frame());
        if (calls.size() == 2) node.unschedule("tick");
      },
      0.25f);
  runFrames(120);
  EXPECT_EQ(calls, (std::vector<int>{15, 30}));
  // The name is free again once the entry is gone.
  node.schedule("tick", recorder(calls), 0.25f);
  runFrames(15);
  EXPECT_EQ(calls, (std::vector<int>{15, 30, 135}));
}

TEST_F(ScheduleClock, UnschedulingAnotherEntryDuringAPassSkipsItThere) {
  std::vector<int> a, b;
  node.schedule(
      "a",
      [&] {
        a.push_back(frame());
        node.unschedule("b");
      },
      1.0f);
  node.schedule("b", recorder(b), 1.0f);  // due on the same frame, after a
  // Both fall due on frame 60, so b has to be skipped although it was already due when the pass
  // began. On 120 and 180 a unschedules a name that is no longer there.
  runFrames(180);
  EXPECT_EQ(a, (std::vector<int>{60, 120, 180}));
  EXPECT_TRUE(b.empty());
}

// If new entries joined the running pass, a callback that reschedules itself with no delay could
// keep one step going for ever.
TEST_F(ScheduleClock, EntriesAddedDuringAPassWaitForTheNextStep) {
  std::vector<int> inner;
  node.scheduleOnce(
      "outer", [&] { node.scheduleOnce("inner", recorder(inner), 0); }, 0);
  runFrames(1);
  EXPECT_TRUE(inner.empty());
  EXPECT_TRUE(node.isScheduled("inner"));
  runFrames(1);
  EXPECT_EQ(inner, (std::vector<int>{2}));
}

TEST_F(ScheduleClock, SchedulesDieWithTheirNode) {
  auto witness = std::make_shared<int>(0);
  {
    Node owner;
    owner.schedule(
        "tick", [witness] { ++*witness; }, 1.0f);
    owner.scheduleOnce(
        "once", [witness] { ++*witness; }, 1.0f);
    // One reference is the local witness, the other two are the copies captured by the stored
    // callbacks.
    EXPECT_EQ(witness.use_count(), 3);
  }
  EXPECT_EQ(witness.use_count(), 1);
  EXPECT_EQ(*witness, 0);
}

}  // namespace
