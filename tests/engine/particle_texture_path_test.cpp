// A particle description names its texture by file; the name must stay inside the art pack.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/image_cache.h"
#include "engine/particles/particle_description_cache.h"
#include "engine/particles/particle_system.h"
#include "engine/sdl/sdl_services.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Writes a real 4 by 4 picture, so an allowed name can be decoded and not just found. The
// assertion leaves this helper alone; the calling test goes on.
void savePng(const fs::path& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 10, 10, 255));
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

// Builds the smallest description these tests need around one texture name. The name goes in
// unescaped, so it must not contain XML markup characters.
std::string plistNaming(const std::string& texture) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
         "  <key>maxParticles</key><integer>5</integer>\n"
         "  <key>emissionRate</key><real>4</real>\n"
         "  <key>particleLifespan</key><real>1</real>\n"
         "  <key>textureFileName</key><string>" +
         texture + "</string>\n</dict>\n</plist>\n";
}

struct TextureName {
  const char* name;
  std::string texture;  // "OUTSIDE" stands for the absolute path of a real picture outside the pack
  bool allowed;
};
// Lets googletest print a case by its name in failure messages instead of dumping the bytes of the
// struct.
void PrintTo(const TextureName& c, std::ostream* os) {
  *os << c.name;
}

class ParticleTexturePathTest : public ::testing::TestWithParam<TextureName> {
 protected:
  void SetUp() override {
    // With an empty path root_ would be relative, and the files below would land in the working
    // directory.
    ASSERT_FALSE(pack_.path().empty());
    ASSERT_FALSE(elsewhere_.path().empty());
    savePng(root_ / "spark.png");
    fs::create_directory(root_ / "sub");
    // A real picture outside the pack, reachable through a symlinked file and a symlinked directory.
    savePng(fs::path(elsewhere_.path()) / "secret.png");
    fs::create_symlink(fs::path(elsewhere_.path()) / "secret.png", root_ / "link.png");
    fs::create_directory_symlink(elsewhere_.path(), root_ / "outdir");
    // A symlink that stays inside the pack is fine.
    fs::create_symlink(root_ / "spark.png", root_ / "sub" / "alias.png");
  }

  // Both directories come before root_, whose initialiser reads pack_, so this order matters.
  test_support::TempDir pack_, elsewhere_;
  fs::path root_{pack_.path()};
  std::unique_ptr<eng::ImageDecoder> decoder_ = eng::sdl::makeImageDecoder();
};

// Creates the effect twice from one description. An allowed name must give a real picture without
// any log output; a refused one must give two empty effects, a single report and no cached image.
TEST_P(ParticleTexturePathTest, OnlyNamesInsideThePackAreOpened) {
  const TextureName& c = GetParam();
  // The temporary directory's path is unknown when the table is built, so the marker is replaced
  // here.
  const std::string texture = c.texture == "OUTSIDE" ? elsewhere_.path() + "/secret.png" : c.texture;
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(root_ / "effect.plist") << plistNaming(texture);
  eng::ImageCache images(*decoder_, root_.string());
  eng::ParticleDescriptionCache descriptions(images);

  testing::internal::CaptureStderr();
  auto first = eng::ParticleSystem::create(descriptions, "effect.plist");
  auto second = eng::ParticleSystem::create(descriptions, "effect.plist");
  const std::string log = testing::internal::GetCapturedStderr();

  std::vector<std::shared_ptr<const eng::Image>> used;
  first->collectImages(used);
  if (c.allowed) {
    EXPECT_EQ(log, "");
    ASSERT_EQ(used.size(), 1u);
    // A failed load could also yield one image, the placeholder, so the count alone proves
    // nothing.
    EXPECT_NE(used[0], images.placeholder()) << "the picture was found";
    return;
  }
  const std::string line =
      "bad particle description: effect.plist: textureFileName " + texture + " is outside the art pack\n";
  EXPECT_EQ(log, line) << "one line, however often the effect is asked for";
  EXPECT_TRUE(first->isEmpty());
  EXPECT_TRUE(second->isEmpty());
  EXPECT_TRUE(used.empty());
  EXPECT_FALSE(images.contains(texture)) << "the outside file was opened";
}

// "sub/../spark.png" comes back to the pack and is allowed, while "sub/../../secret.png" goes one
// level above it. The last two names contain no dots that climb, so the links have to be followed
// before judging where a name leads.
INSTANTIATE_TEST_SUITE_P(
    Names, ParticleTexturePathTest,
    ::testing::Values(TextureName{"Plain", "spark.png", true}, TextureName{"DotSlash", "./spark.png", true},
                      TextureName{"DownAndBack", "sub/../spark.png", true},
                      TextureName{"SymlinkInside", "sub/alias.png", true},
                      TextureName{"ClimbsOut", "../../../../etc/hostname", false},
                      TextureName{"ClimbsOutFromASubdirectory", "sub/../../secret.png", false},
                      TextureName{"Absolute", "OUTSIDE", false},
                      TextureName{"SymlinkedFileOut", "link.png", false},
                      TextureName{"SymlinkedDirectoryOut", "outdir/secret.png", false}),
    [](const ::testing::TestParamInfo<TextureName>& info) { return info.param.name; });

}  // namespace
