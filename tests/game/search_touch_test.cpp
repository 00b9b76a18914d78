// The touch-down handler of a search stage: its order, the search zone, finds, misses, the two sets
// and the crime scene's body. Objects are moved where a case needs them, so the cases do not hang on
// where a stage's painter happened to put things.

#include "engine/particles/particle_system.h"
#include "search_rig.h"

namespace search_test {
namespace {

// A spot of the picture with nothing on it once the objects are parked.
constexpr eng::Vec2 kEmptySpot{600, 500};

// Gives each test a rig of its own, built on the stage named in the constructor. The default stage
// lets objects be found straight away, with no body to examine first.
class Touches : public ::testing::Test {
 protected:
  explicit Touches(const std::string& stage = "LevelScene1_1") : rig(stage) {}

  // Moves every object out of the way, so a tap meets only what a case puts there.
  void parkAllObjects() {
    // Only the sprites move. data().objects keeps its positions, so tapObject after parking
    // touches the old spot and meets bare picture. The offset of 200 per index also keeps the
    // parked objects apart from each other.
    for (int k = 0; k < 10; ++k) rig.scene().objectSprite(k)->setPosition(-5000, -5000 - 200.0f * k);
  }
  // Converts with the same rig.world() that rig.tap() uses, so placing an object and tapping at
  // one design point always meet, whatever the window size.
  void place(int index, eng::Vec2 design) { rig.scene().objectSprite(index)->setPosition(rig.world(design)); }

  SearchRig rig;
};

struct ZonePoint {
  const char* name;
  eng::Vec2 design;
  bool counts;  // inside the search zone: a miss here
};

// Combines the fixture with a parameter, so each edge point runs on a freshly built stage with a
// score of 0.
class SearchZone : public Touches, public ::testing::WithParamInterface<ZonePoint> {};

TEST_P(SearchZone, OnlyTouchesStrictlyInsideThePictureAboveTheStripCount) {
  parkAllObjects();
  // Reading the audio calls also empties them, so the count below covers this tap alone.
  rig.audio();
  rig.tap(GetParam().design);
  EXPECT_EQ(rig.score(), GetParam().counts ? -5 : 0);
  EXPECT_EQ(count(rig.audio(), "effect Wrong_tap.wav"), GetParam().counts ? 1 : 0);
}

// The zone is 0 < x < 1024 and 110 < y < 768 in design units, with every bound excluded. For
// example y = 110 costs nothing while y = 111 is a miss. The rig's default window is 1024x768, so
// these are world pixels too.
INSTANTIATE_TEST_SUITE_P(Edges, SearchZone,
                         ::testing::Values(ZonePoint{"PanelStrip", {512, 60}, false},
                                           ZonePoint{"StripEdge", {512, 110}, false},
                                           ZonePoint{"JustAboveTheStrip", {512, 111}, true},
                                           ZonePoint{"LeftEdge", {0, 400}, false},
                                           ZonePoint{"JustRightOfTheLeftEdge", {1, 400}, true},
                                           ZonePoint{"RightEdge", {1024, 400}, false},
                                           ZonePoint{"TopEdge", {512, 768}, false},
                                           ZonePoint{"JustBelowTheTop", {512, 767}, true}),
                         [](const ::testing::TestParamInfo<ZonePoint>& info) { return info.param.name; });

// A find works in two steps: state, score and sounds change inside the touch itself, while the
// changes to the sprites wait for the next frame. The test uses app.tap, which steps no frame, to
// look between the two.
TEST_F(Touches, AFindCountsScoresAndGivesItsFeedbackAtTheNextFrame) {
  parkAllObjects();
  place(2, {400, 400});
  rig.app.tap(rig.world({400, 400}));  // no frame yet
  EXPECT_EQ(rig.scene().firstSetCount(), 1);
  EXPECT_EQ(rig.scene().stateOfObject(2), SearchScene::kFound);
  EXPECT_EQ(rig.score(), 10);
  EXPECT_EQ(rig.scene().scoreText()->string(), "10");
  // Kept in a variable because a second call to audio() would return an empty list.
  const auto calls = rig.audio();
  EXPECT_EQ(count(calls, "effect Button Tap.wav"), 1);
  EXPECT_EQ(count(calls, "effect Correct_tap.mp3"), 1);
  EXPECT_EQ(rig.scene().thumbnailSprite(2)->opacity(), 255) << "the panel changes one frame later";
  // Counted before the frame, so that any particle systems the stage already has do not matter;
  // the find must add exactly one.
  const std::size_t sparklesBefore = rig.nodesOf<eng::ParticleSystem>().size();

  rig.app.stepFrame();
  EXPECT_EQ(rig.scene().objectSprite(2)->opacity(), 0);
  EXPECT_EQ(rig.scene().thumbnailSprite(2)->opacity(), 80);
  EXPECT_GT(rig.scene().objectSprite(2)->position().x, 100000) << "the object has left the window";
  auto sparkles = rig.nodesOf<eng::ParticleSystem>();
  ASSERT_EQ(sparkles.size(), sparklesBefore + 1);
  EXPECT_EQ(sparkles.back()->position(), rig.scene().thumbnailSprite(2)->position()) << "on the panel";

  // The floating "+10" rises 50 units from the touch in 0.5 s, then vanishes.
  std::vector<eng::Label*> plus;
  for (eng::Label* label : rig.nodesOf<eng::Label>()) {
    if (label->string() == "+10") plus.push_back(label);
  }
  // Fatal, because plus[0] is read next and again after the animation. The label stays in the tree
  // at opacity 0, so the pointer still holds then.
  ASSERT_EQ(plus.size(), 1u);
  EXPECT_EQ(plus[0]->zOrder(), 50);
  rig.app.advance(0.5 + kFrame);
  EXPECT_NEAR(plus[0]->position().y, rig.world({400, 450}).y, 0.01);
  EXPECT_EQ(plus[0]->opacity(), 0);

  // Found once: the same spot is now empty picture.
  rig.tap({400, 400});
  // The second tap is an ordinary miss: 10 - 5 = 5.
  EXPECT_EQ(rig.scene().firstSetCount(), 1);
  EXPECT_EQ(rig.score(), 5);
}

// Two touches on one object before the next frame: two fingers, or a fast double tap delivered in
// one frame. The object fades only at that frame, so the second touch still meets it.
struct SameFrameTouches {
  const char* name;
  int object;       // 0–4 from the first set, 5–9 once the panel shows the second
  bool twoFingers;  // both down before either is lifted, rather than two taps
};

class TwoTouchesInOneFrame : public Touches, public ::testing::WithParamInterface<SameFrameTouches> {};

TEST_P(TwoTouchesInOneFrame, CountTheObjectOnceWithNoMissAndOneSound) {
  const SameFrameTouches& c = GetParam();
  const bool secondSet = c.object >= 5;
  // Objects 5 to 9 count only once the panel has swapped, and findFirstSet waits for that. The
  // score is then already 50, hence the comparison with scoreBefore.
  if (secondSet) rig.findFirstSet();
  const int scoreBefore = rig.score();
  rig.audio();
  const eng::Vec2 at = rig.world(rig.scene().data().objects[c.object].position);
  // The two touch identifiers keep the fingers apart. Both downs arrive before either up, a
  // different order of events from the down, up, down, up of two taps.
  if (c.twoFingers) {
    rig.app.touchDown(at, 0);
    rig.app.touchDown(at, 1);
    rig.app.touchUp(at, 0);
    rig.app.touchUp(at, 1);
  } else {
    rig.app.tap(at);
    rig.app.tap(at);
  }
  // Runs the delayed feedback, so a feedback queued twice would show up in the checks below.
  rig.app.stepFrame();

  EXPECT_EQ(rig.score(), scoreBefore + 10);
  // After the swap firstSetCount() holds the marker kSecondSetActive instead of a number of finds,
  // so it cannot be compared with 5 or 6.
  if (secondSet) {
    EXPECT_EQ(rig.scene().firstSetCount(), SearchScene::kSecondSetActive);
  } else {
    EXPECT_EQ(rig.scene().firstSetCount(), 1);
  }
  const auto calls = rig.audio();
  EXPECT_EQ(count(calls, "effect Correct_tap.mp3"), 1);
  EXPECT_EQ(count(calls, "effect Button Tap.wav"), 1);
  EXPECT_EQ(count(calls, "effect Wrong_tap.wav"), 0);
  int penalties = 0;
  // Adds 1 for each label reading "-5", the floating text of a miss.
  for (eng::Label* label : rig.nodesOf<eng::Label>()) penalties += label->string() == "-5";
  EXPECT_EQ(penalties, 0);
}

INSTANTIATE_TEST_SUITE_P(Objects, TwoTouchesInOneFrame,
                         ::testing::Values(SameFrameTouches{"FirstSetDoubleTap", 1, false},
                                           SameFrameTouches{"FirstSetTwoFingers", 3, true},
                                           SameFrameTouches{"SecondSetDoubleTap", 6, false},
                                           SameFrameTouches{"SecondSetTwoFingers", 9, true}),
                         [](const ::testing::TestParamInfo<SameFrameTouches>& info) {
                           return info.param.name;
                         });

// Eight touches make four finds. Were the repeats counted, the total would reach five early and
// swap the panel with an object still hidden.
TEST_F(Touches, DoubledTapsOnFourObjectsLeaveThePanelOnTheFirstSet) {
  for (int k = 0; k < 4; ++k) {
    const eng::Vec2 at = rig.world(rig.scene().data().objects[k].position);
    rig.app.tap(at);
    rig.app.tap(at);
    rig.app.stepFrame();
  }
  // Longer than the 2.5 s swap delay, so a swap started by mistake would have happened by now.
  rig.app.advance(3.0);
  EXPECT_EQ(rig.scene().firstSetCount(), 4);
  EXPECT_EQ(rig.score(), 40);
  rig.tapObject(4);
  rig.app.advance(2.5 + 2 * kFrame);
  EXPECT_EQ(rig.scene().firstSetCount(), SearchScene::kSecondSetActive) << "the fifth find swaps the panel";
  // A found thumbnail is dimmed to 80 at first; the swap then hides the whole first set.
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(rig.scene().thumbnailSprite(k)->opacity(), 0) << "thumbnail " << k + 1;
}

// The score may go below zero: three misses give -15, and a find then lifts it to -5 rather than
// to 10.
TEST_F(Touches, MissesHaveNoFloorAndLogTheirPenalty) {
  parkAllObjects();
  for (int i = 0; i < 3; ++i) rig.tap(kEmptySpot);
  EXPECT_EQ(rig.score(), -15);
  EXPECT_EQ(rig.scene().scoreText()->string(), "-15");
  int penalties = 0;
  // Labels are matched by their text. After three misses the score reads "-15", so it cannot be
  // taken for a penalty label.
  for (eng::Label* label : rig.nodesOf<eng::Label>()) penalties += label->string() == "-5";
  EXPECT_EQ(penalties, 3);
  place(0, {300, 300});
  rig.tap({300, 300});
  EXPECT_EQ(rig.scene().scoreText()->string(), "-5");
}

// The score runs -5 for the early touch, 45 after five finds, 40 after the touch between the sets,
// and 50 once object 6 counts. An early touch must not use the object up: it stays kNotFound and
// can be found later.
TEST_F(Touches, SecondSetObjectsCostFiveUntilThePanelHasSwapped) {
  // Object 6 sits on a free spot from the start: visible, but not yet asked for.
  rig.tapObject(5);
  EXPECT_EQ(rig.score(), -5);
  EXPECT_EQ(rig.scene().stateOfObject(5), SearchScene::kNotFound);

  for (int k = 0; k < 5; ++k) rig.tapObject(k);
  EXPECT_EQ(rig.scene().firstSetCount(), 5);
  rig.app.advance(2.4);
  rig.tapObject(5);  // still between the sets
  EXPECT_EQ(rig.score(), 40);
  EXPECT_EQ(rig.scene().thumbnailSprite(5)->opacity(), 0);

  // The rest of the 2.5 s, with two frames of slack for the steps in which the swap is carried
  // out.
  rig.app.advance(0.1 + 2 * kFrame);
  EXPECT_EQ(rig.scene().firstSetCount(), SearchScene::kSecondSetActive);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(rig.scene().thumbnailSprite(k)->opacity(), 0);
  for (int k = 5; k < 10; ++k) EXPECT_EQ(rig.scene().thumbnailSprite(k)->opacity(), 255);
  rig.tapObject(5);
  EXPECT_EQ(rig.scene().secondSetCount(), 1);
  EXPECT_EQ(rig.score(), 50);
}

// Brackets the delay from both sides: no swap at 2.4 s, a swap just after 2.5 s. The new
// thumbnails then take one more second to drop into place.
TEST_F(Touches, ThePanelSwapsTwoAndAHalfSecondsAfterTheFifthFindWithItsSound) {
  for (int k = 0; k < 5; ++k) rig.tapObject(k);
  rig.audio();
  rig.app.advance(2.4);
  EXPECT_EQ(rig.scene().firstSetCount(), 5);
  rig.app.advance(0.1 + 2 * kFrame);
  EXPECT_EQ(rig.scene().firstSetCount(), SearchScene::kSecondSetActive);
  EXPECT_EQ(count(rig.audio(), "effect fire.mp3"), 1);
  rig.app.advance(1.0 + kFrame);
  for (int k = 5; k < 10; ++k) {
    // The first set's thumbnails are invisible by now but keep their positions, which makes them
    // the reference for the slots.
    EXPECT_EQ(rig.scene().thumbnailSprite(k)->position(), rig.scene().thumbnailSprite(k - 5)->position())
        << "thumbnail " << k + 1 << " has dropped into the slot of " << k - 4;
  }
}

// Objects are tested in ascending order and only those of the active set take part. With 3 and 7
// on one spot before the swap, 7 is passed over and 3 is found; with 6 and 8 after it, 6 wins.
TEST_F(Touches, WhereObjectsOverlapTheLowerNumberedOneOfTheCountingSetsIsFound) {
  struct Case {
    const char* name;
    int lower, higher;
    bool swapFirst;
    int found;
  };
  const Case cases[] = {
      {"same set", 1, 3, false, 1},
      {"hidden second set over first set", 3, 7, false, 3},
      {"second set", 6, 8, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Finds and the swap cannot be undone, so each case builds its own stage. The fixture's
    // helpers act on rig, which is why the parking is written out again for fresh.
    SearchRig fresh("LevelScene1_1");
    for (int k = 0; k < 10; ++k) fresh.scene().objectSprite(k)->setPosition(-5000, -5000 - 200.0f * k);
    if (c.swapFirst) {
      // Finds the first set one object at a time on one spot. fresh.tap steps a frame, which sends
      // the found object away before the next one is put there.
      for (int k = 0; k < 5; ++k) {
        fresh.scene().objectSprite(k)->setPosition(fresh.world({500, 500}));
        fresh.tap({500, 500});
      }
      fresh.app.advance(2.5 + 2 * kFrame);
    }
    // The higher-numbered one is added later and so drawn on top; the order of the tests still wins.
    fresh.scene().objectSprite(c.higher)->setPosition(fresh.world({300, 300}));
    fresh.scene().objectSprite(c.lower)->setPosition(fresh.world({300, 300}));
    fresh.tap({300, 300});
    EXPECT_EQ(fresh.scene().stateOfObject(c.found), SearchScene::kFound);
    // One touch finds one object at most, even with two under it.
    EXPECT_EQ(fresh.scene().stateOfObject(c.higher), SearchScene::kNotFound);
  }
}

// Buttons and the search zone are checked independently: pressing a button does not use up the
// touch.
TEST_F(Touches, AButtonReachingAboveTheStripRunsAndIsAMissInTheSameTouch) {
  parkAllObjects();
  eng::Sprite* pause = rig.scene().pauseButtonSprite();
  // The product is the height of the strip's edge in world units. The tap at 112 then lands on the
  // button and just inside the zone.
  pause->setPosition(pause->position().x, 110 * rig.world({0, 1}).y);  // straddles the strip's edge
  rig.tapWorld({pause->position().x, rig.world({0, 112}).y});
  EXPECT_EQ(rig.popup(), "pause");
  EXPECT_EQ(rig.score(), -5);
  // Lifts the engine pause that comes with the pop-up.
  rig.director().resume();
}

TEST_F(Touches, MissesAfterTheTenthFindCostFiveAndTheClueStillComesOnTime) {
  rig.findAll();
  const double tenth = rig.app.time();
  // Parked only after findAll, whose taps rely on the objects being at their original positions.
  parkAllObjects();
  rig.tap(kEmptySpot);
  rig.tap(kEmptySpot);
  EXPECT_EQ(rig.score(), 90);
  // Stops two frames short of one second after the tenth find, taking off the time the two taps
  // used. The four frames below then carry the clock two frames past it. A miss must not restart
  // this wait.
  rig.app.advance(1.0 - (rig.app.time() - tenth) - 2 * kFrame);
  EXPECT_EQ(rig.popup(), "none");
  rig.app.advance(4 * kFrame);
  EXPECT_EQ(rig.popup(), "clue");
}

TEST_F(Touches, MoveAndUpOnlyKeepThePoint) {
  parkAllObjects();
  rig.app.touchDown(rig.world({200, 300}));
  rig.app.touchMove(rig.world({250, 350}));
  rig.app.touchUp(rig.world({260, 360}));
  rig.app.stepFrame();
  EXPECT_EQ(rig.score(), -5) << "only the touch-down counts";
}

// Runs on a stage that starts with a body to examine; until that is done, neither finds nor misses
// count.
class CrimeScene : public Touches {
 protected:
  CrimeScene() : Touches("LevelScene2") {}
  eng::Sprite* body() { return rig.scene().deadBodySprite(); }
};

TEST_F(CrimeScene, BeforeTheBodyNothingInThePictureCountsAndHintsAreDead) {
  // Fatal, since the next statement uses the pointer.
  ASSERT_NE(body(), nullptr);
  // The body is kept clear of the spots tapped here, so only "not yet examined" stops the finds.
  body()->setPosition(rig.world({900, 700}));
  rig.audio();
  rig.tapObject(0);
  rig.tap(kEmptySpot);
  EXPECT_EQ(rig.score(), 0);
  EXPECT_FALSE(rig.scene().isBodyExamined());
  EXPECT_EQ(rig.scene().stateOfObject(0), SearchScene::kNotFound);
  rig.tapNode(rig.scene().hintButtonSprite());
  EXPECT_EQ(HINTS, 2);
  EXPECT_EQ(rig.scene().hintText()->string(), "*");
  EXPECT_TRUE(rig.audio().empty()) << "neither a find, a miss nor a hint";
  EXPECT_TRUE(rig.director().store().entries().empty());
}

TEST_F(CrimeScene, TheBodyTakesATouchOverAnObjectAndThenTheSearchBegins) {
  parkAllObjects();
  // Copied before the tap, because examining the body moves it to (10000, 10000). The value is
  // already in world units, so setPosition and tapWorld take it unconverted.
  const eng::Vec2 onBody = body()->position();
  rig.scene().objectSprite(0)->setPosition(onBody);
  rig.tapWorld(onBody);
  EXPECT_TRUE(rig.scene().isBodyExamined());
  EXPECT_EQ(rig.scene().stateOfObject(0), SearchScene::kNotFound) << "the body takes the touch alone";
  EXPECT_EQ(rig.score(), 0);
  EXPECT_EQ(rig.audio(), std::vector<std::string>{"effect Button Tap.wav"});
  EXPECT_EQ(body()->opacity(), 0);
  EXPECT_EQ(body()->position(), (eng::Vec2{10000, 10000}));

  // The same point now reaches the object the body was covering.
  rig.tapWorld(onBody);
  EXPECT_EQ(rig.scene().stateOfObject(0), SearchScene::kFound);
  rig.tapNode(rig.scene().hintButtonSprite());
  EXPECT_EQ(HINTS, 1);
  EXPECT_EQ(rig.scene().hintText()->string(), "1");
}

// The strip's limit holds for the body too: at y = 60 it lies below the edge at 110.
TEST_F(CrimeScene, TheBodyOnThePanelStripCannotBeExamined) {
  body()->setPosition(rig.world({512, 60}));
  rig.tap({512, 60});
  EXPECT_FALSE(rig.scene().isBodyExamined());
  EXPECT_EQ(body()->opacity(), 255);
}

// The body starts at the window scale, 1.25 by 0.9375 here, but the pulse runs between 1.05 and
// 1.0 on both axes. A 1024x768 window would hide the difference, as its window scale is 1.
TEST_F(CrimeScene, TheBodyPulsesAroundItsImageSize) {
  SearchRig wide("LevelScene3", {1280, 720});
  eng::Sprite* b = wide.scene().deadBodySprite();
  EXPECT_FLOAT_EQ(b->scaleX(), 1280 / 1024.0f);
  EXPECT_FLOAT_EQ(b->scaleY(), 720 / 768.0f);
  wide.app.advance(0.5 + kFrame);
  EXPECT_NEAR(b->scaleX(), 1.05, 0.01);
  EXPECT_NEAR(b->scaleY(), 1.05, 0.01);
  wide.app.advance(1.0);
  EXPECT_NEAR(b->scaleX(), 1.0, 0.01);
}

}  // namespace
}  // namespace search_test
