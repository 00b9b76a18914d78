/*
 * Runs the SDL image decoder, font rasterizer, mixer and URL opener on real files and text. The
 * decoding tests write a small PNG from two pixel formulas into a temporary directory and check
 * the decoded bytes against the same formulas. The font tests look at the size and pixels of the
 * rendered text. Sound and URL requests leave nothing to inspect directly, so those tests capture
 * standard error and judge by the lines logged there.
 */
#include "engine/sdl/sdl_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/pattern_png.h"
#include "engine/test_images.h"
#include "support/count_occurrences.h"

namespace {

using test_images::TempDir;

using test_support::countOccurrences;

// A file that cannot be opened gives an empty vector; the rejection test relies on this for its
// missing file.
std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- image decoding ---

// Every pixel different, with a transparent one whose colour must survive (straight alpha).
eng::Color3B patternColour(int x, int y) {
  return {static_cast<std::uint8_t>(40 * x + 10), static_cast<std::uint8_t>(100 * y + 20),
          static_cast<std::uint8_t>(7 * x + 3 * y)};
}
// The rows are 255, 205, 155 and 255, 205, 0. A decoder that premultiplied would darken every
// pixel whose alpha is below 255 and wipe out the colour at (2, 1).
int patternAlpha(int x, int y) {
  return x == 2 && y == 1 ? 0 : 255 - 50 * x;
}

void expectPattern(const eng::Image& image) {
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 2);
  ASSERT_EQ(image.rgba().size(), 3u * 2u * 4u);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
      // Rows are packed without padding: pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20.
      const std::uint8_t* p = &image.rgba()[(y * 3 + x) * 4];
      const eng::Color3B c = patternColour(x, y);
      EXPECT_EQ(p[0], c.r);
      EXPECT_EQ(p[1], c.g);
      EXPECT_EQ(p[2], c.b);
      EXPECT_EQ(p[3], patternAlpha(x, y));
    }
  }
}

class ImageDecoding : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pattern_png::write(png_, 3, 2, patternColour, patternAlpha)); }
  // Has to stay declared before png_, whose initializer asks it for the path.
  TempDir dir_;
  std::string png_ = dir_.path() + "/pattern.png";
  std::unique_ptr<eng::ImageDecoder> decoder_ = eng::sdl::makeImageDecoder();
};

TEST_F(ImageDecoding, FileGivesStraightRgbaRowsTopToBottom) {
  std::string error;
  auto image = decoder_->decodeFile(png_, &error);
  ASSERT_TRUE(image) << error;
  expectPattern(*image);
}

TEST_F(ImageDecoding, MemoryGivesTheSamePixelsAsTheFile) {
  std::string error;
  auto image = decoder_->decodeMemory(readBytes(png_), &error);
  ASSERT_TRUE(image) << error;
  expectPattern(*image);
}

// The same file decoded twice gives two ids, so an id stands for one image object and not for a
// path or its pixels.
TEST_F(ImageDecoding, EachDecodedImageHasItsOwnIdentity) {
  auto a = decoder_->decodeFile(png_, nullptr);
  auto b = decoder_->decodeFile(png_, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->id(), b->id());
}

TEST_F(ImageDecoding, WhatIsNoPictureIsRejectedWithAReason) {
  const std::vector<std::uint8_t> png = readBytes(png_);
  // The first half keeps a valid PNG signature, so the decoder cannot reject this one by its
  // opening bytes and has to notice that the data runs out.
  const std::string truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/garbage.png", "this is not a picture at all"));
  ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/empty.png", ""));
  ASSERT_TRUE(test_images::writeBytes(dir_.path() + "/truncated.png", truncated));
  for (const char* name : {"missing.png", "garbage.png", "empty.png", "truncated.png"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(decoder_->decodeFile(dir_.path() + "/" + name, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(decoder_->decodeMemory(readBytes(dir_.path() + "/" + name), nullptr));
  }
  std::string error;
  // The bare signature of another picture format, with no picture after it.
  EXPECT_FALSE(decoder_->decodeMemory({'G', 'I', 'F', '8', '9', 'a'}, &error));
  EXPECT_FALSE(error.empty());
}

// --- fonts ---

TEST(FontRasterizing, TextIsDrawnInItsColourOnATransparentGround) {
  auto fonts = eng::sdl::makeFontRasterizer();
  auto image = fonts->renderText("Suspect", "Arial", 32, {200, 30, 90});
  ASSERT_TRUE(image);
  // The size limits are loose because the face that fontconfig finds for Arial can differ between
  // machines.
  EXPECT_GT(image->width(), 80);
  EXPECT_GE(image->height(), 32);
  int opaque = 0, clear = 0;
  for (std::size_t i = 0; i < image->rgba().size(); i += 4) {
    const std::uint8_t* p = &image->rgba()[i];
    // A fully clear pixel shows no colour, so the test does not hold it to the text colour.
    if (p[3] == 0) {
      ++clear;
      continue;
    }
    ++opaque;
    // Straight alpha: the edge of a glyph is the text colour, less opaque, not a darker colour.
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 30);
    EXPECT_EQ(p[2], 90);
  }
  EXPECT_GT(opaque, 100);
  EXPECT_GT(clear, opaque);
}

TEST(FontRasterizing, SizeIsInPixelsAndUnknownFamiliesStillDraw) {
  auto fonts = eng::sdl::makeFontRasterizer();
  auto small = fonts->renderText("Case", "Arial", 20, {255, 255, 255});
  auto large = fonts->renderText("Case", "Arial", 40, {255, 255, 255});
  auto unknown = fonts->renderText("Case", "No Such Family Anywhere", 20, {255, 255, 255});
  EXPECT_NEAR(large->height(), 2 * small->height(), 3);
  EXPECT_NEAR(large->width(), 2 * small->width(), 4);
  EXPECT_GT(unknown->width(), 10);
  // Empty text still gives an image, one pixel wide and as high as a line of the same size, so
  // callers never meet a zero width here.
  auto empty = fonts->renderText("", "Arial", 20, {255, 255, 255});
  EXPECT_EQ(empty->width(), 1);
  EXPECT_EQ(empty->height(), small->height());
}

TEST(FontRasterizing, TwoRasterizersLiveSideBySide) {
  // fontconfig and SDL_ttf are process-wide: one going away must not break the other.
  auto first = eng::sdl::makeFontRasterizer();
  auto width = first->renderText("Clue", "Arial", 24, {255, 255, 255})->width();
  {
    auto second = eng::sdl::makeFontRasterizer();
    EXPECT_EQ(second->renderText("Clue", "Arial", 24, {255, 255, 255})->width(), width);
  }
  EXPECT_EQ(first->renderText("Clue", "Arial", 24, {255, 255, 255})->width(), width);
  // This size was not asked for before, so a result kept from the earlier calls could not hide a
  // library that the second rasterizer had shut down.
  EXPECT_EQ(first->renderText("Clue", "Arial", 48, {255, 255, 255})->height() > 40, true);
}

// --- the mixer ---

// A real 16-bit mono PCM WAV of a short tone.
std::string wavBytes(int sampleRate, double seconds) {
  // For 22050 Hz and 0.05 s this is 1102 samples and 2204 data bytes; the fraction of a sample is
  // dropped.
  const std::uint32_t samples = static_cast<std::uint32_t>(sampleRate * seconds);
  const std::uint32_t dataBytes = samples * 2;
  std::string out;
  // WAV numbers are little-endian; writing them byte by byte keeps that true whatever the host's
  // byte order.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header, then the samples.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate));
  // Bytes per second, then bytes per sample frame, then bits per sample. They have to agree with
  // the mono 16-bit format declared above.
  u32(static_cast<std::uint32_t>(sampleRate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The peak of 8000 is well inside the 16-bit range. Going through int16_t first keeps the
    // two's complement pattern of negative samples.
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / sampleRate))));
  }
  return out;
}

class MixerAudio : public ::testing::Test {
 protected:
  // The dummy driver is a real SDL audio device that needs no sound card; a caller's choice wins.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(MixerAudio, LoadsRealSoundsAndLogsBadOnesOnceWithoutCrashing) {
  TempDir dir;
  ASSERT_TRUE(test_images::writeBytes(dir.path() + "/tap.wav", wavBytes(22050, 0.05)));
  ASSERT_TRUE(test_images::writeBytes(dir.path() + "/garbage.wav", "RIFF but nothing after it"));
  ASSERT_TRUE(test_images::writeBytes(dir.path() + "/empty.mp3", ""));

  // Capturing starts before the backend is made and ends after it is destroyed, so messages from
  // opening and closing the device are included.
  testing::internal::CaptureStderr();
  {
    auto audio = eng::sdl::makeMixerAudio(dir.path());
    audio->playBackgroundMusic("tap.wav", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    // Three rounds request each bad effect three times, yet each may be logged only once.
    for (int i = 0; i < 3; ++i) {
      audio->playEffect("tap.wav");
      audio->playEffect("garbage.wav");
      audio->playEffect("gone.wav");
    }
    audio->playBackgroundMusic("empty.mp3", true);
    audio->playBackgroundMusic("empty.mp3", false);
    audio->stopAllEffects();
    audio->resumeAllEffects();
    audio->playEffect("tap.wav");  // effects still play after a stop
    audio->stopBackgroundMusic();
    audio->resumeBackgroundMusic();
  }
  const std::string log = testing::internal::GetCapturedStderr();
  // Without a device the backend goes silent, and the counts below would say nothing about
  // loading.
  if (log.find("sounds are silent") != std::string::npos) GTEST_SKIP() << "no audio device here: " << log;
  EXPECT_EQ(countOccurrences(log, "missing sound: tap.wav"), 0) << log;
  EXPECT_EQ(countOccurrences(log, "missing sound: garbage.wav"), 1) << log;
  EXPECT_EQ(countOccurrences(log, "missing sound: gone.wav"), 1) << log;
  EXPECT_EQ(countOccurrences(log, "missing sound: empty.mp3"), 1) << log;
}

TEST_F(MixerAudio, TwoBackendsOneAfterTheOtherBothOpenTheDevice) {
  // The window app may be restarted within one process (tests do); closing must undo opening.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // No sound is played, so an empty directory name will do: only opening and closing the device
    // matter.
    testing::internal::CaptureStderr();
    { auto audio = eng::sdl::makeMixerAudio(""); }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("sounds are silent"), std::string::npos) << log;
  }
}

// --- open-URL ---

TEST(UrlOpening, AnythingButAWebAddressIsOnlyLogged) {
  auto opener = eng::sdl::makeUrlOpener();
  for (const char* text : {"ca-app-pub-3940256099942544/6300978111", "$(touch /tmp/x); rm -rf /",
                           "file:///etc/passwd", "javascript:alert(1)", ""}) {
    SCOPED_TRACE(text);
    testing::internal::CaptureStderr();
    opener->openUrl(text);
    const std::string log = testing::internal::GetCapturedStderr();
    // Comparing the whole output, instead of searching in it, also fails if anything besides this
    // one line is logged.
    EXPECT_EQ(log, std::string("advertisement request: ") + text + "\n");
  }
}

}  // namespace
