/*
 * Drives the headless backend from outside and checks what it leaves behind: pixels, screenshots,
 * audio calls, URL requests and stored values. A typical test fills a temporary directory, builds
 * a HeadlessApp from options that point to it, hands the director a scene and then steps the
 * virtual clock or sends input. Asset files must exist before the sprite or sound that names them
 * is asked for. World coordinates have their origin at the bottom left, and pixelAtWorld turns
 * them into a place in the returned frame.
 */
#include "engine/headless/headless_app.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/pattern_png.h"
#include "engine/recording_layer.h"
#include "engine/sdl/font_lookup.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sprite.h"
#include "engine/test_images.h"
#include "support/count_occurrences.h"

namespace {

using eng::headless::HeadlessApp;
using eng::headless::HeadlessOptions;
using test_images::Pixel;
using test_images::pixelAtWorld;
using test_images::TempDir;

using test_support::countOccurrences;

// --- the virtual clock ---

struct ClockCase {
  const char* name;
  double seconds;
  // Whole frames expected for that time, rounded up.
  std::uint64_t frames;
};

class HeadlessClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HeadlessClock, AdvanceStepsWholeFramesCoveringTheTime) {
  HeadlessApp app(HeadlessOptions{});
  app.director().runWithScene(eng::Scene::create());
  // The count is taken as a difference, so the test does not depend on where the director's
  // counter starts.
  const std::uint64_t before = app.director().frameCount();
  // A part of a frame costs a whole one: 0.017 s is 1.02 frames and steps 2, 0.01 s is 0.6 frames
  // and steps 1. Zero and negative times step none.
  app.advance(GetParam().seconds);
  EXPECT_EQ(app.director().frameCount() - before, GetParam().frames);
  // Exact, not approximately: time is frames / 60 and never a running sum.
  EXPECT_EQ(app.time(), static_cast<double>(GetParam().frames) / 60.0);
}

// The ten-minute case makes 36000 steps, enough for the rounding error of a summed 1/60 to pile up
// and fail the exact comparison of times.
INSTANTIATE_TEST_SUITE_P(
    Frames, HeadlessClock,
    ::testing::Values(ClockCase{"OneSecond", 1.0, 60}, ClockCase{"TenMilliseconds", 0.01, 1},
                      ClockCase{"ExactlyOneFrame", 1.0 / 60.0, 1}, ClockCase{"TenthOfASecond", 0.1, 6},
                      ClockCase{"JustOverAFrame", 0.017, 2}, ClockCase{"TwoAndAHalf", 2.5, 150},
                      ClockCase{"TenMinutes", 600.0, 36000}, ClockCase{"Nothing", 0.0, 0},
                      ClockCase{"Negative", -1.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Ties the clock to the actions: at 60 units a second, the x position equals the number of frames
// stepped.
TEST(HeadlessClockSteps, EachFrameAdvancesActionsByOneSixtieth) {
  TempDir dir;
  ASSERT_TRUE(test_images::writeSolidPng(dir.path() + "/dot.png", 4, 4, {255, 255, 255}));
  HeadlessOptions options;
  options.assetRoot = dir.path();
  HeadlessApp app(options);
  auto scene = eng::Scene::create();
  auto* dot = scene->addChild(eng::Sprite::create(app.director().imageCache(), "dot.png"));
  dot->setPosition(0, 0);
  dot->runAction(eng::moveTo(1.0f, {60, 0}));
  app.director().runWithScene(std::move(scene));

  app.advance(0.5);
  EXPECT_NEAR(dot->position().x, 30.0f, 1e-3);
  app.stepFrame();
  EXPECT_NEAR(dot->position().x, 31.0f, 1e-3);
  // 30 + 1 + 29 = 60 frames, so the move ends exactly here and its action is removed in the same
  // frame.
  app.advance(29.0 / 60.0);
  EXPECT_FLOAT_EQ(dot->position().x, 60.0f);
  EXPECT_EQ(dot->numberOfRunningActions(), 0u);
}

// --- drawing ---

constexpr int kW = 320, kH = 240;

// Starts each test with an empty scene already running in a 320 by 240 world. Tests add sprites to
// it afterwards and can render without stepping a frame.
class HeadlessDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_images::writeSolidPng(dir_.path() + "/red.png", 20, 20, {255, 0, 0}));
    // Narrow and tall, so that a mix-up of width and height would show.
    ASSERT_TRUE(test_images::writeSolidPng(dir_.path() + "/blue.png", 10, 30, {0, 0, 255}));
    ASSERT_TRUE(test_images::writeSolidPng(dir_.path() + "/white.png", 16, 16, {255, 255, 255}));
    HeadlessOptions options;
    options.worldSize = {kW, kH};
    options.assetRoot = dir_.path();
    app_ = std::make_unique<HeadlessApp>(options);
    auto scene = eng::Scene::create();
    // Kept before the director takes ownership, because tests go on adding nodes to the running
    // scene. It is valid only while that scene is alive.
    scene_ = scene.get();
    app_->director().runWithScene(std::move(scene));
  }

  eng::Sprite* addSprite(const std::string& file, eng::Vec2 at) {
    // The scene owns the sprite, and the returned pointer is borrowed for further settings such as
    // opacity or scale.
    auto* s = scene_->addChild(eng::Sprite::create(app_->director().imageCache(), file));
    s->setPosition(at);
    return s;
  }

  // Demands exact colours, which holds for opaque sprites on whole pixels. Blended values need a
  // tolerance and are checked separately.
  static void expectColour(const std::vector<std::uint8_t>& frame, int x, int y, Pixel want) {
    SCOPED_TRACE("at world (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    const Pixel got = pixelAtWorld(frame, kW, kH, x, y);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
  }

  static bool allBlack(const std::vector<std::uint8_t>& frame) {
    // Steps over four bytes a pixel and looks at the first three, so alpha does not matter.
    for (std::size_t i = 0; i < frame.size(); i += 4) {
      if (frame[i] || frame[i + 1] || frame[i + 2]) return false;
    }
    return true;
  }

  // Declared ahead of app_, so the directory is removed only after the app has been destroyed.
  TempDir dir_;
  std::unique_ptr<HeadlessApp> app_;
  eng::Scene* scene_ = nullptr;
};

const Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Probes just inside and just outside the edges, so that an error of a few pixels, a flipped axis
// or swapped image sides each turns at least one point the wrong colour.
TEST_F(HeadlessDrawing, SpritesLandWhereTheWorldPutsThemWithTheOriginBottomLeft) {
  addSprite("red.png", {40, 30});     // covers x 30..50, y 20..40
  addSprite("blue.png", {250, 190});  // covers x 245..255, y 175..205
  app_->advance(0.1);
  const std::vector<std::uint8_t> frame = app_->renderPixels();
  // Fatal if it fails, because the probes below index into the frame by its expected size.
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(kW * kH * 4));

  // With width and height swapped, the blue sprite would span x 235 to 265 and y 185 to 195: (243,
  // 190) would light up and (246, 176) go black.
  const struct {
    int x, y;
    Pixel want;
  } probes[] = {
      {40, 30, kRed},
      {31, 21, kRed},
      {49, 39, kRed},  // centre and inner corners
      {28, 30, kBlack},
      {40, 42, kBlack},
      {40, 18, kBlack},           // just outside
      {40, kH - 1 - 30, kBlack},  // where a y-down renderer would put it
      {250, 190, kBlue},
      {246, 176, kBlue},
      {254, 204, kBlue},  //
      {250, 208, kBlack},
      {243, 190, kBlack},  //
      {0, 0, kBlack},
      {160, 120, kBlack},
      {kW - 1, kH - 1, kBlack},
  };
  for (const auto& p : probes) expectColour(frame, p.x, p.y, p.want);
}

// Writes the picture to disk, reads it back through the engine's own decoder and compares it byte
// for byte, so that row order, channel order and alpha are all covered.
TEST_F(HeadlessDrawing, ScreenshotIsTheSameFrameAsThePixels) {
  addSprite("red.png", {40, 30});
  addSprite("blue.png", {250, 190});
  const std::string path = dir_.path() + "/shot.png";
  ASSERT_TRUE(app_->saveScreenshot(path));
  std::string error;
  auto shot = eng::sdl::makeImageDecoder()->decodeFile(path, &error);
  // Stops the test on a decoding failure, since shot is followed in the lines below.
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), kW);
  EXPECT_EQ(shot->height(), kH);
  EXPECT_EQ(shot->rgba(), app_->renderPixels());
  expectColour(shot->rgba(), 40, 30, kRed);
  expectColour(shot->rgba(), 250, 190, kBlue);
}

TEST_F(HeadlessDrawing, ScreenshotToAnUnwritablePlaceFailsWithoutCrashing) {
  testing::internal::CaptureStderr();
  // The directories in this path do not exist. The failure is reported twice, by the return value
  // and by a line on stderr.
  EXPECT_FALSE(app_->saveScreenshot(dir_.path() + "/no/such/dir/shot.png"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("screenshot"), std::string::npos);
}

TEST_F(HeadlessDrawing, OpacityAndColourTintThePicture) {
  addSprite("red.png", {40, 30})->setOpacity(0);
  // White times the tint gives the tint itself, so this pixel can be compared exactly.
  addSprite("white.png", {100, 100})->setColor({0, 255, 0});
  // Half opacity over black: 255 * 128 / 255 is 128, give or take rounding.
  addSprite("red.png", {200, 100})->setOpacity(128);
  const std::vector<std::uint8_t> frame = app_->renderPixels();
  expectColour(frame, 40, 30, kBlack);
  expectColour(frame, 100, 100, {0, 255, 0, 255});
  const Pixel half = pixelAtWorld(frame, kW, kH, 200, 100);
  EXPECT_NEAR(half.r, 128, 2);
  EXPECT_EQ(half.g, 0);
}

TEST_F(HeadlessDrawing, FullyTransparentSpriteLeavesTheFrameBlack) {
  // White would show in every channel, so even a faint trace of either sprite is found when the
  // whole frame is searched.
  addSprite("white.png", {100, 100})->setOpacity(0);
  addSprite("red.png", {10, 10})->setOpacity(0);
  EXPECT_TRUE(allBlack(app_->renderPixels()));
}

TEST_F(HeadlessDrawing, ScaleStretchesAndNegativeScaleMirrors) {
  // Left half red, right half blue, bottom row green: a mirrored sprite swaps the halves, a flipped
  // one moves the green row to the top.
  ASSERT_TRUE(pattern_png::write(dir_.path() + "/split.png", 20, 10, [](int x, int y) {
    // Image rows count downwards, so row 9 of 10 is the bottom one. It is tested first, because it
    // overrides both halves.
    if (y == 9) return eng::Color3B{0, 255, 0};
    return x < 10 ? eng::Color3B{255, 0, 0} : eng::Color3B{0, 0, 255};
  }));
  const Pixel kGreen{0, 255, 0, 255};
  addSprite("split.png", {40, 40});                     // x 30..50, y 35..45
  addSprite("split.png", {100, 40})->setScaleX(-1.0f);  // mirrored in place
  addSprite("split.png", {160, 40})->setScaleY(-1.0f);  // upside down in place
  addSprite("split.png", {240, 40})->setScaleX(2.0f);   // x 220..260
  // A mirrored parent mirrors its children's places too: around x = 200.
  auto* parent = scene_->addChild(std::make_unique<eng::Node>());
  // A child at -10 would normally land at world x 190. The parent's mirroring turns that into +10
  // and so 210, which the last two probes tell apart.
  parent->setPosition(200, 150);
  parent->addChild(eng::Sprite::create(app_->director().imageCache(), "red.png"))->setPosition(-10, 0);
  parent->setScaleX(-1.0f);

  const std::vector<std::uint8_t> frame = app_->renderPixels();
  expectColour(frame, 35, 40, kRed);
  expectColour(frame, 45, 40, kBlue);
  expectColour(frame, 40, 35, kGreen);
  expectColour(frame, 95, 40, kBlue);
  expectColour(frame, 105, 40, kRed);
  // Mirroring sideways swaps the halves but leaves the green row at the bottom.
  expectColour(frame, 100, 35, kGreen);
  expectColour(frame, 155, 40, kRed);
  expectColour(frame, 165, 40, kBlue);
  // Upside down, the green row is the top one, y 44 to 45, while red and blue keep their sides.
  expectColour(frame, 160, 44, kGreen);
  expectColour(frame, 155, 36, kRed);
  // Without the stretch the sprite would end at x 230 and 250, so this point and 258 are lit only
  // at double width, and 218 lies just outside.
  expectColour(frame, 222, 40, kRed);
  expectColour(frame, 258, 40, kBlue);
  expectColour(frame, 218, 40, kBlack);
  expectColour(frame, 210, 150, kRed);
  expectColour(frame, 190, 150, kBlack);
}

TEST_F(HeadlessDrawing, ImagesAreUploadedOncePerImage) {
  // The centres are 20, 50, 80, 110 and 140. The sprites are 20 wide, so gaps of 10 keep them
  // apart and each can be checked on its own.
  for (int i = 0; i < 5; ++i) addSprite("red.png", {20.0f + 30 * i, 50});
  const std::vector<std::uint8_t> first = app_->renderPixels();
  app_->stepFrame();
  // Drawing the same scene again after a frame must give the same bytes, with five sprites sharing
  // one image.
  EXPECT_EQ(app_->renderPixels(), first);
  for (int i = 0; i < 5; ++i) expectColour(first, 20 + 30 * i, 50, kRed);
}

// --- input ---

TEST(HeadlessInput, WorldPointsReachLayersAsWorldPoints) {
  HeadlessOptions options;
  options.worldSize = {400, 300};
  HeadlessApp app(options);
  test_nodes::LayerLog log;
  auto scene = eng::Scene::create();
  scene->addChild(std::make_unique<test_nodes::RecordingLayer>(app.director(), log));
  app.director().runWithScene(std::move(scene));

  app.touchDown({30, 40}, 2);
  app.touchMove({35, 250}, 2);
  app.touchUp({36, 260}, 2);
  // A tap is a touch down and up at one point, which is why the log ends up with two beginnings
  // and two ends. The point lies on the bottom row at the right edge.
  app.tap({399, 0});
  app.backKey();

  ASSERT_EQ(log.began.size(), 2u);
  ASSERT_EQ(log.moved.size(), 1u);
  ASSERT_EQ(log.ended.size(), 2u);
  EXPECT_EQ(log.began[0].id, 2);
  EXPECT_EQ(log.began[0].location, (eng::Vec2{30, 40}));
  // View coordinates count from the top: 300 - 40 = 260, while the location keeps the world's y.
  EXPECT_EQ(log.began[0].view, (eng::Vec2{30, 260}));
  EXPECT_EQ(log.moved[0].location, (eng::Vec2{35, 250}));
  EXPECT_EQ(log.ended[0].location, (eng::Vec2{36, 260}));
  EXPECT_EQ(log.began[1].location, (eng::Vec2{399, 0}));
  EXPECT_EQ(log.ended[1].location, (eng::Vec2{399, 0}));
  EXPECT_EQ(log.backKeys, 1);
}

// Records the order of the hooks and also does the least a game would do in each, so that the
// effect on the director can be checked too.
struct LifecycleLog : eng::Application {
  std::vector<std::string> calls;
  void didFinishLaunching(eng::Director& d) override {
    calls.push_back("launch");
    // Supplies a running scene from within the launch hook.
    d.runWithScene(eng::Scene::create());
  }
  void didEnterBackground(eng::Director& d) override {
    calls.push_back("background");
    d.pause();
  }
  void willEnterForeground(eng::Director& d) override {
    calls.push_back("foreground");
    d.resume();
  }
};

TEST(HeadlessLifecycle, ApplicationHooksRunInOrder) {
  // Built before the app and so destroyed after it, because the app is given only a pointer.
  LifecycleLog game;
  HeadlessApp app(HeadlessOptions{}, &game);
  // The launch hook has already run by the time the constructor returns.
  EXPECT_EQ(game.calls, (std::vector<std::string>{"launch"}));
  EXPECT_NE(app.director().runningScene(), nullptr);
  app.enterBackground();
  EXPECT_TRUE(app.director().isPaused());
  app.enterForeground();
  EXPECT_FALSE(app.director().isPaused());
  EXPECT_EQ(game.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
  EXPECT_FALSE(app.hasEnded());
  app.director().end();
  // Ending shows at once, without another frame.
  EXPECT_TRUE(app.hasEnded());
}

// --- audio and advertisement records ---

class HeadlessAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // The length is given because the bytes contain zeros, at which a plain literal would be cut
    // off. Three groups of four bytes make 12.
    ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/tap.wav", std::string("RIFF\x24\0\0\0WAVE", 12)));
    ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/BGM.mp3", "ID3\x03\0\0\0\0\0\0"));
    ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/bare.mp3", "\xFF\xFB\x90\x64\0\0"));
    ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/empty.wav", ""));
    ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/text.wav", "hello, I am not a sound"));
    HeadlessOptions options;
    options.assetRoot = dir_.path();
    app_ = std::make_unique<HeadlessApp>(options);
  }
  eng::AudioBackend& audio() { return app_->director().audio(); }

  TempDir dir_;
  std::unique_ptr<HeadlessApp> app_;
};

// One call of each kind, in an order that makes a swapped or dropped entry visible. The word loop
// is added only when the second argument is true.
TEST_F(HeadlessAudio, EveryCallIsRecordedInOrderWithItsExactText) {
  testing::internal::CaptureStderr();
  audio().playBackgroundMusic("BGM.mp3", true);
  audio().playEffect("tap.wav");
  audio().pauseBackgroundMusic();
  audio().resumeBackgroundMusic();
  audio().playBackgroundMusic("bare.mp3", false);
  audio().stopAllEffects();
  audio().resumeAllEffects();
  audio().stopBackgroundMusic();
  audio().playEffect("tap.wav");
  const std::string log = testing::internal::GetCapturedStderr();
  const std::vector<std::string> expected{"music BGM.mp3 loop", "effect tap.wav", "pause-music",
                                          "resume-music",       "music bare.mp3", "stop-effects",
                                          "resume-effects",     "stop-music",     "effect tap.wav"};
  EXPECT_EQ(app_->audioCalls(), expected);
  // Shows that the sound files written in the fixture pass as playable, which gives the
  // missing-sound test its contrast.
  EXPECT_EQ(log.find("missing sound"), std::string::npos) << log;
}

// Taking the calls also empties the record, so each take returns what has happened since the one
// before.
TEST_F(HeadlessAudio, TakingCallsHandsOverOnlyTheNewOnes) {
  audio().playEffect("tap.wav");
  EXPECT_EQ(app_->takeAudioCalls(), (std::vector<std::string>{"effect tap.wav"}));
  EXPECT_TRUE(app_->takeAudioCalls().empty());
  audio().stopBackgroundMusic();
  EXPECT_EQ(app_->takeAudioCalls(), (std::vector<std::string>{"stop-music"}));
  EXPECT_TRUE(app_->audioCalls().empty());
}

// A file that is absent, empty or not a sound is treated alike: one line in the log, and the call
// is recorded as if it had played.
TEST_F(HeadlessAudio, UnplayableSoundIsLoggedOnceAndStillRecorded) {
  for (const char* name : {"gone.wav", "empty.wav", "text.wav"}) {
    SCOPED_TRACE(name);
    // Empties the record so that the comparison below sees only the calls made for this name.
    app_->takeAudioCalls();
    testing::internal::CaptureStderr();
    audio().playEffect(name);
    audio().playEffect(name);
    // The third use is as music, yet it adds no second log line: the warning is given once for a
    // name, not once for each way of playing it.
    audio().playBackgroundMusic(name, true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOccurrences(log, std::string("missing sound: ") + name), 1) << log;
    EXPECT_EQ(app_->takeAudioCalls(),
              (std::vector<std::string>{std::string("effect ") + name, std::string("effect ") + name,
                                        std::string("music ") + name + " loop"}));
  }
}

TEST(HeadlessAds, RequestsCarryTheAdUnitInOrder) {
  HeadlessOptions options;
  options.adUnitId = "ca-app-pub-0000/1111";
  HeadlessApp app(options);
  app.director().requestAdvertisement();
  app.director().requestAdvertisement();
  // Two requests give two entries, so equal ones are not merged.
  EXPECT_EQ(app.urlRequests(), (std::vector<std::string>{"ca-app-pub-0000/1111", "ca-app-pub-0000/1111"}));
}

TEST(HeadlessAds, WithoutAnAdUnitNothingIsRequestedButTheLogSaysSo) {
  HeadlessApp app(HeadlessOptions{});
  testing::internal::CaptureStderr();
  app.director().requestAdvertisement();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(app.urlRequests().empty());
  EXPECT_NE(log.find("advertisement"), std::string::npos) << log;
}

// --- the store ---

TEST(HeadlessStore, FileStoreKeepsValuesAcrossRuns) {
  TempDir dir;
  HeadlessOptions options;
  options.storePath = dir.path() + "/progress.db";
  {
    // The inner block destroys this app before the second one opens the same file, as two separate
    // runs of the program would.
    HeadlessApp first(options);
    first.store().setInteger("lvl_1_2", 1);
  }
  HeadlessApp second(options);
  EXPECT_EQ(second.store().getInteger("lvl_1_2"), 1);
  // A key that was never written reads as 0.
  EXPECT_EQ(second.store().getInteger("Case1Solve"), 0);
}

TEST(HeadlessStore, NoPathMeansAFreshStoreEachRun) {
  {
    HeadlessApp first(HeadlessOptions{});
    first.store().setInteger("lvl_1_2", 1);
    // Shows that the value was really kept within the run, so that the 0 below can only mean a
    // separate store.
    EXPECT_EQ(first.store().getInteger("lvl_1_2"), 1);
  }
  HeadlessApp second(HeadlessOptions{});
  EXPECT_EQ(second.store().getInteger("lvl_1_2"), 0);
}

// --- fonts ---

TEST(HeadlessFonts, ArialResolvesToItsMetricTwin) {
  eng::sdl::FontconfigLease lease;
  // The result depends on the fonts of the machine: Liberation Sans has to be installed for this
  // test to pass.
  auto match = eng::sdl::matchFont("Arial");
  // Fatal, because match is followed in the next lines.
  ASSERT_TRUE(match);
  EXPECT_EQ(match->family, "Liberation Sans");
  EXPECT_NE(match->file.find("LiberationSans-Regular.ttf"), std::string::npos) << match->file;
}

TEST(HeadlessFonts, LabelHasTheSizeOfItsTextAndIsDrawnInItsColour) {
  HeadlessOptions options;
  options.worldSize = {kW, kH};
  HeadlessApp app(options);
  auto scene = eng::Scene::create();
  auto* label = scene->addChild(eng::Label::create(app.director().fonts(), "Five Cases", "Arial", 24));
  label->setTextColor({255, 255, 0});
  label->setPosition(160, 120);
  auto* wider =
      scene->addChild(eng::Label::create(app.director().fonts(), "Five Cases Five Cases", "Arial", 24));
  // Needed only for its size. Hidden, it cannot light pixels that would be counted as stray below.
  wider->setVisible(false);
  app.director().runWithScene(std::move(scene));

  const eng::Size size = label->contentSize();
  EXPECT_GT(size.width, 60);
  EXPECT_GE(size.height, 24);
  EXPECT_LT(size.height, 40);
  // Twice the text with a space between comes to somewhat more than double the width; 1.8 leaves
  // room for padding and rounding.
  EXPECT_GT(wider->contentSize().width, 1.8f * size.width);

  const std::vector<std::uint8_t> frame = app.renderPixels();
  const eng::Rect box = label->boundingBox();
  int lit = 0, stray = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Pixel p = pixelAtWorld(frame, kW, kH, x, y);
      if (p.r == 0 && p.g == 0 && p.b == 0) continue;
      // Half a pixel is added to test the centre of the pixel, so that one lying against the edge
      // of the box falls clearly on one side.
      const bool inside = box.containsPoint({x + 0.5f, y + 0.5f});
      if (!inside) ++stray;
      if (inside) {
        ++lit;
        EXPECT_EQ(p.b, 0) << "glyph pixels keep the text colour";
        // Yellow has equal red and green. Edge pixels are only dimmer, which scales both alike, so
        // the two stay equal at any coverage.
        EXPECT_EQ(p.r, p.g);
      }
    }
  }
  // Guards against a blank frame, in which the colour checks above would pass without having
  // looked at a single pixel.
  EXPECT_GT(lit, 100);
  EXPECT_EQ(stray, 0);
}

TEST(HeadlessFonts, EmptyLabelKeepsItsLineHeight) {
  HeadlessApp app(HeadlessOptions{});
  auto label = eng::Label::create(app.director().fonts(), "", "Arial", 30);
  // Empty text gives a width of 1 and not 0, while the height still follows the font size.
  EXPECT_EQ(label->contentSize().width, 1);
  EXPECT_GE(label->contentSize().height, 30);
}

}  // namespace
