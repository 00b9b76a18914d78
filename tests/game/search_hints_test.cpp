// The hint button: what it costs, what its label shows, when it dims and which object it marks.

#include "engine/particles/particle_system.h"
#include "search_rig.h"

namespace search_test {
namespace {

// The stage grants two hints, so the first two taps bring the count from 2 to 0 and the third is
// the one made at zero.
TEST(Hints, EachUseCostsOneIsStoredAndTheButtonDimsOnlyWhenTouchedAtZero) {
  SearchRig rig("LevelScene1_1");
  EXPECT_EQ(rig.scene().hintText()->string(), "2");
  eng::Sprite* button = rig.scene().hintButtonSprite();

  rig.tapNode(button);
  EXPECT_EQ(HINTS, 1);
  EXPECT_EQ(rig.scene().hintText()->string(), "1");
  EXPECT_EQ(rig.storedValue("get_Hints"), 1);
  EXPECT_EQ(count(rig.audio(), "effect magical_stars.mp3"), 1);

  rig.tapNode(button);
  EXPECT_EQ(rig.scene().hintText()->string(), "0");
  EXPECT_EQ(rig.storedValue("get_Hints"), 0);
  EXPECT_EQ(button->opacity(), 255) << "not dimmed when the last hint is spent";
  rig.audio();
  // The number of particle systems is kept so that the refused tap can be shown to add no star
  // effect.
  const std::size_t effects = rig.nodesOf<eng::ParticleSystem>().size();

  rig.tapNode(button);
  EXPECT_EQ(HINTS, 0);
  EXPECT_EQ(button->opacity(), 100);
  EXPECT_EQ(rig.nodesOf<eng::ParticleSystem>().size(), effects);
  EXPECT_EQ(count(rig.audio(), "effect magical_stars.mp3"), 0);
}

TEST(Hints, GrantAndFirstLabelFollowTheStage) {
  struct Case {
    const char* stage;
    int hints;
    const char* label;
    const char* afterUse;
  };
  const Case cases[] = {{"LevelScene1", 2, "2", "1"},
                        {"LevelScene1_1", 2, "2", "1"},
                        {"LevelScene3", 3, "*", "2"},
                        {"LevelScene4_2", 2, "*", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Set before the rig is built: the stage has to replace the old count with its grant, not add
    // to it.
    HINTS = 7;  // whatever the stage before left
    SearchRig rig(c.stage);
    EXPECT_EQ(HINTS, c.hints);
    // Some stages show "*" at first although the hints are already granted; the number appears
    // with the first use.
    EXPECT_EQ(rig.scene().hintText()->string(), c.label);
    if (rig.scene().data().isCrimeScene()) rig.examineBody();
    rig.tapNode(rig.scene().hintButtonSprite());
    EXPECT_EQ(rig.scene().hintText()->string(), c.afterUse);
  }
}

class HintMarks : public ::testing::Test {
 protected:
  HintMarks() : rig("LevelScene2_2") {}
  // Uses a hint and returns the number of the object it marked (0 = none).
  int hint() {
    // Refilled before each use so that the tap is paid for and leaves 4, however often a test
    // asks.
    HINTS = 5;
    const eng::Node* before = rig.scene().lastHintMarker();
    rig.tapNode(rig.scene().hintButtonSprite());
    const eng::Node* marker = rig.scene().lastHintMarker();
    // An unchanged marker pointer means that the tap marked nothing new.
    if (marker == before) return 0;
    // Hinted objects are numbered from 1, while the record and tapObject() count from 0, hence the
    // k - 1 below.
    const int k = rig.scene().lastHintedObject();
    EXPECT_EQ(marker->position(), rig.world(rig.scene().data().objects[k - 1].position)) << "on the object";
    EXPECT_EQ(marker->zOrder(), 2);
    return k;
  }
  SearchRig rig;
};

TEST_F(HintMarks, TheLowestHiddenObjectOfAllTenWhateverSetIsActive) {
  EXPECT_EQ(hint(), 1);
  // Indices 1 and 0 are objects 2 and 1, found out of order, so the next hint must go to object 3.
  rig.tapObject(1);
  rig.tapObject(0);
  EXPECT_EQ(hint(), 3) << "first set: the lowest still hidden";
  for (int k = 2; k < 5; ++k) rig.tapObject(k);
  EXPECT_EQ(hint(), 6) << "between the sets it already points at the second set";
  // The second set takes taps after the swap. Finding objects 6 and 8 then leaves 7 as the lowest
  // hidden one.
  rig.app.advance(2.6);
  rig.tapObject(5);
  rig.tapObject(7);
  EXPECT_EQ(hint(), 7);
  for (int k : {6, 8, 9}) rig.tapObject(k);
  EXPECT_EQ(hint(), 0) << "nothing left to mark";
  EXPECT_EQ(HINTS, 4) << "and it was paid for all the same";
  EXPECT_EQ(rig.storedValue("get_Hints"), 4);
}

}  // namespace
}  // namespace search_test
