// Touches and menus: where a touch goes, world coordinates, and which menu items take a tap.

#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/headless/headless_app.h"
#include "engine/menu.h"
#include "recording_layer.h"
#include "test_images.h"

namespace {

using eng::Menu;
using eng::MenuItem;
using eng::Vec2;
using eng::headless::HeadlessApp;
using eng::headless::HeadlessOptions;
using test_nodes::LayerLog;
using test_nodes::RecordingLayer;

// One screen: a recording layer holding a menu with one 100 x 50 button centred on (300, 200), so
// the button covers world x 250..350 and y 175..225.
class InputTest : public testing::Test {
 protected:
  // The pictures must exist before the item is created, since its hit area comes from their size.
  // The frame step lets the scene start running before a test sends touches.
  void SetUp() override {
    ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/button.png", 100, 50, {90, 90, 90}));
    ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/button_on.png", 100, 50, {200, 200, 200}));
    auto scene = eng::Scene::create();
    layer = scene->addChild(std::make_unique<RecordingLayer>(director, heard));
    menu = layer->addChild(Menu::create());
    item = addItem(*menu, {300, 200}, taps);
    director.runWithScene(std::move(scene));
    app.stepFrame();
  }
  // The call-back holds the counter by reference, so the counter must outlive the last tap on the
  // item. The menu owns the item, and the returned pointer is good only while the menu keeps it.
  MenuItem* addItem(Menu& into, Vec2 at, int& counter) {
    auto* added = into.addItem(
        MenuItem::create(director.imageCache(), "button.png", "button_on.png", [&counter] { ++counter; }));
    added->setPosition(at);
    return added;
  }

  // The logs are declared before the app and so are destroyed after it: layers that die with the
  // app still have a log to write to.
  LayerLog heard, otherHeard;
  test_images::TempDir assets;
  HeadlessApp app{HeadlessOptions{{1024, 768}, assets.path(), "", ""}};
  eng::Director& director = app.director();
  RecordingLayer* layer = nullptr;
  Menu* menu = nullptr;
  MenuItem* item = nullptr;
  int taps = 0;
};

TEST_F(InputTest, TapOnAnItemRunsItsCallBackAndTheLayerNeverHearsOfIt) {
  app.touchDown({300, 200});
  EXPECT_TRUE(item->isSelected());
  // (310, 205) is still inside the button, so the item stays selected and the up that follows
  // counts as a tap.
  app.touchMove({310, 205});
  EXPECT_EQ(taps, 0) << "the call-back waits for the touch to end";
  app.touchUp({310, 205});
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(heard.began.empty());
  EXPECT_TRUE(heard.moved.empty());
  EXPECT_TRUE(heard.ended.empty());

  app.tap({600, 600});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(heard.began.size(), 1u) << "a touch that no item takes goes to the layer";
}

// Three touches in turn: one that ends off the item, one that begins off it and ends on it, and
// one that leaves and comes back. The last alone runs the call-back, so where a touch passes in
// between does not matter.
TEST_F(InputTest, OnlyAnUpOverTheItemItBeganOnCounts) {
  app.touchDown({300, 200});
  app.touchMove({600, 600});
  EXPECT_FALSE(item->isSelected()) << "the item shows its normal image once the finger leaves it";
  app.touchMove({300, 200});
  EXPECT_TRUE(item->isSelected());
  app.touchMove({600, 600});
  app.touchUp({600, 600});
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(item->isSelected());
  EXPECT_TRUE(heard.ended.empty()) << "the menu keeps the touch even after it slid off the item";

  app.touchDown({600, 600});
  app.touchMove({300, 200});
  app.touchUp({300, 200});
  EXPECT_EQ(taps, 0) << "a touch that began on the layer stays the layer's";
  EXPECT_EQ(heard.ended.size(), 1u);

  app.touchDown({300, 200});
  app.touchMove({600, 600});
  app.touchMove({340, 180});
  // (340, 180) is well away from where the touch began but inside x 250..350 and y 175..225, which
  // is enough.
  app.touchUp({340, 180});
  EXPECT_EQ(taps, 1);
}

// One way to put the item out of reach. The functions are plain pointers, so the lambdas given for
// them cannot capture anything and work through their arguments.
struct HiddenCase {
  const char* name;
  void (*hide)(RecordingLayer& layer, Menu& menu, MenuItem& item);
  bool layerHearsTheTap;  // the tap falls through to the layer
};

class HiddenItemTest : public InputTest, public testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenItemTest, TakesNoTap) {
  // The item takes this first tap, so the layer's log is still empty afterwards and a single entry
  // at the end can only come from the second tap.
  app.tap({300, 200});
  ASSERT_EQ(taps, 1) << "the item works before it is hidden";
  GetParam().hide(*layer, *menu, *item);
  app.tap({300, 200});
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(item->isSelected());
  // Where the flag is false nothing is checked about the layer; those cases hide the layer itself.
  if (GetParam().layerHearsTheTap) {
    EXPECT_EQ(heard.began.size(), 1u);
  }
}

// Hiding is tried at each level, on the item, its menu and the layer around them, because an item
// must refuse touches when any of its parents is hidden. A zero scale in x alone is enough to hide
// it.
INSTANTIATE_TEST_SUITE_P(
    Hidden, HiddenItemTest,
    testing::Values(
        HiddenCase{"ItemAtScaleZero", [](RecordingLayer&, Menu&, MenuItem& i) { i.setScale(0); }, true},
        HiddenCase{"ItemFlatInX", [](RecordingLayer&, Menu&, MenuItem& i) { i.setScaleX(0); }, true},
        HiddenCase{"MenuAtScaleZero", [](RecordingLayer&, Menu& m, MenuItem&) { m.setScale(0); }, true},
        HiddenCase{"ItemInvisible", [](RecordingLayer&, Menu&, MenuItem& i) { i.setVisible(false); }, true},
        HiddenCase{"MenuInvisible", [](RecordingLayer&, Menu& m, MenuItem&) { m.setVisible(false); }, true},
        HiddenCase{"MenuDisabled", [](RecordingLayer&, Menu& m, MenuItem&) { m.setEnabled(false); }, true},
        HiddenCase{"LayerAtScaleZero", [](RecordingLayer& l, Menu&, MenuItem&) { l.setScale(0); }, false},
        HiddenCase{"LayerInvisible", [](RecordingLayer& l, Menu&, MenuItem&) { l.setVisible(false); },
                   false}),
    [](const testing::TestParamInfo<HiddenCase>& info) { return info.param.name; });

// The button's hit area is its image as placed and scaled in the world, edges included.
TEST_F(InputTest, HitAreaFollowsTheScaleOfTheItemAndItsMenu) {
  // Worked from the centre: at item scale 2 the button spans x 200..400 and y 150..250, so (390,
  // 240) hits; at 0.5 it spans x 275..325, so (340, 200) misses. At menu scale 2 both centre and
  // size double, giving x 500..700 and y 350..450, so (695, 445) hits.
  struct Probe {
    const char* what;
    float menuScale, itemScale;
    Vec2 point;
    bool hits;
  };
  // With the menu at scale 2 around the origin the item's centre moves to (600, 400).
  const Probe probes[] = {
      {"centre", 1, 1, {300, 200}, true},
      {"top right corner", 1, 1, {350, 225}, true},
      {"just outside the right edge", 1, 1, {350.5f, 200}, false},
      {"inside once grown", 1, 2, {390, 240}, true},
      {"outside when unscaled", 1, 1, {390, 240}, false},
      {"shrunk item misses its old edge", 1, 0.5f, {340, 200}, false},
      {"scaled menu moves the item", 2, 1, {600, 400}, true},
      {"scaled menu leaves the old place", 2, 1, {300, 200}, false},
      {"scaled menu grows the item", 2, 1, {695, 445}, true},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    // Both scales are set for each probe, since they would otherwise carry over from the one
    // before.
    menu->setScale(p.menuScale);
    item->setScale(p.itemScale);
    EXPECT_EQ(item->hitTest(p.point), p.hits);
    // The tap must agree with hitTest, so the geometry is checked directly and again through the
    // full path of a touch. The difference is used because taps adds up across the probes.
    const int before = taps;
    app.tap(p.point);
    EXPECT_EQ(taps - before, p.hits ? 1 : 0);
  }
}

TEST_F(InputTest, TopmostOverlappingMenuWins) {
  int lowerTaps = 0, upperTaps = 0;
  menu->setVisible(false);
  auto* lower = layer->addChild(Menu::create());
  addItem(*lower, {500, 500}, lowerTaps);
  auto* upper = layer->addChild(Menu::create());
  MenuItem* upperItem = addItem(*upper, {520, 510}, upperTaps);

  // The point lies in both buttons: the lower one spans x 450..550 and y 475..525, the upper one x
  // 470..570 and y 485..535. Stacking order alone decides who gets the tap.
  app.tap({510, 505});
  EXPECT_EQ(upperTaps, 1) << "at equal z the menu added last is on top";
  EXPECT_EQ(lowerTaps, 0);
  // Re-ordering to the same z is not a no-op: it moves the menu in front of its equals.
  layer->reorderChild(lower, 0);
  app.tap({510, 505});
  EXPECT_EQ(lowerTaps, 1) << "a re-ordered menu is on top";
  layer->reorderChild(upper, 3);
  app.tap({510, 505});
  EXPECT_EQ(upperTaps, 2) << "a higher z is on top";
  upperItem->setScale(0);
  app.tap({510, 505});
  EXPECT_EQ(lowerTaps, 2) << "a hidden upper item lets the one below take the tap";
}

TEST_F(InputTest, MenusWorkWithTheLayersTouchesOffAndWhilePaused) {
  // Both conditions hold at once here. The layer's touches are then turned back on with the pause
  // still in force, which separates the two: the switch silences the layer, the pause does not.
  layer->setTouchEnabled(false);
  director.pause();
  app.tap({300, 200});
  EXPECT_EQ(taps, 1);
  app.tap({700, 700});
  EXPECT_TRUE(heard.began.empty());
  EXPECT_TRUE(heard.ended.empty());
  layer->setTouchEnabled(true);
  app.tap({700, 700});
  EXPECT_EQ(heard.began.size(), 1u) << "layer touches are not held by a pause";
}

TEST_F(InputTest, LayersGetWorldCoordinatesWithTheOriginBottomLeft) {
  // The view is 768 high and world y is measured from the bottom, so view y 20 becomes 768 - 20 =
  // 748. Below, 700 becomes 68 and 40 becomes 728; x is unchanged.
  director.touchDown(7, {10, 20});  // view coordinates, origin top left
  ASSERT_EQ(heard.began.size(), 1u);
  EXPECT_EQ(heard.began[0].id, 7);
  EXPECT_EQ(heard.began[0].view, (Vec2{10, 20}));
  EXPECT_EQ(heard.began[0].location, (Vec2{10, 748}));
  EXPECT_EQ(director.convertToGL({10, 20}), (Vec2{10, 748}));

  director.touchDown(8, {500, 700});
  eng::Touches current = director.currentTouches();
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current[0].id(), 7);
  EXPECT_EQ(current[1].location(), (Vec2{500, 68}));

  director.touchMove(7, {30, 40});
  ASSERT_EQ(heard.moved.size(), 1u);
  EXPECT_EQ(heard.moved[0].location, (Vec2{30, 728}));
  director.touchUp(7, {30, 40});
  ASSERT_EQ(heard.ended.size(), 1u);
  EXPECT_EQ(heard.ended[0].id, 7);
  // Lifting one finger must remove that touch alone: the list is asked for again and still holds
  // id 8.
  current = director.currentTouches();
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(current[0].id(), 8);
  director.touchUp(8, {500, 700});
  EXPECT_TRUE(director.currentTouches().empty());

  // This point is not flipped: the layer receives the same numbers, whereas the director's own
  // calls above take view coordinates.
  app.tap({123, 456});  // the headless backend takes world points
  ASSERT_EQ(heard.began.size(), 3u);
  EXPECT_EQ(heard.began[2].location, (Vec2{123, 456}));
}

TEST_F(InputTest, OnlyLayersWithTouchesEnabledHearThem) {
  // The second layer sits on top of the first. With the first one's touches off, its empty log and
  // the other's single entry show that the switch works per layer.
  auto* other = layer->addChild(std::make_unique<RecordingLayer>(director, otherHeard));
  layer->setTouchEnabled(false);
  app.tap({700, 700});
  EXPECT_TRUE(heard.began.empty());
  EXPECT_EQ(otherHeard.began.size(), 1u);
  EXPECT_EQ(otherHeard.ended.size(), 1u);
  other->setTouchEnabled(false);
  app.tap({700, 700});
  EXPECT_EQ(otherHeard.began.size(), 1u);
}

TEST_F(InputTest, MovesAndUpsStayWithTheSceneTheyBeganOn) {
  // Two fingers are down, one held by the layer and one by the menu, so both kinds of holder are
  // gone by the time the moves and ups arrive.
  app.touchDown({700, 700}, 1);  // the layer's
  app.touchDown({300, 200}, 2);  // the menu's
  auto next = eng::Scene::create();
  next->addChild(std::make_unique<RecordingLayer>(director, otherHeard));
  director.replaceScene(std::move(next));
  app.stepFrame();
  ASSERT_TRUE(heard.destroyed);

  // The new layer never heard these touches begin, so it must not get their moves or ends either.
  // The ups still have to clear them from the list of current touches.
  app.touchMove({710, 710}, 1);
  app.touchUp({710, 710}, 1);
  app.touchUp({300, 200}, 2);
  EXPECT_TRUE(otherHeard.moved.empty());
  EXPECT_TRUE(otherHeard.ended.empty());
  EXPECT_EQ(taps, 0) << "the old scene's item is gone with its scene";
  EXPECT_TRUE(director.currentTouches().empty());

  app.tap({700, 700});
  EXPECT_EQ(otherHeard.began.size(), 1u);
}

TEST_F(InputTest, ItemRemovedDuringItsTouchIsNotActivated) {
  app.touchDown({300, 200});
  menu->removeFromParent();
  // After this step menu and item point to destroyed objects, so the test may read only the
  // counter and the log from here on.
  app.stepFrame();  // the removed menu is destroyed at the end of this frame
  app.touchUp({300, 200});
  EXPECT_EQ(taps, 0);
  // The orphaned touch is not passed on to the layer, which never heard it begin.
  EXPECT_TRUE(heard.ended.empty());
}

TEST_F(InputTest, CallBackMaySwitchSceneAndRemoveItsOwnMenu) {
  auto next = eng::Scene::create();
  // Taken before the call-back moves the scene away, because next is empty after that and could
  // not be compared with the running scene.
  eng::Scene* nextScene = next.get();
  int switches = 0;
  // The call-back captures by reference and moves next out, so it is meant to run once. The new
  // button is placed at (800, 200), clear of the fixture's own.
  auto* switcher = menu->addItem(MenuItem::create(director.imageCache(), "button.png", "", [&] {
    menu->removeFromParent();
    director.replaceSceneWithFade(std::move(next), 1.0f);
    ++switches;
  }));
  switcher->setPosition(800, 200);
  app.tap({800, 200});
  EXPECT_EQ(switches, 1);
  // This must come before the next frame step, at the end of which the removed menu and its items
  // are destroyed.
  EXPECT_FALSE(switcher->isSelected()) << "the item is still safe to touch after its call-back";
  app.stepFrame();
  // The new scene already counts as the running one after a single frame, although the fade lasts
  // a full second.
  EXPECT_EQ(director.runningScene(), nextScene);
  app.tap({300, 200});
  EXPECT_EQ(taps, 0);
}

}  // namespace
