// Scene switches, fades, pause and the drawing of a frame, on the headless backend.

#include "engine/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/headless/headless_app.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "recording_layer.h"
#include "test_images.h"

namespace {

using eng::Scene;
using eng::Vec2;
using eng::headless::HeadlessApp;
using eng::headless::HeadlessOptions;
using test_nodes::LayerLog;
using test_nodes::ProbeLog;
using test_nodes::probeScene;

// Logs outlive the app, because the scenes write into them while they are destroyed.
class DirectorTest : public testing::Test {
 protected:
  ProbeLog a, b, c, d;
  LayerLog layerA, layerB;
  // Must stay ahead of app, whose initializer reads assets.path(): members are built in the order
  // they are declared and destroyed in reverse, so the directory also outlasts the app.
  test_images::TempDir assets;
  HeadlessApp app{HeadlessOptions{{1024, 768}, assets.path(), "", ""}};
  // Bound to the director inside app, so it has to be declared after app.
  eng::Director& director = app.director();
};

// The switch is asked for from a call-back that belongs to the scene being replaced. If the
// director destroyed that scene at once, the lambda would be running inside a dead object, so the
// request is held until the next frame begins.
TEST_F(DirectorTest, SwitchAtOnceLetsTheCallerFinishAndTakesEffectNextFrame) {
  auto first = probeScene(director, a);
  // Taken before the move below. After the switch it is only compared, not followed, and since the
  // second scene is built while the first still lives, the two addresses cannot coincide.
  Scene* sceneA = first.get();
  Scene* seenByCaller = nullptr;
  bool callerFinished = false;
  first->scheduleOnce(
      "go",
      [&] {
        director.replaceScene(probeScene(director, b));
        seenByCaller = director.runningScene();
        callerFinished = true;
      },
      0);
  director.runWithScene(std::move(first));
  // The very first scene needs no frame to become the running one; only later switches wait.
  EXPECT_EQ(director.runningScene(), sceneA);

  // The delay of 0 makes the call-back fire in this first frame, so the request is made while the
  // frame is still being stepped.
  app.stepFrame();
  ASSERT_TRUE(callerFinished);
  EXPECT_EQ(seenByCaller, sceneA);
  EXPECT_EQ(director.runningScene(), sceneA) << "the switch waits for the next frame";
  EXPECT_FALSE(a.destroyed);
  EXPECT_EQ(b.ticks, 0);
  // Kept as a baseline, so that the next frame can show that not one more tick reached the old
  // scene.
  const int ticksOfA = a.ticks;

  app.stepFrame();
  EXPECT_NE(director.runningScene(), sceneA);
  EXPECT_TRUE(a.destroyed);
  EXPECT_EQ(a.ticks, ticksOfA) << "the old scene must not be stepped once it is replaced";
  EXPECT_EQ(b.ticks, 1) << "the new scene runs from the frame the switch takes effect";
  EXPECT_FALSE(director.isFading());
}

// The frame count is seconds times 60, so a fade of 0.5 s lasts 30 frames.
struct FadeCase {
  const char* name;
  float seconds;
  int frames;  // at 60 frames a second
};

class FadeTest : public DirectorTest, public testing::WithParamInterface<FadeCase> {};

// Both scenes are stepped side by side for the whole fade, and the leaving one is released in
// exactly the frame that completes it, neither one earlier nor one later.
TEST_P(FadeTest, LeavingSceneRunsUntilTheFadeEndsAndIsDestroyedThen) {
  const FadeCase fade = GetParam();
  director.runWithScene(probeScene(director, a));
  // One frame before the fade gives the leaving scene a head start of one tick, which is the 1 in
  // the sums below.
  app.stepFrame();
  ASSERT_EQ(a.ticks, 1);

  auto next = probeScene(director, b);
  Scene* sceneB = next.get();
  director.replaceSceneWithFade(std::move(next), fade.seconds);
  // Stops one frame short of the end: for the half-second case it steps frames 1 to 29, and the
  // 30th is stepped on its own after the loop.
  for (int frame = 1; frame < fade.frames; ++frame) {
    app.stepFrame();
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_TRUE(director.isFading());
    ASSERT_FALSE(a.destroyed);
    // The entering scene counts as the running one from the first frame of the fade, even while
    // the picture still shows the old one.
    EXPECT_EQ(director.runningScene(), sceneB);
    EXPECT_NE(director.leavingScene(), nullptr);
    EXPECT_EQ(a.ticks, 1 + frame);
    EXPECT_EQ(a.updates, 1 + frame);
    EXPECT_EQ(b.ticks, frame);
  }
  app.stepFrame();
  EXPECT_TRUE(a.destroyed) << "destroyed on the last frame of the fade";
  EXPECT_FALSE(director.isFading());
  EXPECT_EQ(director.leavingScene(), nullptr);
  // For the half-second case this is 1 + 30 = 31 ticks, against 30 for the new scene: the final
  // frame still steps the leaving scene before it is destroyed.
  EXPECT_EQ(a.ticks, 1 + fade.frames);
  EXPECT_EQ(b.ticks, fade.frames);
}

INSTANTIATE_TEST_SUITE_P(Durations, FadeTest,
                         testing::Values(FadeCase{"OneSecond", 1.0f, 60}, FadeCase{"TwoSeconds", 2.0f, 120},
                                         FadeCase{"HalfSecond", 0.5f, 30}),
                         [](const testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

// Covers touches that straddle either end of the fade as well as those wholly inside it. What
// decides is where the touch began: one that starts during the fade is dropped to its end, even if
// the fade is over by then.
TEST_F(DirectorTest, NoTouchOrBackKeyReachesEitherSceneDuringAFade) {
  director.runWithScene(probeScene(director, a, &layerA));
  app.stepFrame();
  app.touchDown({10, 10}, 1);  // begun before the fade, ended during it
  ASSERT_EQ(layerA.began.size(), 1u);

  director.replaceSceneWithFade(probeScene(director, b, &layerB), 1.0f);
  app.stepFrame();
  ASSERT_TRUE(director.isFading());
  app.touchUp({10, 10}, 1);
  app.tap({500, 400});
  app.touchDown({20, 20}, 2);  // begun during the fade, ended after it
  app.backKey();
  // The touch that layer A saw begin gets no matching end, so a layer that is being faded out must
  // not count on one.
  EXPECT_TRUE(layerA.ended.empty());
  EXPECT_TRUE(layerB.began.empty());
  EXPECT_EQ(layerA.backKeys + layerB.backKeys, 0);

  // 60 more frames after the one already stepped make 61, which is past the end of a 60-frame
  // fade.
  app.advance(1.0);
  ASSERT_FALSE(director.isFading());
  app.touchMove({25, 25}, 2);
  app.touchUp({25, 25}, 2);
  EXPECT_TRUE(layerB.began.empty());
  EXPECT_TRUE(layerB.moved.empty());
  EXPECT_TRUE(layerB.ended.empty()) << "a touch ignored at its start stays ignored";

  // A fresh touch and key press do arrive, which shows that the silence above came from the fade
  // and not from a layer that cannot hear.
  app.tap({500, 400});
  app.backKey();
  EXPECT_EQ(layerB.began.size(), 1u);
  EXPECT_EQ(layerB.ended.size(), 1u);
  EXPECT_EQ(layerB.backKeys, 1);
}

// There is room for one waiting switch only. A later request displaces the earlier one whatever
// its kind: here a switch at once takes the place of a fade.
TEST_F(DirectorTest, OfSwitchesRequestedDuringAFadeTheLastWins) {
  director.runWithScene(probeScene(director, a));
  app.stepFrame();
  auto entering = probeScene(director, b);
  Scene* sceneB = entering.get();
  director.replaceSceneWithFade(std::move(entering), 1.0f);
  app.stepFrame();

  // This scene is handed over but never shown; the request below supersedes it, and the director
  // has to destroy it.
  director.replaceSceneWithFade(probeScene(director, c), 1.0f);
  auto last = probeScene(director, d);
  Scene* sceneD = last.get();
  director.replaceScene(std::move(last));
  // With the frame stepped above, these 59 complete the 60 frames of the first fade, which the
  // waiting request neither shortens nor cancels.
  app.advance(59.0 / 60.0);
  EXPECT_TRUE(a.destroyed);
  EXPECT_FALSE(director.isFading());
  EXPECT_EQ(director.runningScene(), sceneB) << "the waiting switch starts at the frame after the fade";
  EXPECT_EQ(d.ticks, 0);

  // The 61st frame starts the waiting switch, and because it is not a fade, scene B is gone and
  // scene D has ticked within this one frame.
  app.stepFrame();
  EXPECT_EQ(director.runningScene(), sceneD);
  EXPECT_TRUE(b.destroyed);
  EXPECT_EQ(d.ticks, 1);
  EXPECT_TRUE(c.destroyed);
  EXPECT_EQ(c.ticks, 0) << "a superseded scene never runs";
}

// Half a second runs, two seconds pass under pause, then another half second runs. Everything must
// come out as if the pause had not happened.
TEST_F(DirectorTest, PauseFreezesActionsSchedulesAndUpdatesWhereTheyStood) {
  auto scene = probeScene(director, a);
  auto* mover = scene->addChild(std::make_unique<eng::Node>());
  // 60 units in one second is one unit a frame, so the x position doubles as a count of the frames
  // the action has run.
  mover->runAction(eng::moveTo(1.0f, {60, 0}));
  int halfSeconds = 0;
  mover->schedule(
      "half", [&] { ++halfSeconds; }, 0.5f);
  director.runWithScene(std::move(scene));

  // 30 frames: the node is halfway and the 0.5 s schedule has fired for the first time.
  app.advance(0.5);
  EXPECT_NEAR(mover->position().x, 30.0f, 1e-3);
  EXPECT_EQ(halfSeconds, 1);
  EXPECT_EQ(a.updates, 30);

  director.pause();
  // The frame counter is compared as a difference, because it runs on through the pause while the
  // counters of the scene stand still.
  const auto framesBefore = director.frameCount();
  app.advance(2.0);
  EXPECT_EQ(director.frameCount(), framesBefore + 120) << "frames go on while paused";
  EXPECT_NEAR(mover->position().x, 30.0f, 1e-3);
  EXPECT_EQ(halfSeconds, 1);
  EXPECT_EQ(a.updates, 30);
  EXPECT_EQ(a.ticks, 30);

  director.resume();
  app.advance(0.5);
  // Compared exactly, unlike the halfway point: a finished move leaves the node on its target and
  // not merely near it.
  EXPECT_EQ(mover->position().x, 60.0f);
  EXPECT_EQ(mover->numberOfRunningActions(), 0u);
  // The second call comes after 30 more unpaused frames. Had the 120 paused ones counted, the
  // schedule would have fired several times more.
  EXPECT_EQ(halfSeconds, 2);
  EXPECT_EQ(a.updates, 60);
}

// A call-back on one node that gives work to a node drawn after it: the work must wait for the next
// frame whichever pass the call-back ran in, or it would start a frame early by the later node's turn.
enum class AskingPass { Actions, Update, Schedules };

struct LateArrivalCase {
  const char* name;
  AskingPass pass;
};

// Calls its function once, from the pass chosen at construction: as an action, in update or from a
// schedule. The three ways differ only in when within the frame the call is made.
class AskingNode : public eng::Node {
 public:
  AskingNode(AskingPass pass, std::function<void()> ask) : pass_(pass), ask_(std::move(ask)) {
    // The work is queued while the node has no parent yet, so nothing runs until its scene is
    // stepped.
    if (pass_ == AskingPass::Actions) runAction(eng::callFunc([this] { askOnce(); }));
    if (pass_ == AskingPass::Update) scheduleUpdate();
    if (pass_ == AskingPass::Schedules)
      scheduleOnce(
          "ask", [this] { askOnce(); }, 0);
  }
  // Runs in each frame once updates are scheduled, which is why askOnce needs its guard; the other
  // two passes fire a single time by themselves.
  void update(float) override { askOnce(); }

 private:
  void askOnce() {
    if (asked_) return;
    // Set before the call, so that a function which leads back here finds the flag up and returns.
    asked_ = true;
    ask_();
  }
  AskingPass pass_;
  std::function<void()> ask_;
  bool asked_ = false;
};

class LateArrival : public DirectorTest, public testing::WithParamInterface<LateArrivalCase> {};

// The asking node gives the later one an action, a single call and a repeating call in mid-frame.
// All three must sit out the rest of that frame and start together in the next.
TEST_P(LateArrival, WorkGivenToALaterNodeDuringAFrameStartsInTheNextFrame) {
  auto scene = Scene::create();
  eng::Node* later = nullptr;
  int onceCalls = 0;
  int repeatCalls = 0;
  // The lambda captures later by reference while it is still null. That works because it is first
  // called in the first frame, after the pointer has been filled in below.
  scene->addChild(std::make_unique<AskingNode>(GetParam().pass, [&] {
    later->runAction(eng::moveTo(1.0f, {60, 0}));
    later->scheduleOnce(
        "once", [&] { ++onceCalls; }, 0);
    later->schedule(
        "repeat", [&] { ++repeatCalls; }, 0);
  }));
  // Z-order 1 puts this node after the asking one, so its turn in the frame is still to come when
  // the work arrives.
  later = scene->addChild(std::make_unique<eng::Node>(), 1);
  director.runWithScene(std::move(scene));

  app.stepFrame();
  EXPECT_EQ(later->position().x, 0.0f) << "the move must not take a step in the frame it was run";
  EXPECT_EQ(onceCalls, 0) << "a delay of 0 means the next frame";
  EXPECT_EQ(repeatCalls, 0);

  app.stepFrame();
  // One frame of a move of 60 units in one second is 60 / 60 = 1 unit.
  EXPECT_NEAR(later->position().x, 1.0f, 1e-4);
  EXPECT_EQ(onceCalls, 1);
  EXPECT_EQ(repeatCalls, 1);
  // These 59 frames and the one just stepped make the 60 that the move needs.
  app.advance(59.0 / 60.0);
  EXPECT_EQ(later->position().x, 60.0f) << "a 1 s move ends 60 frames after the frame it was run in";
}

INSTANTIATE_TEST_SUITE_P(Passes, LateArrival,
                         testing::Values(LateArrivalCase{"FromAnActionCallBack", AskingPass::Actions},
                                         LateArrivalCase{"FromAnUpdate", AskingPass::Update},
                                         LateArrivalCase{"FromASchedule", AskingPass::Schedules}),
                         [](const testing::TestParamInfo<LateArrivalCase>& info) { return info.param.name; });

// A fade is timed by the frames that pause suspends, so it stops. A plain switch takes no time and
// still goes through, but leaves the new scene paused.
TEST_F(DirectorTest, PauseHoldsAFadeStillButNotASwitchAtOnce) {
  director.runWithScene(probeScene(director, a));
  app.stepFrame();
  director.replaceSceneWithFade(probeScene(director, b), 1.0f);
  app.advance(0.5);
  director.pause();
  // 180 paused frames are far more than the 30 the fade has left, so it would have ended here if
  // it were still running.
  app.advance(3.0);
  EXPECT_TRUE(director.isFading());
  EXPECT_FALSE(a.destroyed);
  director.resume();
  // Exactly the remaining 30 frames, so the fade picks up at its halfway point and does not start
  // over.
  app.advance(0.5);
  EXPECT_TRUE(a.destroyed);
  EXPECT_FALSE(director.isFading());

  director.pause();
  auto next = probeScene(director, c);
  Scene* sceneC = next.get();
  director.replaceScene(std::move(next));
  app.stepFrame();
  EXPECT_EQ(director.runningScene(), sceneC);
  EXPECT_TRUE(b.destroyed);
  EXPECT_EQ(c.ticks, 0) << "the new scene waits for the resume like everything else";
}

TEST_F(DirectorTest, BackKeyReachesOnlyLayersThatEnabledItAlsoWhilePaused) {
  auto scene = eng::Scene::create();
  auto* listening = scene->addChild(std::make_unique<test_nodes::RecordingLayer>(director, layerA));
  // Deaf because of the next line; the other layer receives the key without any call here.
  auto* deaf = scene->addChild(std::make_unique<test_nodes::RecordingLayer>(director, layerB));
  deaf->setBackKeyEnabled(false);
  director.runWithScene(std::move(scene));
  app.stepFrame();

  app.backKey();
  director.pause();
  app.backKey();
  EXPECT_EQ(layerA.backKeys, 2);
  EXPECT_EQ(layerB.backKeys, 0);
  // Takes effect at once: no frame is stepped between this and the next key press.
  listening->setBackKeyEnabled(false);
  app.backKey();
  EXPECT_EQ(layerA.backKeys, 2);
}

// A request is counted whether or not it leads anywhere, while the URL list grows only when there
// is an ad unit to send.
TEST_F(DirectorTest, AdvertisementGoesToOpenUrlOnlyWithAnAdUnit) {
  testing::internal::CaptureStderr();
  director.requestAdvertisement();
  // Ends the capture begun above, so it has to be read before the second app starts to work.
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("advertisement skipped: no ad unit configured"), std::string::npos) << log;
  EXPECT_TRUE(app.urlRequests().empty());
  EXPECT_EQ(director.advertisementRequests(), 1u);

  // The last field is the ad unit. This second app has its own director, so its count starts at 0
  // and reaches 2, independent of the one above.
  HeadlessApp withAd{HeadlessOptions{{1024, 768}, assets.path(), "", "ad-unit-42"}};
  withAd.director().requestAdvertisement();
  withAd.director().requestAdvertisement();
  EXPECT_EQ(withAd.urlRequests(), (std::vector<std::string>{"ad-unit-42", "ad-unit-42"}));
  EXPECT_EQ(withAd.director().advertisementRequests(), 2u);
}

// --- drawing, on a world small enough to read back every frame ---

constexpr int kW = 16, kH = 16;

// The world is 16 by 16, the same size as the red and blue images, so either of them centred at
// (8, 8) fills it and any point can be worked out by hand.
class DrawTest : public testing::Test {
 protected:
  // Runs after app has been built. That is early enough, because each image is first asked for
  // when a sprite is created from it.
  void SetUp() override {
    ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/red.png", kW, kH, {255, 0, 0}));
    ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/blue.png", kW, kH, {0, 0, 255}));
    ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/green.png", 4, 4, {0, 255, 0}));
  }
  // The parent owns the sprite; the pointer returned is good only as long as the parent keeps it.
  eng::Sprite* addSprite(eng::Node& parent, const std::string& file, Vec2 at, int z = 0) {
    auto* sprite = parent.addChild(eng::Sprite::create(app.director().imageCache(), file), z);
    sprite->setPosition(at);
    return sprite;
  }
  // Renders the whole frame anew for each point, without stepping one. A change to the tree
  // therefore shows in the next probe, with no time passing in between.
  test_images::Pixel pixel(int x, int y) {
    const auto rgba = app.renderPixels();
    return test_images::pixelAtWorld(rgba, kW, kH, x, y);
  }

  test_images::TempDir assets;
  HeadlessApp app{HeadlessOptions{{kW, kH}, assets.path(), "", ""}};
};

std::string describe(test_images::Pixel p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// Compares each channel on its own and leaves alpha out; the tolerance absorbs the rounding of
// blended values.
bool isColour(test_images::Pixel p, int r, int g, int b, int tolerance = 2) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// Two points tell the layers apart. (6, 6) lies under both red and blue but outside green, and (1,
// 1) lies under red and green but outside blue.
TEST_F(DrawTest, LaterSiblingsAndHigherZDrawOnTopNegativeZBehindTheParent) {
  auto scene = eng::Scene::create();
  eng::Sprite* red = addSprite(*scene, "red.png", {8, 8});
  eng::Sprite* blue = addSprite(*scene, "blue.png", {12, 12});    // covers world (4..20, 4..20)
  eng::Sprite* green = addSprite(*red, "green.png", {2, 2}, -1);  // red's own coordinates = world here
  Scene* raw = scene.get();
  app.director().runWithScene(std::move(scene));

  EXPECT_TRUE(isColour(pixel(6, 6), 0, 0, 255)) << "added last draws on top: " << describe(pixel(6, 6));
  EXPECT_TRUE(isColour(pixel(1, 1), 255, 0, 0)) << "a negative-z child is hidden by its parent";
  // The z-order stays 0, yet red moves behind blue in the list of siblings and so is drawn after
  // it.
  raw->reorderChild(red, 0);
  EXPECT_TRUE(isColour(pixel(6, 6), 255, 0, 0)) << "re-ordered last draws on top: " << describe(pixel(6, 6));
  raw->reorderChild(blue, 1);
  EXPECT_TRUE(isColour(pixel(6, 6), 0, 0, 255));

  // The z-order of a child is measured against its parent: -1 is drawn before red and 1 after it.
  red->reorderChild(green, 1);
  EXPECT_TRUE(isColour(pixel(1, 1), 0, 255, 0)) << describe(pixel(1, 1));
  red->setVisible(false);
  EXPECT_TRUE(isColour(pixel(1, 1), 0, 0, 0)) << "an invisible node hides its children";
  EXPECT_TRUE(isColour(pixel(6, 6), 0, 0, 255));
}

TEST_F(DrawTest, ScaleAndPositionComposeDownTheTree) {
  auto scene = eng::Scene::create();
  auto* holder = scene->addChild(std::make_unique<eng::Node>());
  holder->setAnchorPoint({0, 0});
  holder->setPosition(8, 0);
  holder->setScale(0.5f);
  // In the holder the square spans 2 to 6 on both axes. Halved that is 1 to 3, and the holder's x
  // of 8 then shifts it sideways only.
  addSprite(*holder, "green.png", {4, 4});  // 4x4 at (4,4) in holder -> world (9..11, 1..3)
  app.director().runWithScene(std::move(scene));

  EXPECT_TRUE(isColour(pixel(10, 2), 0, 255, 0)) << describe(pixel(10, 2));
  // If the scale were ignored the square would span x 10 to 14 and y 2 to 6 and would cover this
  // point and the next one.
  EXPECT_TRUE(isColour(pixel(12, 2), 0, 0, 0)) << describe(pixel(12, 2));
  EXPECT_TRUE(isColour(pixel(10, 4), 0, 0, 0)) << describe(pixel(10, 4));
  EXPECT_TRUE(isColour(pixel(8, 2), 0, 0, 0)) << describe(pixel(8, 2));
}

// The fade has two halves, down to black and up again, and the two scenes are never blended with
// each other.
TEST_F(DrawTest, FadeDarkensTheLeavingSceneThenBrightensTheNewOne) {
  auto first = eng::Scene::create();
  addSprite(*first, "red.png", {8, 8});
  app.director().runWithScene(std::move(first));
  app.stepFrame();
  auto second = eng::Scene::create();
  addSprite(*second, "blue.png", {8, 8});
  app.director().replaceSceneWithFade(std::move(second), 1.0f);

  struct Moment {
    int frame;  // frames into the fade
    int r, b;
  };
  // The fade takes 60 frames. At 15 red is halfway down, 255 / 2 or about 127; at 30 the frame is
  // black; at 45 blue is halfway up and at 60 it is full.
  const Moment moments[] = {{15, 127, 0}, {30, 0, 0}, {45, 0, 127}, {60, 0, 255}};
  int stepped = 0;
  for (const Moment& m : moments) {
    // Frame numbers count from the start of the fade, so only the difference is stepped. The
    // moments must therefore be listed in rising order.
    while (stepped < m.frame) {
      app.stepFrame();
      ++stepped;
    }
    SCOPED_TRACE("frame " + std::to_string(m.frame));
    const test_images::Pixel p = pixel(8, 8);
    EXPECT_TRUE(isColour(p, m.r, 0, m.b)) << describe(p);
  }
}

TEST_F(DrawTest, LabelIsSizedByItsTextAndDrawnInItsColourOnce) {
  // The fixture's world is too small for text, so this test draws in an app of its own and shares
  // only the asset directory.
  HeadlessApp wide{HeadlessOptions{{200, 60}, assets.path(), "", ""}};
  auto scene = eng::Scene::create();
  auto* label = scene->addChild(eng::Label::create(wide.director().fonts(), "Case", "Arial", 32));
  label->setPosition(100, 30);
  const eng::Size shortSize = label->contentSize();
  EXPECT_GT(shortSize.width, 0);
  EXPECT_GT(shortSize.height, 0);
  label->setString("Case closed");
  EXPECT_GT(label->contentSize().width, shortSize.width);
  EXPECT_EQ(label->string(), "Case closed");
  label->setTextColor({200, 100, 0});
  wide.director().runWithScene(std::move(scene));

  // Text in (200,100,0) tinted by the same colour again would peak near (157,39,0).
  auto peak = [&] {
    // Takes the highest value of each channel over the frame. The edges of glyphs are mixed with
    // the black behind them, but their solid parts carry the full colour.
    const auto rgba = wide.renderPixels();
    int r = 0, g = 0, b = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      r = std::max<int>(r, rgba[i]);
      g = std::max<int>(g, rgba[i + 1]);
      b = std::max<int>(b, rgba[i + 2]);
    }
    return test_images::Pixel{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                              static_cast<std::uint8_t>(b), 255};
  };
  EXPECT_TRUE(isColour(peak(), 200, 100, 0, 6)) << describe(peak());
  // Replaces the text colour: multiplying (200, 100, 0) by pure blue would leave nothing but
  // black.
  label->setColor({0, 0, 255});
  EXPECT_TRUE(isColour(peak(), 0, 0, 255, 6)) << "a colour set on the node is used too: " << describe(peak());
}

// --- idle when idle ---

struct RedrawCase {
  const char* name;
  // Applied between two frames, after the picture has settled.
  std::function<void(eng::Director&, eng::Sprite&)> change;
  bool keepsChanging = false;  // an action or a fade changes the picture every frame for a while
};

class IdleRedraw : public DrawTest, public testing::WithParamInterface<RedrawCase> {};

// Update and draw are called separately here, so that the test can see from the return value
// whether a frame was really drawn.
TEST_P(IdleRedraw, AStaticFrameIsNotRedrawnAndAChangeIs) {
  eng::Director& director = app.director();
  auto scene = eng::Scene::create();
  eng::Sprite* red = addSprite(*scene, "red.png", {8, 8});
  // Lies on top of red, which gives the re-ordering case something to show: raising red's z-order
  // then covers this square.
  addSprite(*scene, "green.png", {4, 4});
  director.runWithScene(std::move(scene));
  director.update(1.0f / 60);
  EXPECT_TRUE(director.renderIfChanged()) << "the first frame is always drawn";
  // Stepping time alone must not count as a change.
  for (int i = 0; i < 5; ++i) {
    director.update(1.0f / 60);
    EXPECT_FALSE(director.renderIfChanged()) << "nothing changed, frame " << i;
  }
  GetParam().change(director, *red);
  // Some changes show only once the frame after them has stepped (an action, a switch).
  director.update(1.0f / 60);
  EXPECT_TRUE(director.renderIfChanged());
  // The second frame after the change. A one-time change has been drawn by now, while a one-second
  // move or fade is still under way.
  director.update(1.0f / 60);
  EXPECT_EQ(director.renderIfChanged(), GetParam().keepsChanging) << "once shown, a change is static again";
}

// The changes are kept small on purpose where a coarse check could miss them: opacity 254 is one
// step below full, and the other image has the same size, so only the picture itself differs.
INSTANTIATE_TEST_SUITE_P(
    Changes, IdleRedraw,
    testing::Values(
        RedrawCase{"Moved", [](eng::Director&, eng::Sprite& s) { s.setPosition(9, 8); }},
        RedrawCase{"Hidden", [](eng::Director&, eng::Sprite& s) { s.setVisible(false); }},
        RedrawCase{"Faded", [](eng::Director&, eng::Sprite& s) { s.setOpacity(254); }},
        RedrawCase{"Tinted",
                   [](eng::Director&, eng::Sprite& s) {
                     s.setColor({200, 255, 255});
                   }},
        RedrawCase{"OtherImageOfTheSameSize", [](eng::Director&, eng::Sprite& s) { s.setImage("blue.png"); }},
        RedrawCase{"Reordered", [](eng::Director&, eng::Sprite& s) { s.setZOrder(5); }},
        RedrawCase{"ActionRunning",
                   [](eng::Director&, eng::Sprite& s) {
                     s.runAction(eng::moveTo(1.0f, {20, 20}));
                   },
                   true},
        RedrawCase{"Switch",
                   [](eng::Director& d, eng::Sprite&) {
                     // Uses the same red image in the same place, so the new picture differs from
                     // the old one only by the missing green square.
                     auto next = eng::Scene::create();
                     next->addChild(eng::Sprite::create(d.imageCache(), "red.png"))->setPosition(8, 8);
                     d.replaceScene(std::move(next));
                   }},
        RedrawCase{"Fade",
                   [](eng::Director& d, eng::Sprite&) { d.replaceSceneWithFade(eng::Scene::create(), 1.0f); },
                   true},
        RedrawCase{"AskedFor", [](eng::Director& d, eng::Sprite&) { d.requestRedraw(); }}),
    [](const testing::TestParamInfo<RedrawCase>& info) { return info.param.name; });

TEST_F(DrawTest, AFrameDrawnWithoutRecordingIsNotTakenForThePresentedOne) {
  eng::Director& director = app.director();
  auto scene = eng::Scene::create();
  addSprite(*scene, "red.png", {8, 8});
  director.runWithScene(std::move(scene));
  director.update(1.0f / 60);
  EXPECT_TRUE(director.renderIfChanged());
  // The pixels returned are not needed here, only the effect of having drawn.
  app.renderPixels();  // a screenshot draws over what was presented
  EXPECT_TRUE(director.renderIfChanged());
  // The redraw above recorded the frame again, so the director is back to having nothing to do,
  // although no update ran in between.
  EXPECT_FALSE(director.renderIfChanged());
}

}  // namespace
