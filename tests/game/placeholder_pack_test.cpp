// The generated default art pack: every file of the manifest is there and loads through the same
// libraries the game uses, at the size the layout was designed for.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "content/asset_manifest.h"
#include "engine/particles/particle_description.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPack = FIVECASES_TEST_ASSETS;

// Lets a Surface free itself when a failed ASSERT leaves the test early.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pictures decode to whatever pixel format their file has. Converting to RGBA32 fixes the bytes as
// red, green, blue, alpha on every machine, which pixelAt relies on. Null when the file can't be
// decoded, so callers assert on the result first.
Surface loadRgba(const fs::path& path) {
  Surface loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  // Rows are stepped by pitch and not by width times 4, since a surface may pad its rows. Nothing
  // checks the range: x and y must lie inside the picture.
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A file that can't be opened gives an empty string, not an error.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PlaceholderPack, HasEveryManifestFile) {
  ASSERT_TRUE(fs::is_directory(kPack)) << kPack;
  // Comparing with an empty list makes a failure print the names that are missing.
  EXPECT_EQ(missingAssets(kPack.string()), std::vector<std::string>{});
}

TEST(PlaceholderPack, PicturesDecodeAtTheirManifestSize) {
  int checked = 0;
  for (const AssetEntry& entry : assetManifest()) {
    if (entry.type != "image") continue;
    SCOPED_TRACE(entry.name);
    Surface picture(IMG_Load((kPack / entry.name).c_str()));
    ASSERT_TRUE(picture) << IMG_GetError();
    EXPECT_EQ(picture->w, entry.width);
    EXPECT_EQ(picture->h, entry.height);
    ++checked;
  }
  // Without this the test would pass on a manifest that had no images to check.
  EXPECT_GT(checked, 600);
}

bool cardStyle() {
  return std::string(FIVECASES_ART_STYLE) == "cards";
}

// Cards of one kind share a colour and different kinds differ, with a darker border round each.
TEST(PlaceholderPack, EachCategoryHasItsOwnColourAndCardsHaveADarkerBorder) {
  if (!cardStyle()) GTEST_SKIP() << "the pack was built in the scenes style";
  std::map<std::string, std::uint32_t> colourOfCategory;
  for (const AssetEntry& entry : assetManifest()) {
    // The particle texture is no card, and a picture under 12 pixels either way has too little
    // room for border and fill to be told apart at fixed points.
    if (entry.type != "image" || entry.name == "particle_texture.png" || entry.width < 12 ||
        entry.height < 12) {
      continue;
    }
    SCOPED_TRACE(entry.name);
    Surface card = loadRgba(kPack / entry.name);
    ASSERT_TRUE(card);
    // The left edge halfway down, which lies on the border whatever the size of the card.
    const SDL_Color border = pixelAt(card.get(), 0, entry.height / 2);
    const SDL_Color fill = pixelAt(card.get(), 3, 3);  // inside the border, outside the label's margin
    EXPECT_LT(border.r + border.g + border.b, fill.r + fill.g + fill.b);
    EXPECT_EQ(fill.a, 255);
    // Packs the colour into one number that can be compared and used as a map key: 255, 128, 0
    // becomes 0xFF8000. Alpha is left out, as it was just checked to be 255.
    const std::uint32_t rgb = (fill.r << 16) | (fill.g << 8) | fill.b;
    // emplace keeps an entry that is already there, so the first card of a category sets the
    // colour and each later one is held against it.
    auto [it, first] = colourOfCategory.emplace(entry.category, rgb);
    if (!first) {
      EXPECT_EQ(it->second, rgb) << "category " << entry.category;
    }
  }
  // The same map turned round. Two categories with one colour meet on the same key, the second
  // emplace fails, and the entry found names the other category.
  std::map<std::uint32_t, std::string> categoryOfColour;
  for (const auto& [category, rgb] : colourOfCategory) {
    auto [it, first] = categoryOfColour.emplace(rgb, category);
    EXPECT_TRUE(first) << category << " and " << it->second << " share a colour";
  }
}

TEST(PlaceholderPack, LargeCardsCarryALabel) {
  if (!cardStyle()) GTEST_SKIP() << "the pack was built in the scenes style";
  // The label is dark text in the middle of the card: some pixel there must differ from the fill.
  for (const char* name : {"mainscreen_bg.png", "pannle.png", "L1_object_01.png", "inventory popup_03.png"}) {
    SCOPED_TRACE(name);
    Surface card = loadRgba(kPack / name);
    ASSERT_TRUE(card);
    const SDL_Color fill = pixelAt(card.get(), 3, 3);
    int inked = 0;
    // Stops 4 pixels short of both edges so that the dark border is not counted as label.
    for (int x = 4; x < card->w - 4; ++x) {
      const SDL_Color c = pixelAt(card.get(), x, card->h / 2);
      // Ink must be darker than the fill by more than 90 over the three channels together, so a
      // slight change of shade does not count. With a fill of 200, 200, 200 the sum has to be
      // below 510.
      if (c.r + c.g + c.b + 90 < fill.r + fill.g + fill.b) ++inked;
    }
    EXPECT_GT(inked, 3);
  }
}

TEST(PlaceholderPack, ParticleTextureIsASoftWhiteSparkle) {
  Surface dot = loadRgba(kPack / "particle_texture.png");
  ASSERT_TRUE(dot);
  const SDL_Color centre = pixelAt(dot.get(), dot->w / 2, dot->h / 2);
  const SDL_Color corner = pixelAt(dot.get(), 0, 0);
  // Between two of the sparkle's rays: only the glow, fainter than the centre.
  const SDL_Color between = pixelAt(dot.get(), dot->w / 2 + dot->w / 5, dot->h / 2 + dot->h / 5);
  EXPECT_EQ(centre.r, 255);
  EXPECT_GT(centre.a, 200);
  // Alpha has to fall from centre to glow to nothing. A corner that was not clear would show each
  // particle as a square.
  EXPECT_EQ(corner.a, 0);
  EXPECT_GT(between.a, corner.a);
  EXPECT_LT(between.a, centre.a);
}

TEST(PlaceholderParticles, DescriptionsParseAndNameAPackedTexture) {
  for (const char* name : {"right.plist", "Hint_Partical.plist"}) {
    SCOPED_TRACE(name);
    std::string error;
    const auto description = eng::parseParticleDescription(readText(kPack / name), &error);
    ASSERT_TRUE(description.has_value()) << error;
    // Accepts 0.7 to 1.3 seconds.
    EXPECT_NEAR(description->duration, 1.0f, 0.3f);
    // With any of these three at zero the effect would parse and yet show nothing.
    EXPECT_GT(description->maxParticles, 0);
    EXPECT_GT(description->emissionRate, 0);
    EXPECT_GT(description->life, 0);
    // The description gives only a file name, which is looked up in the pack beside it.
    EXPECT_TRUE(fs::is_regular_file(kPack / description->textureFileName)) << description->textureFileName;
  }
  std::string error;
  const auto sparkle = eng::parseParticleDescription(readText(kPack / "right.plist"), &error);
  const auto swirl = eng::parseParticleDescription(readText(kPack / "Hint_Partical.plist"), &error);
  // Both must have parsed before they are dereferenced below.
  ASSERT_TRUE(sparkle && swirl);
  // The two effects move their particles differently, and a radial emitter works from radii, so
  // only the swirl needs a maxRadius above zero.
  EXPECT_EQ(sparkle->emitterType, eng::ParticleDescription::Emitter::Gravity);
  EXPECT_EQ(swirl->emitterType, eng::ParticleDescription::Emitter::Radial);
  EXPECT_GT(swirl->maxRadius, 0);
}

}  // namespace
