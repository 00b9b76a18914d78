// How images are read: sizes from headers with pixels only when drawn, decoding ahead on worker
// threads, refusing pictures beyond the bound, and which images a switch keeps.

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <string>
#include <vector>

#include "engine/headless/headless_app.h"
#include "engine/image_cache.h"
#include "engine/image_header.h"
#include "engine/sdl/sdl_services.h"
#include "engine/sprite.h"
#include "support/count_occurrences.h"
#include "test_images.h"

namespace {

using eng::ImageCache;
using eng::headless::HeadlessApp;
using eng::headless::HeadlessOptions;

using test_support::countOccurrences;

// Writes the highest byte first, as PNG stores its integers: 40000 is 0x9C40 and comes out as 00
// 00 9C 40.
void putBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined string. The type must have four characters. Empty data still makes a chunk of 12 bytes:
// length, type and checksum.
void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = std::string(type, 4) + data;
  out += typed;
  putBigEndian(out, static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(typed.data()),
                                                     static_cast<uInt>(typed.size()))));
}

// A well-formed PNG of a few dozen bytes whose header claims width x height RGBA pixels; its one
// image-data chunk is an empty deflate stream, so a decoder that trusts the header allocates first
// and fails late.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  // The whole file comes to 65 bytes whatever size it claims: 8 for the signature, 25 for the
  // header chunk, 20 for the data chunk and 12 for the end chunk.
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  putBigEndian(ihdr, width);
  putBigEndian(ihdr, height);
  // The explicit length is needed because the literal holds zero bytes; without it the string
  // would stop at the first one. The data chunk below needs its length for the same reason.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  putChunk(png, "IHDR", ihdr);
  putChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  putChunk(png, "IEND", "");
  return png;
}

// A picture whose every pixel differs, so two decodes that disagree anywhere are caught.
bool writePatternPng(const std::string& path, int w, int h, int seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    // Rows are found by pitch, not by w * 4, because a surface may pad its rows.
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      // The casts wrap at 256, so large pictures need no clamping: x = 40 with seed 1 gives 281,
      // stored as 25. Alpha loses at most 127 and stays within 128..255, so no pixel is fully
      // transparent.
      row[x * 4 + 0] = static_cast<Uint8>(x * 7 + seed);
      row[x * 4 + 1] = static_cast<Uint8>(y * 13 + seed * 3);
      row[x * 4 + 2] = static_cast<Uint8>((x ^ y) + seed);
      row[x * 4 + 3] = static_cast<Uint8>(255 - ((x + y + seed) & 127));
    }
  }
  // IMG_SavePNG returns 0 on success. The result is kept so that the surface is freed whether or
  // not the save worked.
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Unlike a fixture with a ready cache, this leaves each test to build its own or to use an app's,
// because the tests differ in who holds the images and in whether decoding ahead is on.
class ImageReading : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return assets.path() + "/" + name; }
  test_images::TempDir assets;
  std::unique_ptr<eng::ImageDecoder> decoder = eng::sdl::makeImageDecoder();
};

TEST_F(ImageReading, APictureBeyondTheBoundIsRefusedFromItsHeaderOnceAndForAll) {
  // At four bytes a pixel this claims 6.4 billion bytes, so a refusal that came after allocating
  // would be costly. The picture has to be turned down on its header.
  const std::string bytes = pngClaiming(40000, 40000);
  ASSERT_LT(bytes.size(), 100u);
  ASSERT_TRUE(test_images::writeBytes(path("huge.png"), bytes));
  ImageCache cache(*decoder, assets.path());

  testing::internal::CaptureStderr();
  // Asked for by three screens in turn, with a switch between each.
  for (int screen = 0; screen < 3; ++screen) {
    // The sprite is still alive during the purge and dies at the end of each turn, so the next
    // turn asks for the name afresh.
    eng::Sprite sprite(cache, "huge.png");
    EXPECT_EQ(sprite.contentSize(), (eng::Size{64, 64})) << "the placeholder's size, for hit tests";
    cache.purgeUnused();
  }
  auto image = cache.get("huge.png");
  const std::vector<std::uint8_t> memoryBytes(bytes.begin(), bytes.end());
  auto fromMemory = cache.getFromMemory("embedded-huge", memoryBytes);
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(image, cache.placeholder());
  EXPECT_EQ(fromMemory, cache.placeholder());
  EXPECT_EQ(countOccurrences(log, "missing image: huge.png"), 1) << log;
  // The size is logged twice because the file and the embedded bytes are separate keys, each
  // reporting its own refusal once.
  EXPECT_EQ(countOccurrences(log, "40000 x 40000"), 2) << log;
  EXPECT_EQ(cache.decodeCount(), 2) << "the file was read once, the embedded bytes once";
  // The two counters differ: decodeCount goes up for each source read, even a refused one, while
  // pixelDecodeCount counts attempts to unpack pixels.
  EXPECT_EQ(cache.pixelDecodeCount(), 0) << "no decode was even tried";
}

TEST_F(ImageReading, TheBoundAdmitsLargePicturesUpToItsLimits) {
  struct Case {
    std::uint32_t w, h;
    bool admitted;
  };
  // Two limits are at work. A side may not exceed 8192, which 8193 x 1 breaks despite its few
  // pixels. The area may not exceed 16,777,216: 8192 x 2048 and 4096 x 4096 both meet it exactly,
  // and 4096 x 4097 is 4096 pixels over. A zero side is refused too.
  for (const Case c : {Case{8192, 2048, true}, Case{8193, 1, false}, Case{1, 8193, false},
                       Case{4096, 4096, true}, Case{4096, 4097, false}, Case{0, 10, false}}) {
    const std::string bytes = pngClaiming(c.w, c.h);
    const eng::ImageHeader header =
        eng::readImageHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Reading the header and judging the size are separate steps: the claimed size is reported in
    // full even when the bound then rejects it.
    ASSERT_EQ(header.kind, eng::ImageHeader::Kind::Png);
    EXPECT_EQ(header.width, c.w);
    EXPECT_EQ(header.height, c.h);
    EXPECT_EQ(eng::isWithinImageBound(header.width, header.height), c.admitted) << c.w << " x " << c.h;
  }
}

TEST_F(ImageReading, ABrokenFileThatExistsIsNotReadAgainAfterASwitch) {
  ASSERT_TRUE(test_images::writeBytes(path("garbage.png"), "not a picture"));
  ImageCache cache(*decoder, assets.path());
  testing::internal::CaptureStderr();
  // Nothing holds the result, so each turn purges with the name unused. The count stays at 1
  // because the failure is remembered apart from the held images.
  for (int screen = 0; screen < 4; ++screen) {
    cache.get("garbage.png");
    cache.purgeUnused();
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(cache.decodeCount(), 1);
}

TEST_F(ImageReading, SizesComeFromHeadersAndPixelsOnlyWhenDrawn) {
  ASSERT_TRUE(writePatternPng(path("a.png"), 40, 30, 1));
  ASSERT_TRUE(writePatternPng(path("b.png"), 20, 50, 2));
  HeadlessApp app(HeadlessOptions{{64, 64}, assets.path(), "", ""});
  ImageCache& cache = app.director().imageCache();
  auto scene = eng::Scene::create();
  auto* a = scene->addChild(eng::Sprite::create(cache, "a.png"));
  auto* b = scene->addChild(eng::Sprite::create(cache, "b.png"));
  a->setPosition(20, 20);
  b->setPosition(40, 40);
  app.director().runWithScene(std::move(scene));
  // Time passes without a call to renderPixels, so the sizes checked next can come from the
  // headers alone.
  app.advance(1.0);
  EXPECT_EQ(a->contentSize(), (eng::Size{40, 30}));
  EXPECT_EQ(b->contentSize(), (eng::Size{20, 50}));
  EXPECT_EQ(cache.pixelDecodeCount(), 0) << "a minute of play without drawing decodes nothing";

  // The first drawing unpacks both pictures. The second must find them still in the cache and give
  // the same output byte for byte.
  const std::vector<std::uint8_t> first = app.renderPixels();
  EXPECT_EQ(cache.pixelDecodeCount(), 2);
  const std::vector<std::uint8_t> second = app.renderPixels();
  EXPECT_EQ(cache.pixelDecodeCount(), 2) << "never twice while cached";
  EXPECT_EQ(first, second);
}

TEST_F(ImageReading, AnImageDecodedAheadHasTheSamePixels) {
  constexpr int kImages = 24;
  for (int i = 0; i < kImages; ++i) {
    // Sizes differ from image to image, from 33 x 17 for the first to 56 x 63 for the last, so a
    // result handed to the wrong image shows up in the size as well as in the pixels.
    ASSERT_TRUE(writePatternPng(path("p" + std::to_string(i) + ".png"), 33 + i, 17 + 2 * i, i));
  }
  ImageCache ahead(*decoder, assets.path());
  // Decoding ahead is switched on before the first request, so all 24 images are asked for with it
  // running.
  ahead.decodeAhead(3);
  std::vector<std::shared_ptr<const eng::Image>> images;
  for (int i = 0; i < kImages; ++i) images.push_back(ahead.get("p" + std::to_string(i) + ".png"));
  // Read straight away, so some are taken from the workers half-way, some decoded here first.
  for (int i = kImages - 1; i >= 0; --i) {
    SCOPED_TRACE("image " + std::to_string(i));
    std::string error;
    // This decode goes straight to the decoder, past the cache, so it is an independent reference
    // and does not add to the count checked at the end.
    const auto direct = decoder->decodeFile(path("p" + std::to_string(i) + ".png"), &error);
    ASSERT_TRUE(direct) << error;
    EXPECT_EQ(images[i]->width(), direct->width());
    EXPECT_EQ(images[i]->height(), direct->height());
    // A plain comparison in EXPECT_TRUE keeps a failure from printing two whole pixel buffers.
    EXPECT_TRUE(images[i]->rgba() == direct->rgba());
    EXPECT_TRUE(images[i]->hasPixels());
  }
  // If a worker and the reader both unpacked the same image, the total would exceed 24, so this
  // also checks that they agree on who does the work.
  EXPECT_EQ(ahead.pixelDecodeCount(), kImages) << "each decoded once, by a worker or by the reader";
}

// --- what a switch keeps ---

class SwitchKeeping : public ImageReading {
 protected:
  void SetUp() override {
    for (const char* name : {"panel.png", "a.png", "b.png", "c.png"})
      ASSERT_TRUE(test_images::writeSolidPng(path(name), 16, 16, {10, 20, 30}));
  }
  // Makes a full visit to a screen: the frame step completes the switch, which releases what the
  // last screen leaves unused, and only then are the new pictures drawn.
  void show(std::initializer_list<const char*> names) {
    auto scene = eng::Scene::create();
    for (const char* name : names) scene->addChild(eng::Sprite::create(app.director().imageCache(), name));
    app.director().replaceScene(std::move(scene));
    app.stepFrame();
    app.renderPixels();  // drawn, so the pixels count against the budget
  }
  // Declared in the derived class, so the base's directory already exists when its path is passed
  // in.
  HeadlessApp app{HeadlessOptions{{64, 64}, assets.path(), "", ""}};
};

TEST_F(SwitchKeeping, ImagesOfEveryScreenStayAndTheRestAreReleased) {
  ImageCache& cache = app.director().imageCache();
  // a.png and b.png are each asked for by one screen and panel.png by two. When c.png's screen
  // replaces them, no scene uses any of the three, so what stays is decided by that history.
  show({"panel.png", "a.png"});
  show({"panel.png", "b.png"});
  show({"c.png"});
  EXPECT_FALSE(cache.contains("a.png"));
  EXPECT_FALSE(cache.contains("b.png"));
  EXPECT_TRUE(cache.contains("panel.png")) << "asked for by two screens: kept for the next";
  // panel.png was kept and costs nothing here, while a.png was released and must be read anew,
  // which makes exactly one more read.
  const int reads = cache.decodeCount();
  show({"panel.png", "a.png"});
  EXPECT_EQ(cache.decodeCount(), reads + 1) << "only a.png was read again";
  // a.png has now been asked for by two screens, although it was released in between, so the
  // record of use has to outlast the image itself.
  show({"c.png"});
  EXPECT_TRUE(cache.contains("panel.png"));
  EXPECT_TRUE(cache.contains("a.png")) << "a screen come back to (a level select) is kept as well";
}

TEST_F(SwitchKeeping, KeptImagesStayWithinTheBudget) {
  // Three pictures of half the budget each, every one shown by two screens: only two are kept.
  static_assert(ImageCache::kKeptBytes % (1024 * 4 * 2) == 0);
  // At 1024 pixels a row and four bytes a pixel, this many rows fill exactly half the budget. The
  // assertion above keeps the division free of a remainder; with one, two pictures would no longer
  // add up to the limit.
  const int rows = static_cast<int>(ImageCache::kKeptBytes / (1024 * 4 * 2));
  for (const char* name : {"big1.png", "big2.png", "big3.png"})
    ASSERT_TRUE(test_images::writeSolidPng(path(name), 1024, rows, {1, 2, 3}));
  ImageCache& cache = app.director().imageCache();
  show({"big1.png"});
  show({"big1.png", "big2.png"});
  show({"big2.png", "big3.png"});
  show({"big3.png"});
  // With c.png on screen none of the big pictures is in use, and together they need one and a half
  // budgets. big1.png was last shown on the second screen, big2.png on the third and big3.png on
  // the fourth, so dropping big1.png is enough.
  show({"c.png"});
  EXPECT_FALSE(cache.contains("big1.png")) << "the least recently used goes first";
  EXPECT_TRUE(cache.contains("big2.png"));
  EXPECT_TRUE(cache.contains("big3.png"));
}

}  // namespace
