// The laboratory of case 2: the sweep of the scan line, the hair after five seconds, the first tap.

#include "finale_rig.h"

namespace {

using finale_test::effect;
using finale_test::FinaleRig;
using finale_test::kFrame;

constexpr eng::Vec2 kHairShown{512, 80};

TEST(Laboratory, ScanLineRestsThenSweepsAndStopsNearTheTop) {
  FinaleRig rig("Laboratory");
  // The rig drains the audio log right after building the screen, so this sound appears here and
  // never in a later audio() call.
  EXPECT_EQ(rig.buildAudio, std::vector<std::string>{effect("Scanning.mp3")});

  // One second of rest at the top, then strokes of one second down and up between 465 and 230.
  struct Sample {
    double t;
    float y;
  };
  // At 1.5 s the line is halfway down its first stroke: 465 - 235 / 2 = 347.5.
  const Sample samples[] = {{0.5, 465},    {1.0, 465}, {1.5, 347.5f}, {2.0, 230},
                            {2.5, 347.5f}, {3.0, 465}, {4.0, 230}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.t);
    rig.advanceTo(s.t);
    EXPECT_FALSE(rig.state()["hairShown"].get<bool>());
    // A frame of sweep is 235/60 ≈ 3.9 design units.
    EXPECT_NEAR(rig.state()["scanLineY"].get<float>(), s.y, 4.0f);
  }

  // The second upward stroke ends at 5.0 s, so the line should stop near 465; two extra frames
  // absorb frame rounding.
  rig.advanceTo(5.0 + 2 * kFrame);
  EXPECT_TRUE(rig.state()["hairShown"].get<bool>());
  const float stoppedAt = rig.state()["scanLineY"].get<float>();
  EXPECT_NEAR(stoppedAt, 465.0f, 8.0f);
  // Exact equality after three more seconds shows the line has stopped, since a running sweep
  // would move it.
  rig.app.advance(3.0);
  EXPECT_EQ(rig.state()["scanLineY"].get<float>(), stoppedAt);
}

TEST(Laboratory, HairComesAfterFiveSecondsWithOrWithoutSound) {
  for (int music : {1, 0}) {
    SCOPED_TRACE(music);
    FinaleRig rig("Laboratory", {1024, 768}, music);
    eng::Sprite* hair = rig.sprite("lab_barown-hair.png");
    ASSERT_NE(hair, nullptr);
    rig.advanceTo(5.0 - 2 * kFrame);
    EXPECT_FALSE(rig.state()["hairShown"].get<bool>());
    // Before its time the hair already exists but is parked far outside the screen, so the sprite
    // lookup above succeeds.
    EXPECT_TRUE(finale_test::nearPoint(hair->position(), rig.world({10000, 10000}), 0.5f));
    EXPECT_TRUE(rig.audio().empty());

    rig.advanceTo(5.0 + 2 * kFrame);
    EXPECT_TRUE(rig.state()["hairShown"].get<bool>());
    EXPECT_TRUE(finale_test::nearPoint(hair->position(), rig.world(kHairShown), 0.01f));
    const std::vector<std::string> expected =
        music == 1 ? std::vector<std::string>{effect("Magnifier.mp3")} : std::vector<std::string>{};
    EXPECT_EQ(rig.audio(), expected);
    if (music == 0) {
      EXPECT_TRUE(rig.buildAudio.empty());
    }
  }
}

TEST(Laboratory, NoTapWorksDuringTheScan) {
  FinaleRig rig("Laboratory");
  // The last time leaves three frames of margin because advanceTo may overshoot by a frame and
  // stepFrame adds another.
  for (double t : {0.1, 2.5, 5.0 - 3 * kFrame}) {
    SCOPED_TRACE(t);
    rig.advanceTo(t);
    rig.tap(kHairShown);
    rig.tap({512, 384});
    rig.app.stepFrame();
    EXPECT_EQ(rig.phase(), "task");
    EXPECT_EQ(rig.sprite("suspect_bg.png"), nullptr);
  }
}

TEST(Laboratory, OnlyATapOnTheHairOpensTheChoiceAndOnlyOnce) {
  FinaleRig rig("Laboratory");
  rig.app.advance(5.2);
  for (eng::Vec2 elsewhere : {eng::Vec2{512, 384}, eng::Vec2{100, 700}, eng::Vec2{512, 200}}) {
    rig.tap(elsewhere);
    EXPECT_EQ(rig.phase(), "task");
  }
  // Discards earlier audio calls, so the silence check below covers only the tap on the hair.
  rig.audio();

  // The box's edge counts as inside.
  eng::Sprite* hair = rig.sprite("lab_barown-hair.png");
  const eng::Rect box = hair->boundingBox();
  // The box is already in world coordinates, so this goes to app.tap directly; rig.tap would scale
  // it again.
  rig.app.tap({box.minX(), box.maxY()});
  EXPECT_EQ(rig.phase(), "choosing");
  EXPECT_FALSE(rig.finale()->isTouchEnabled());
  EXPECT_TRUE(rig.audio().empty());  // opening the choice is silent

  rig.tap(kHairShown);
  // Counting all matching sprites matters, as sprite() returns just the first and would hide a
  // second choice.
  EXPECT_EQ(rig.sprites("suspect_bg.png").size(), 1u);
}

}  // namespace
