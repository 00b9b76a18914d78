// The image cache: decode once, placeholders for what cannot be read, and purging after a switch.

#include "engine/image_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/headless/headless_app.h"
#include "engine/menu.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sprite.h"
#include "support/count_occurrences.h"
#include "test_images.h"

namespace {

using eng::ImageCache;
using eng::headless::HeadlessApp;
using eng::headless::HeadlessOptions;

using test_support::countOccurrences;

// Each test gets its own cache over a temporary directory with two decodable pictures, whose
// different sizes and colours show which one came back. Members are built in declaration order,
// and the cache's initialiser uses both the directory and the decoder, so it has to stay below
// them.
class ImageCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/wide.png", 30, 20, {255, 0, 0}));
    ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/tall.png", 10, 40, {0, 0, 255}));
  }
  std::string path(const std::string& name) const { return assets.path() + "/" + name; }

  test_images::TempDir assets;
  std::unique_ptr<eng::ImageDecoder> decoder = eng::sdl::makeImageDecoder();
  ImageCache cache{*decoder, assets.path()};
};

TEST_F(ImageCacheTest, DecodesEachFileOnce) {
  auto first = cache.get("wide.png");
  auto again = cache.get("wide.png");
  EXPECT_EQ(first, again);
  EXPECT_EQ(first->width(), 30);
  EXPECT_EQ(first->height(), 20);
  // Pixels are four bytes each in R, G, B, A order: 30 x 20 x 4 = 2400 bytes, with the red of the
  // first pixel at index 0 and its blue at index 2.
  EXPECT_EQ(first->rgba().size(), 30u * 20u * 4u);
  EXPECT_EQ(first->rgba()[0], 255);
  EXPECT_EQ(first->rgba()[2], 0);
  // Sprites ask the cache by file name, so two more users of a picture already held leave the
  // decode count at 1.
  eng::Sprite one(cache, "wide.png");
  eng::Sprite two(cache, "wide.png");
  EXPECT_EQ(cache.decodeCount(), 1);
  cache.get("tall.png");
  EXPECT_EQ(cache.decodeCount(), 2);
  EXPECT_EQ(cache.size(), 2u);
}

// One way for an image to be unreadable. The name becomes the suffix of the test's name, so it
// must be unique and hold letters and digits alone.
struct BrokenCase {
  const char* name;
  const char* file;
  const char* bytes;  // nullptr: the file does not exist
};

class BrokenImageTest : public ImageCacheTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenImageTest, IsLoggedOnceAndDrawnAsThePlaceholder) {
  const BrokenCase broken = GetParam();
  // The test is on the pointer, not the length: "" still writes a file of no bytes, while nullptr
  // leaves the file absent.
  if (broken.bytes) {
    ASSERT_TRUE(test_images::writeBytes(path(broken.file), broken.bytes));
  }

  // The capture spans the first request, a repeat, a purge and a sprite, so a count of one also
  // proves that purging does not make the cache forget it has already reported this name.
  testing::internal::CaptureStderr();
  auto image = cache.get(broken.file);
  cache.get(broken.file);
  cache.purgeUnused();
  eng::Sprite sprite(cache, broken.file);
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(countOccurrences(log, std::string("missing image: ") + broken.file), 1) << log;
  // This compares pointers: a failed name yields the shared placeholder object itself, not a copy
  // that looks like it.
  EXPECT_EQ(image, cache.placeholder());
  EXPECT_EQ(image->width(), ImageCache::kPlaceholderSize);
  EXPECT_EQ(image->height(), ImageCache::kPlaceholderSize);
  EXPECT_EQ(sprite.contentSize(), (eng::Size{64, 64})) << "hit tests keep a size to work with";

  // Magenta and black squares, opaque, so the hole is plain to see on screen.
  const auto& px = image->rgba();
  // Finds a pixel's first byte in rows stored one after another: (8, 8) is at (8 x 64 + 8) x 4 =
  // 2080. The 64 is written out here and has to follow kPlaceholderSize if that changes.
  auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
  EXPECT_EQ((std::vector<int>{at(0, 0)[0], at(0, 0)[1], at(0, 0)[2], at(0, 0)[3]}),
            (std::vector<int>{255, 0, 255, 255}));
  // The squares are 8 pixels wide, so stepping from x = 0 to x = 8 turns magenta to black, and
  // stepping 8 down as well turns it back to magenta.
  EXPECT_EQ((std::vector<int>{at(8, 0)[0], at(8, 0)[1], at(8, 0)[2], at(8, 0)[3]}),
            (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(at(8, 8)[0], 255);
}

// The cases fail at different depths: no file, no bytes, bytes of no known format, and a PNG
// signature with nothing after it, which gets past a check of the signature alone.
INSTANTIATE_TEST_SUITE_P(Files, BrokenImageTest,
                         testing::Values(BrokenCase{"Missing", "nowhere.png", nullptr},
                                         BrokenCase{"Empty", "empty.png", ""},
                                         BrokenCase{"Garbage", "garbage.png", "this is not a picture at all"},
                                         BrokenCase{"TruncatedPng", "cut.png", "\x89PNG\r\n\x1a\n"}),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// The returned pointer is what keeps an image: wide.png is stored in a local and survives, while
// the pointer to tall.png is dropped at once, leaving the cache as its sole holder.
TEST_F(ImageCacheTest, PurgeDropsOnlyWhatNobodyElseHolds) {
  auto held = cache.get("wide.png");
  cache.get("tall.png");
  cache.get("nowhere.png");
  testing::internal::CaptureStderr();
  cache.purgeUnused();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(cache.contains("wide.png"));
  EXPECT_FALSE(cache.contains("tall.png"));
  // A name that got the placeholder is not reported as contained after a purge, even though the
  // placeholder itself lives on.
  EXPECT_FALSE(cache.contains("nowhere.png"));
  EXPECT_EQ(cache.get("wide.png"), held);

  // The count is compared with a snapshot, so the check does not depend on how the failed request
  // for nowhere.png was counted.
  const auto before = cache.decodeCount();
  auto tall = cache.get("tall.png");
  EXPECT_EQ(cache.decodeCount(), before + 1) << "a purged image is decoded anew when asked for again";
  EXPECT_EQ(tall->height(), 40);
}

TEST_F(ImageCacheTest, ImageIdsAreNeverReused) {
  // The temporary pointer dies at the end of this statement. Keeping it in a local would hold the
  // image through the purge, and both ids would then be the same.
  const auto firstId = cache.get("wide.png")->id();
  cache.purgeUnused();
  const auto secondId = cache.get("wide.png")->id();
  const auto tallId = cache.get("tall.png")->id();
  EXPECT_NE(firstId, secondId) << "a texture keyed on the old id must not be taken for the new image";
  EXPECT_NE(secondId, tallId);
  EXPECT_NE(cache.placeholder()->id(), tallId);
}

TEST_F(ImageCacheTest, DecodesFromMemoryOncePerKey) {
  std::ifstream in(path("wide.png"), std::ios::binary);
  // Iterators do not convert to bytes, so the braces pick the vector's range constructor and copy
  // the whole file. Binary mode keeps the bytes unchanged on platforms that translate line ends.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());
  // The key is a free label and not a path. The second call with it returns the same object
  // without decoding the bytes again.
  auto image = cache.getFromMemory("embedded", bytes);
  EXPECT_EQ(image->width(), 30);
  EXPECT_EQ(cache.getFromMemory("embedded", bytes), image);
  EXPECT_EQ(cache.decodeCount(), 1);

  testing::internal::CaptureStderr();
  // Bytes that cannot be decoded follow the same rule as a broken file: the placeholder comes
  // back, and the key is logged on the first failure alone.
  auto bad = cache.getFromMemory("junk", {1, 2, 3, 4});
  cache.getFromMemory("junk", {1, 2, 3, 4});
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bad, cache.placeholder());
  EXPECT_EQ(countOccurrences(log, "missing image: junk"), 1) << log;
}

TEST_F(ImageCacheTest, SpriteTakesItsSizeFromItsImage) {
  eng::Sprite sprite(cache, "wide.png");
  EXPECT_EQ(sprite.contentSize(), (eng::Size{30, 20}));
  sprite.setPosition(100, 100);
  sprite.setScale(2);
  // The content size stays in unscaled pixels, while the bounding box includes the scale: 30 x 20
  // at scale 2 gives 60 x 40.
  EXPECT_EQ(sprite.boundingBox().size, (eng::Size{60, 40}));
  sprite.setImage("tall.png");
  EXPECT_EQ(sprite.imageName(), "tall.png");
  EXPECT_EQ(sprite.contentSize(), (eng::Size{10, 40}));
  std::vector<std::shared_ptr<const eng::Image>> held;
  // One entry shows that the sprite let go of wide.png when its image was set to tall.png. Holding
  // on to both would keep the old picture from being purged.
  sprite.collectImages(held);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0], cache.get("tall.png"));
}

// --- purging when a switch completes ---

struct SwitchCase {
  const char* name;
  float fadeSeconds;  // 0: at once
  int frames;         // until the switch has completed
};

class PurgeOnSwitchTest : public testing::TestWithParam<SwitchCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"old.png", "shared.png", "new.png", "button.png"}) {
      ASSERT_TRUE(test_images::writeSolidPng(assets.path() + "/" + name, 8, 8, {10, 20, 30}));
    }
  }
  test_images::TempDir assets;
  // The app takes the directory's path when it is built, so it must be declared after it. The
  // pictures are written later, in SetUp, before anything asks for them.
  HeadlessApp app{HeadlessOptions{{64, 64}, assets.path(), "", ""}};
};

TEST_P(PurgeOnSwitchTest, ReleasesTheOldScenesImagesAndKeepsThoseStillInUse) {
  eng::Director& director = app.director();
  ImageCache& cache = director.imageCache();
  auto first = eng::Scene::create();
  first->addChild(eng::Sprite::create(cache, "old.png"));
  first->addChild(eng::Sprite::create(cache, "shared.png"));
  auto* menu = first->addChild(eng::Menu::create());
  // old.png serves here as the item's second image as well as a sprite's, so it has two holders in
  // the first scene and both must go before it can be released.
  menu->addItem(eng::MenuItem::create(cache, "button.png", "old.png", [] {}));
  director.runWithScene(std::move(first));
  app.stepFrame();

  auto second = eng::Scene::create();
  second->addChild(eng::Sprite::create(cache, "shared.png"));
  second->addChild(eng::Sprite::create(cache, "new.png"));
  const SwitchCase sw = GetParam();
  if (sw.fadeSeconds > 0) {
    director.replaceSceneWithFade(std::move(second), sw.fadeSeconds);
  } else {
    director.replaceScene(std::move(second));
  }
  // Runs one frame fewer than the switch needs: none for the switch at once, 59 for the fade. The
  // step after the checks is the one that completes it.
  for (int frame = 1; frame < sw.frames; ++frame) app.stepFrame();
  EXPECT_TRUE(cache.contains("old.png")) << "the leaving scene still shows its images";
  EXPECT_TRUE(cache.contains("button.png"));

  app.stepFrame();
  EXPECT_FALSE(cache.contains("old.png"));
  EXPECT_FALSE(cache.contains("button.png"));
  EXPECT_TRUE(cache.contains("shared.png"));
  EXPECT_TRUE(cache.contains("new.png"));
  // Of the four pictures decoded, the new scene uses two. A count of exactly 2 also rules out
  // leftovers under names not checked above.
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.decodeCount(), 4) << "the shared image was decoded once for both scenes";
}

// The frame counts belong to the app's step: a one-second fade is expected to complete on its 60th
// frame, so changing either number means changing the other.
INSTANTIATE_TEST_SUITE_P(Switches, PurgeOnSwitchTest,
                         testing::Values(SwitchCase{"AtOnce", 0, 1}, SwitchCase{"Fade", 1.0f, 60}),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

}  // namespace
