/*
 * Draws through SdlRenderer into a memory surface and reads single output pixels back. World
 * rectangles start at the bottom left with y going up, while output rows count from the top, so
 * expected positions have to be turned over. The fixture's open builds the surface, the SDL
 * renderer and the SdlRenderer in that order, and TearDown undoes them in reverse because each
 * rests on the one before. The last tests count texture uploads and destroy images and renderers
 * in different orders to check who still holds a texture.
 */
#include "engine/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using eng::BlendMode;
using eng::Image;
using eng::Rect;
using eng::sdl::SdlRenderer;

Image solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return Image(w, h, std::move(px));
}

struct Rgb {
  int r, g, b;
};

// A software renderer on an output surface of its own size, which need not be the world's.
class SoftwareOutput : public ::testing::Test {
 protected:
  // Call it once per test: it overwrites the raw pointers that TearDown frees.
  void open(int outW, int outH, eng::Size world) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(sdl_, nullptr);
    renderer_ = std::make_unique<SdlRenderer>(sdl_, world);
  }
  void TearDown() override {
    renderer_.reset();
    // Either pointer is still null when open stopped at a failed assertion or was never called.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // Output pixel (rows top to bottom).
  Rgb at(int x, int y) {
    // SDL may batch draw commands, so the surface is only current after a flush. The pitch is in
    // bytes and may be more than the width needs, hence the row step of pitch / 4 for these 32-bit
    // pixels.
    SDL_RenderFlush(sdl_);
    Uint32 v = static_cast<Uint32*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(v, surface_->format, &r, &g, &b);
    return {r, g, b};
  }
  void expectAt(int x, int y, Rgb want, int tolerance = 0) {
    SCOPED_TRACE("output (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    const Rgb got = at(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(SoftwareOutput, WiderOutputLetterboxesTheWorldInTheMiddle) {
  open(200, 100, {100, 100});
  renderer_->beginFrame();
  renderer_->fillRect(Rect{{0, 0}, {100, 100}}, {255, 255, 255, 255});
  renderer_->fillRect(Rect{{0, 0}, {10, 10}}, {255, 0, 0, 255});  // world bottom left
  renderer_->endFrame();
  // The world keeps scale 1 and sits between two 50 pixel bars, so world (x, y) lands at output
  // (50 + x, 100 - y). The red corner around world (5, 5) is thus looked for at (55, 95).
  expectAt(20, 50, {0, 0, 0});
  expectAt(180, 50, {0, 0, 0});
  expectAt(100, 50, {255, 255, 255});
  expectAt(55, 95, {255, 0, 0});
  expectAt(55, 5, {255, 255, 255});
}

TEST_F(SoftwareOutput, BeginFrameClearsToBlack) {
  open(50, 50, {50, 50});
  // Something other than black has to be there first, or a beginFrame that clears nothing would
  // pass too.
  renderer_->fillRect(Rect{{0, 0}, {50, 50}}, {9, 9, 9, 255});
  renderer_->beginFrame();
  expectAt(25, 25, {0, 0, 0});
}

struct BlendCase {
  const char* name;
  BlendMode blend;
  std::uint8_t alpha;
  // How often the image is laid over itself; with more than one draw, replacing and adding give
  // different results.
  int draws;
  Rgb want;
};

class Blending : public SoftwareOutput, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blending, DrawsOverBlackAsTheModeSays) {
  open(40, 40, {40, 40});
  const Image image = solidImage(8, 8, 100, 60, 20);
  renderer_->beginFrame();
  for (int i = 0; i < GetParam().draws; ++i) {
    renderer_->drawImage(image, Rect{{10, 10}, {20, 20}}, {255, 255, 255, GetParam().alpha},
                         GetParam().blend);
  }
  expectAt(20, 20, GetParam().want, 2);
  expectAt(5, 5, {0, 0, 0});
}

// The image colour is 100, 60, 20. Alpha 128 brings in about half of it, so one normal draw gives
// 50 and two additive ones give 100 in red. Three full additive draws reach 300 in red, which is
// held at 255, while green and blue go on to 180 and 60.
INSTANTIATE_TEST_SUITE_P(
    Modes, Blending,
    ::testing::Values(BlendCase{"NormalOpaque", BlendMode::Normal, 255, 2, {100, 60, 20}},
                      BlendCase{"NormalHalf", BlendMode::Normal, 128, 1, {50, 30, 10}},
                      BlendCase{"AdditiveTwice", BlendMode::Additive, 255, 2, {200, 120, 40}},
                      BlendCase{"AdditiveSaturates", BlendMode::Additive, 255, 3, {255, 180, 60}},
                      BlendCase{"AdditiveHalf", BlendMode::Additive, 128, 2, {100, 60, 20}},
                      BlendCase{"Invisible", BlendMode::Normal, 0, 3, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftwareOutput, TintMultipliesTheColourAndFillsBlend) {
  open(40, 40, {40, 40});
  const Image white = solidImage(4, 4, 255, 255, 255);
  renderer_->beginFrame();
  renderer_->drawImage(white, Rect{{0, 0}, {20, 40}}, {255, 128, 0, 255}, BlendMode::Normal);
  renderer_->fillRect(Rect{{20, 0}, {20, 40}}, {255, 255, 255, 255});
  // Alpha 64 leaves 1 - 64/255 of the white below, about 191.
  renderer_->fillRect(Rect{{20, 0}, {20, 40}}, {0, 0, 0, 64});  // a quarter-dark veil, as a fade would
  expectAt(10, 20, {255, 128, 0}, 1);
  expectAt(30, 20, {191, 191, 191}, 2);
}

TEST_F(SoftwareOutput, RotationTurnsAroundTheCentreClockwise) {
  open(60, 60, {60, 60});
  // Top row red, the rest blue: after a quarter turn clockwise the red edge is on the right.
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool top = y < 2;
      px.push_back(top ? 255 : 0);
      px.push_back(0);
      px.push_back(top ? 0 : 255);
      px.push_back(255);
    }
  const Image image(20, 10, std::move(px));
  renderer_->beginFrame();
  renderer_->drawImage(image, Rect{{20, 25}, {20, 10}}, {255, 255, 255, 255}, BlendMode::Normal, 90);
  // The turned image covers x 25 to 35 and y 20 to 40, with the 2 pixel red strip at x 33 to 35.
  // Rows 22 and 38 lie outside the unturned rectangle and column 22 lies inside it, so an image
  // left unrotated fails these checks.
  expectAt(30, 22, {0, 0, 255});  // now 10 wide and 20 tall around (30, 30)
  expectAt(30, 38, {0, 0, 255});
  expectAt(22, 30, {0, 0, 0});
  expectAt(34, 30, {255, 0, 0});
  expectAt(26, 30, {0, 0, 255});
}

TEST_F(SoftwareOutput, EachImageIsUploadedOnceAndTexturesDieWithTheirImage) {
  open(20, 20, {20, 20});
  auto a = std::make_unique<Image>(solidImage(2, 2, 255, 0, 0));
  const Image b = solidImage(2, 2, 0, 255, 0);
  for (int frame = 0; frame < 3; ++frame) {
    renderer_->beginFrame();
    renderer_->drawImage(*a, Rect{{0, 0}, {10, 10}}, {}, BlendMode::Normal);
    renderer_->drawImage(b, Rect{{10, 0}, {10, 10}}, {}, BlendMode::Normal);
    renderer_->endFrame();
  }
  // Six draws of two images: each is uploaded at its first draw and reused in the later frames.
  EXPECT_EQ(renderer_->textureUploads(), 2);
  EXPECT_EQ(a->textureSlot().owner, renderer_.get());
  a.reset();  // its texture goes with it, the renderer carries on
  renderer_->beginFrame();
  renderer_->drawImage(b, Rect{{10, 0}, {10, 10}}, {}, BlendMode::Normal);
  expectAt(15, 15, {0, 255, 0});

  // A new renderer does not trust the old one's texture, even at the same address.
  renderer_.reset();
  renderer_ = std::make_unique<SdlRenderer>(sdl_, eng::Size{20, 20});
  renderer_->beginFrame();
  renderer_->drawImage(b, Rect{{0, 0}, {20, 20}}, {}, BlendMode::Normal);
  // The count starts afresh with the new renderer, so 1 means b was uploaded again and 0 would
  // mean the old texture was reused.
  EXPECT_EQ(renderer_->textureUploads(), 1);
  expectAt(5, 5, {0, 255, 0});
}

TEST_F(SoftwareOutput, ImageOutlivingItsRendererIsRedrawnByTheNextOne) {
  open(20, 20, {20, 20});
  auto image = std::make_unique<Image>(solidImage(2, 2, 255, 0, 0));
  renderer_->beginFrame();
  renderer_->drawImage(*image, Rect{{0, 0}, {10, 10}}, {}, BlendMode::Normal);
  // SDL_DestroyRenderer frees the texture; neither the image nor a later renderer may touch it again
  // (the sanitizer pass catches a double free or a use after free here).
  renderer_.reset();
  SDL_DestroyRenderer(sdl_);
  // The software renderer only borrows the surface, so the surface outlives the destroyed one and
  // can carry its successor.
  sdl_ = SDL_CreateSoftwareRenderer(surface_);
  ASSERT_NE(sdl_, nullptr);
  renderer_ = std::make_unique<SdlRenderer>(sdl_, eng::Size{20, 20});
  renderer_->beginFrame();
  renderer_->drawImage(*image, Rect{{0, 0}, {20, 20}}, {}, BlendMode::Normal);
  EXPECT_EQ(renderer_->textureUploads(), 1);
  expectAt(10, 10, {255, 0, 0});
  // By now the image belongs to the second renderer, so only that texture may be released here.
  image.reset();
  renderer_->beginFrame();
  expectAt(10, 10, {0, 0, 0});
}

}  // namespace
