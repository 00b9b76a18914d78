// The clue under the shirts of case 5: which shirt a touch takes, where a dropped shirt lies, the clue
// only where no shirt box covers it, and the choice two seconds after the first find.

#include "finale_rig.h"

namespace {

using finale_test::effect;
using finale_test::FinaleRig;
using finale_test::jsonPoint;
using finale_test::kFrame;
using finale_test::nearPoint;

constexpr eng::Vec2 kClue{538.913208f, 380.919556f};
constexpr const char* kMessage = "level 05_puzzle_you find new clue.png";

std::string shirtImage(int k) {
  return "shirt_0" + std::to_string(k) + ".png";
}

// What a player does: pull away whatever a touch on the clue would take, until no shirt box covers it
// (a touch then would find the clue, so the last look is at the boxes, not a touch).
void pullShirtsOffTheClue(FinaleRig& rig) {
  auto covered = [&rig] {
    for (int k = 1; k <= 7; ++k) {
      if (rig.sprite(shirtImage(k))->boundingBox().containsPoint(rig.world(kClue))) return true;
    }
    return false;
  };
  for (int moved = 0; moved < 7 && covered(); ++moved) {
    const eng::Vec2 away{100.0f + 130.0f * static_cast<float>(moved), 680};
    rig.down(kClue);
    ASSERT_NE(rig.state()["selectedShirt"].get<int>(), 0);
    rig.move(away);
    rig.up(away);
  }
  ASSERT_FALSE(covered());
}

class ShirtPileTest : public ::testing::Test {
 protected:
  ShirtPileTest() : rig("Puzzle_5") {}

  eng::Sprite* shirt(int k) { return rig.sprite(shirtImage(k)); }
  int selected() { return rig.state()["selectedShirt"].get<int>(); }
  eng::Vec2 shirtPosition(int k) {
    return jsonPoint(rig.state()["shirtPositions"].at(static_cast<std::size_t>(k - 1)));
  }
  int messages() { return rig.state()["clueMessages"].get<int>(); }
  // The lowest-numbered shirt whose box holds the design point, 0 if none.
  int lowestShirtAt(eng::Vec2 design) {
    for (int k = 1; k <= 7; ++k) {
      if (shirt(k)->boundingBox().containsPoint(rig.world(design))) return k;
    }
    return 0;
  }
  int topmostShirtAt(eng::Vec2 design) {
    int top = 0;
    for (int k = 1; k <= 7; ++k) {
      if (!shirt(k)->boundingBox().containsPoint(rig.world(design))) continue;
      if (top == 0 || rig.drawIndex(shirt(k)) > rig.drawIndex(shirt(top))) top = k;
    }
    return top;
  }
  void drag(eng::Vec2 from, eng::Vec2 to) {
    rig.down(from);
    rig.move(to);
    rig.up(to);
  }
  void clearTheClue() { pullShirtsOffTheClue(rig); }

  FinaleRig rig;
};

TEST_F(ShirtPileTest, TouchTakesTheLowestNumberedShirtUnderItAndRaisesIt) {
  const eng::Vec2 points[] = {{518.971497f, 290.046875f}, {405.157684f, 369.975922f}, kClue, {560, 440}};
  int coveredByHigher = 0;
  for (eng::Vec2 p : points) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    // The fixture's pile stays untouched and tells the expectation; a fresh pile takes the touch.
    FinaleRig fresh("Puzzle_5");
    const int expected = lowestShirtAt(p);
    ASSERT_NE(expected, 0);
    if (topmostShirtAt(p) != expected) ++coveredByHigher;

    fresh.down(p);
    ASSERT_EQ(fresh.state()["selectedShirt"].get<int>(), expected);
    eng::Sprite* taken = fresh.sprite(shirtImage(expected));
    EXPECT_EQ(taken->zOrder(), 1000);
    const auto all = eng::nodesInDrawingOrder(*fresh.director().runningScene());
    EXPECT_EQ(all.back(), taken);  // in front of everything while dragged

    fresh.move({900, 600});
    EXPECT_TRUE(nearPoint(taken->position(), fresh.world({900, 600}), 0.01f));
    fresh.up({900, 600});
    EXPECT_EQ(fresh.state()["selectedShirt"].get<int>(), 0);
    EXPECT_TRUE(nearPoint(taken->position(), fresh.world({900, 600}), 0.01f));  // stays where let go
  }
  EXPECT_GT(coveredByHigher, 0);  // the rule was seen to beat the picture on top
}

TEST_F(ShirtPileTest, DroppedShirtLiesOverTheClueAndEarlierDropsButUnderUnmovedShirts) {
  const int first = lowestShirtAt(kClue);
  drag(shirtPosition(first), {700, 600});
  const int second = lowestShirtAt(kClue);
  ASSERT_NE(second, 0);
  drag(shirtPosition(second), {710, 600});

  EXPECT_EQ(shirt(first)->zOrder(), 0);
  EXPECT_EQ(shirt(second)->zOrder(), 0);
  EXPECT_GT(rig.drawIndex(shirt(first)), rig.drawIndex(rig.sprite("new clue.png")));
  EXPECT_GT(rig.drawIndex(shirt(second)), rig.drawIndex(shirt(first)));
  for (int k = 1; k <= 7; ++k) {
    if (k == first || k == second) continue;
    EXPECT_LT(rig.drawIndex(shirt(second)), rig.drawIndex(shirt(k))) << "shirt " << k << " never moved";
  }
}

TEST_F(ShirtPileTest, ClueInsideAShirtBoxTakesTheShirt) {
  ASSERT_NE(lowestShirtAt(kClue), 0);
  rig.down(kClue);
  EXPECT_EQ(selected(), lowestShirtAt(kClue));
  rig.up(kClue);
  EXPECT_EQ(messages(), 0);
  EXPECT_TRUE(rig.audio().empty());
  rig.app.advance(3.0);
  EXPECT_EQ(rig.phase(), "task");
}

TEST_F(ShirtPileTest, ChoiceOpensTwoSecondsAfterTheFirstFindAndHidesEveryMessage) {
  clearTheClue();
  ASSERT_EQ(lowestShirtAt(kClue), 0);
  rig.audio();

  const double t0 = rig.app.time();
  rig.tap(kClue);
  EXPECT_EQ(rig.audio(), std::vector<std::string>{effect("Button Tap.wav")});
  EXPECT_EQ(messages(), 1);
  eng::Sprite* message = rig.sprite(kMessage);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->zOrder(), 100);

  // Shirts still move while the choice is on its way.
  rig.advanceTo(t0 + 0.5);
  rig.down(shirtPosition(7));
  EXPECT_EQ(selected(), lowestShirtAt(shirtPosition(7)));
  rig.up(shirtPosition(7));

  rig.advanceTo(t0 + 1.0);
  rig.tap(kClue);
  EXPECT_EQ(messages(), 2);
  rig.advanceTo(t0 + 2.0 - 2 * kFrame);
  EXPECT_EQ(rig.phase(), "task");
  rig.advanceTo(t0 + 2.0 + 2 * kFrame);
  EXPECT_EQ(rig.phase(), "choosing");
  EXPECT_EQ(messages(), 0);
  for (eng::Sprite* copy : rig.sprites(kMessage)) EXPECT_EQ(copy->scaleX(), 0.0f);
  EXPECT_EQ(rig.sprites(kMessage).size(), 2u);
}

TEST_F(ShirtPileTest, AShirtHeldWhenTheChoiceOpensIsLetGoUnderTheChoice) {
  clearTheClue();
  const double t0 = rig.app.time();
  rig.tap(kClue);
  // A second finger takes a shirt and is still down when the choice opens.
  const int held = lowestShirtAt(shirtPosition(7));
  ASSERT_NE(held, 0);
  rig.down(shirtPosition(7), 1);
  rig.move({800, 500}, 1);
  ASSERT_EQ(selected(), held);
  rig.advanceTo(t0 + 2.0 + 2 * kFrame);
  ASSERT_EQ(rig.phase(), "choosing");

  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(shirt(held)->zOrder(), 0);
  EXPECT_TRUE(nearPoint(shirt(held)->position(), rig.world({800, 500}), 0.01f)) << "let go where it is";
  EXPECT_LT(rig.drawIndex(shirt(held)), rig.drawIndex(rig.sprite("suspect_bg.png")));
  // The finger lifted later reaches nobody: the layer's touches are off.
  rig.up({800, 500}, 1);
  EXPECT_EQ(shirt(held)->zOrder(), 0);
}

TEST(ShirtPileOnWideWindow, CluePulsesAndEndsWithEqualScales) {
  FinaleRig rig("Puzzle_5", {1280, 720});
  pullShirtsOffTheClue(rig);
  eng::Sprite* clue = rig.sprite("new clue.png");
  EXPECT_FLOAT_EQ(clue->scaleX(), 1.25f);
  EXPECT_NE(clue->scaleX(), clue->scaleY());

  rig.tap(kClue);
  ASSERT_EQ(rig.state()["clueMessages"].get<int>(), 1);
  const float average = (1.25f + 720.0f / 768.0f) / 2;
  rig.app.advance(0.2);
  EXPECT_NEAR(clue->scaleX(), 1.2f * average, 0.02f);
  rig.app.advance(0.25);
  EXPECT_FLOAT_EQ(clue->scaleX(), average);
  EXPECT_FLOAT_EQ(clue->scaleY(), average);
}

}  // namespace
