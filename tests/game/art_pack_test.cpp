// The default art pack as a player meets it: real, different items hidden among look-alikes that never
// give them away, objects fully on screen, thumbnails that show their object, a clue that stays clear
// of the panel's buttons, a puzzle whose pieces make up the solved picture, and the same bytes on
// every run of the generator.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/asset_manifest.h"
#include "content/search_scene_data.h"
#include "puzzle/puzzle_data.h"
#include "search/search_layout.h"
#include "stage_items.h"
#include "support/temp_dir.h"

// Checks the built art pack by decoding its PNG files and comparing their pixels with the tables
// that place them on a 1024 x 768 screen. The picture tests load a file, measure its visible part
// and turn its design position into screen pixels before they judge it. Tests on the
// ArtPackPictures fixture run only for the scenes style, while the item and layout tests need just
// the tables and run for either. The last test starts the generator as a child process, which
// inherits this environment, and compares its files with the built pack byte for byte.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Directory of the pack under test, fixed at compile time; the picture tests and the generator
// comparison read their files from here.
const fs::path kPack = FIVECASES_TEST_ASSETS;

bool sceneStyle() {
  // The std::string makes == compare characters; two bare literals would compare addresses.
  return std::string(FIVECASES_ART_STYLE) == "scenes";
}

struct Rgba {
  int r, g, b, a;
};

// A decoded picture in straight RGBA.
struct Picture {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  // Pixels are stored row by row from the top, so in a picture 10 wide, (3, 2) is index 23.
  // Nothing checks the range: x and y must lie inside w and h.
  const Rgba& at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
  bool empty() const { return px.empty(); }
};

// Returns an empty Picture when the file can't be decoded or converted, so callers assert on
// empty() before they index pixels.
Picture load(const fs::path& path) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return p;
  // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is what lets the loop
  // below read channels by offset whatever format the PNG had.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return p;
  p.w = rgba->w;
  p.h = rgba->h;
  for (int y = 0; y < p.h; ++y) {
    // Rows are stepped by pitch, not by width times 4, because SDL may pad the end of a row.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < p.w; ++x)
      p.px.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
  }
  SDL_FreeSurface(rgba);
  return p;
}

// A missing name records a failure without stopping the test, so the caller goes on with a blank
// entry. That entry is static because a reference to it is returned.
const AssetEntry& entryFor(const std::string& name) {
  static const AssetEntry kNone{};
  for (const AssetEntry& e : assetManifest()) {
    if (e.name == name) return e;
  }
  ADD_FAILURE() << name << " is not in the manifest";
  return kNone;
}

// The top-left screen pixel of a picture of this size drawn centred on a design point (origin bottom left).
std::pair<int, int> screenOrigin(eng::Vec2 centre, int w, int h) {
  // Design y grows upwards and screen y downwards, hence the flip from 768. A 100 x 50 picture
  // centred on (512, 100) starts at x 512 - 50 = 462 and y 768 - 100 - 25 = 643.
  return {static_cast<int>(std::lround(centre.x - w / 2.0)),
          static_cast<int>(std::lround(768 - centre.y - h / 2.0))};
}

struct Bounds {
  // The start values are inside out, so the first visible pixel replaces all four. A picture with
  // none keeps x1 and y1 at -1, and loops from x0 to x1 then do nothing.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive, of pixels with alpha > 16
  bool any() const { return x1 >= 0; }
};

Bounds opaqueBounds(const Picture& p) {
  Bounds b;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      // Faint edge pixels, such as soft antialiasing, don't widen the bounds.
      if (p.at(x, y).a <= 16) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

// The item inside its opaque bounds, shrunk to n × n premultiplied colour cells.
std::vector<double> signature(const Picture& p, int n) {
  const Bounds b = opaqueBounds(p);
  std::vector<double> cells(static_cast<std::size_t>(n * n * 3), 0.0);
  std::vector<double> counts(static_cast<std::size_t>(n * n), 0.0);
  for (int y = b.y0; y <= b.y1; ++y) {
    for (int x = b.x0; x <= b.x1; ++x) {
      // Integer scaling maps the bounds onto cells 0 to n - 1. With bounds 40 wide and n = 8,
      // offset 0 falls in cell 0 and offset 39 in 39 * 8 / 40 = 7.
      const int cx = (x - b.x0) * n / (b.x1 - b.x0 + 1), cy = (y - b.y0) * n / (b.y1 - b.y0 + 1);
      const std::size_t c = static_cast<std::size_t>(cy * n + cx);
      const Rgba& q = p.at(x, y);
      // Weighting by alpha keeps the colour hidden in transparent pixels from counting.
      cells[c * 3] += q.r * q.a / 255.0;
      cells[c * 3 + 1] += q.g * q.a / 255.0;
      cells[c * 3 + 2] += q.b * q.a / 255.0;
      counts[c] += 1;
    }
  }
  for (std::size_t c = 0; c < counts.size(); ++c) {
    // Bounds narrower or lower than n leave some cells without pixels; dividing by at least 1
    // keeps those at zero instead of NaN.
    for (int k = 0; k < 3; ++k) cells[c * 3 + k] /= std::max(1.0, counts[c]);
  }
  return cells;
}

// Mean absolute difference per channel, on the 0 to 255 scale. Both vectors must be non-empty and
// equally long, as two signatures with the same n are.
double meanDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

std::string stageName(const SearchSceneData& s) {
  return s.screenId;
}

TEST(ArtPackItems, EachStageHidesTenDifferentItemsNoneOfThemAlsoClutter) {
  ASSERT_EQ(pack::allStageItems().size(), 20u);
  for (const SearchSceneData& stage : allSearchSceneData()) {
    SCOPED_TRACE(stageName(stage));
    const pack::StageItems& items = pack::stageItemsFor(stage.caseNumber, stage.stage);
    EXPECT_EQ(items.caseNumber, stage.caseNumber);
    EXPECT_EQ(items.stage, stage.stage);
    ASSERT_EQ(items.objects.size(), 10u);
    // A set drops repeats, so a size of 10 proves that no item occurs twice in the stage.
    EXPECT_EQ(std::set<char32_t>(items.objects.begin(), items.objects.end()).size(), 10u);
    const std::u32string& clutter = pack::clutterFor(items.scene);
    EXPECT_GE(clutter.size(), 20u) << "too few look-alikes to hide ten things among";
    for (char32_t object : items.objects) {
      EXPECT_EQ(clutter.find(object), std::u32string::npos)
          << "U+" << std::hex << static_cast<unsigned>(object);
    }
    // Only the follow-up stages with a clue button need an item for it, and it must stand out from
    // the picture it appears over.
    ASSERT_EQ(items.clue.size(), stage.clueImage ? 1u : 0u);
    if (!items.clue.empty()) {
      EXPECT_EQ(clutter.find(items.clue[0]), std::u32string::npos) << "the clue looks like clutter";
      EXPECT_EQ(items.objects.find(items.clue[0]), std::u32string::npos) << "the clue is one of the objects";
    }
  }
}

class ArtPackPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so these tests report as skipped, not
    // failed, for a cards pack.
    if (!sceneStyle()) GTEST_SKIP() << "the pack was built in the cards style";
  }
};

TEST_F(ArtPackPictures, ObjectsAreItemsOnClearGroundWhollyOnScreenAndAboveThePanel) {
  for (const SearchSceneData& stage : allSearchSceneData()) {
    for (const SearchObject& object : stage.objects) {
      SCOPED_TRACE(object.image);
      const Picture p = load(kPack / object.image);
      ASSERT_FALSE(p.empty());
      int opaque = 0;
      // The outermost rows and columns must be fully transparent, which shows that the item isn't
      // cut off by its picture's edge.
      for (int x = 0; x < p.w; ++x) {
        EXPECT_EQ(p.at(x, 0).a, 0);
        EXPECT_EQ(p.at(x, p.h - 1).a, 0);
      }
      for (int y = 0; y < p.h; ++y) {
        EXPECT_EQ(p.at(0, y).a, 0);
        EXPECT_EQ(p.at(p.w - 1, y).a, 0);
        for (int x = 0; x < p.w; ++x) opaque += p.at(x, y).a > 128;
      }
      // At least a sixteenth of the picture must be mostly opaque: more than 256 pixels for a 64 x
      // 64 file.
      EXPECT_GT(opaque, p.w * p.h / 16) << "the item is too small to find";
      // Where the drawn item lands on screen: inside the window, above the panel's picture (87 high).
      const Bounds b = opaqueBounds(p);
      // The visible bounds are tested, not the file's rectangle, so transparent margins may hang
      // over the window's edge or the panel. The lowest visible row allowed is 768 - 87 - 1 = 680.
      const auto [ox, oy] = screenOrigin(object.position, p.w, p.h);
      EXPECT_GE(ox + b.x0, 0);
      EXPECT_LT(ox + b.x1, 1024);
      EXPECT_GE(oy + b.y0, 0);
      EXPECT_LT(oy + b.y1, 768 - 87);
    }
  }
}

TEST(ArtPackLayout, NoObjectsBoxCoversAnotherObjectsPlace) {
  for (const SearchSceneData& stage : allSearchSceneData()) {
    for (std::size_t i = 0; i < stage.objects.size(); ++i) {
      const AssetEntry& box = entryFor(stage.objects[i].image);
      // Pairs are tried in both orders because boxes differ in size: a large box can cover the
      // centre of a small one without the reverse being true.
      for (std::size_t j = 0; j < stage.objects.size(); ++j) {
        if (i == j) continue;
        const eng::Vec2 a = stage.objects[i].position, b = stage.objects[j].position;
        // True when the other object's centre is strictly inside this box. With a box 80 wide,
        // centres 40 apart horizontally are just far enough.
        const bool covers = std::abs(a.x - b.x) < box.width / 2.0f && std::abs(a.y - b.y) < box.height / 2.0f;
        EXPECT_FALSE(covers) << stage.objects[i].image << " covers the place of object " << j + 1;
      }
    }
  }
}

TEST_F(ArtPackPictures, ThumbnailShowsTheSameItemAsItsObject) {
  for (const SearchSceneData& stage : allSearchSceneData()) {
    std::vector<std::vector<double>> objects, thumbs;
    for (const SearchObject& object : stage.objects) {
      objects.push_back(signature(load(kPack / object.image), 8));
      thumbs.push_back(signature(load(kPack / object.thumbnailImage), 8));
    }
    for (std::size_t k = 0; k < 10; ++k) {
      SCOPED_TRACE(stage.objects[k].thumbnailImage);
      const double same = meanDifference(objects[k], thumbs[k]);
      // The limit of 12 on a scale of 255 leaves room for the changes that scaling brings.
      EXPECT_LT(same, 12.0);
      // And it is told apart from every other object of the stage.
      for (std::size_t other = 0; other < 10; ++other) {
        if (other == k) continue;
        // The thumbnail's own object must be the strictly closest match, so two objects that look
        // alike fail here even if both are under the limit.
        EXPECT_GT(meanDifference(objects[other], thumbs[k]), same) << "object " << other + 1;
      }
    }
  }
}

TEST_F(ArtPackPictures, FramesOfAStageDifferInASmallPart) {
  for (const SearchSceneData& stage : allSearchSceneData()) {
    SCOPED_TRACE(stageName(stage));
    const Picture first = load(kPack / stage.backgroundFrame(1));
    const Picture second = load(kPack / stage.backgroundFrame(2));
    ASSERT_FALSE(first.empty() || second.empty());
    std::size_t changed = 0;
    // Pixels are paired by index, which only makes sense for two frames of the same dimensions.
    for (std::size_t i = 0; i < first.px.size(); ++i) {
      const Rgba &a = first.px[i], &b = second.px[i];
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
    }
    // The lower limit proves that the frames really differ; the upper one keeps the change below
    // an eighth of the picture, which is 98304 pixels at 1024 x 768.
    EXPECT_GT(changed, 200u);
    EXPECT_LT(changed, first.px.size() / 8);
  }
}

// The clue pulses up to three times its size on its point: even then it stays in the window and off
// the panel's buttons.
TEST(ArtPackLayout, PulsingClueStaysInTheWindowAndOffThePanelButtons) {
  for (const SearchSceneData& stage : allSearchSceneData()) {
    if (!stage.clueImage) continue;
    SCOPED_TRACE(*stage.clueImage);
    const AssetEntry& clue = entryFor(*stage.clueImage);
    // A stage that names a clue image must also give its position, since this reads it without
    // asking.
    const eng::Vec2 c = *stage.cluePosition;
    // Half of three times the size is 1.5 times the size: a clue 60 wide reaches 90 pixels to each
    // side of its point.
    const float hw = clue.width * 1.5f, hh = clue.height * 1.5f;
    EXPECT_GE(c.x - hw, 0);
    EXPECT_LE(c.x + hw, 1024);
    EXPECT_GE(c.y - hh, 0);
    EXPECT_LE(c.y + hh, 768);
    for (eng::Vec2 button : {search_layout::kHomeButton, search_layout::kSoundButton,
                             search_layout::kPauseButton, search_layout::kHintButton}) {
      // The size of Pause.png stands for all four buttons.
      const AssetEntry& b = entryFor("Pause.png");
      const bool overlap =
          std::abs(c.x - button.x) < hw + b.width / 2.0f && std::abs(c.y - button.y) < hh + b.height / 2.0f;
      EXPECT_FALSE(overlap) << "button at " << button.x;
    }
  }
}

// Lays the pieces at their snap points on an empty screen and compares with the solved picture: every
// piece pixel matches, the pieces do not overlap, and together they fill a rectangle without holes.
TEST_F(ArtPackPictures, PiecesAtTheirPlacesMakeUpTheSolvedPictureInsideTheFrame) {
  for (int c : {1, 3, 4}) {
    const PuzzleData& puzzle = puzzleDataFor(c);
    SCOPED_TRACE(puzzle.screenId);
    const Picture solved = load(kPack / puzzle.solvedImage);
    const Picture frame = load(kPack / puzzle.outlineImage);
    ASSERT_FALSE(solved.empty() || frame.empty());
    const auto [sx, sy] = screenOrigin(puzzle.solvedPosition, solved.w, solved.h);
    const auto [fx, fy] = screenOrigin(puzzle.outlinePosition, frame.w, frame.h);
    // The solved picture's visible part lies on the frame, not below it.
    const Bounds sb = opaqueBounds(solved);
    EXPECT_NEAR(sx + sb.x0, fx, 3);
    EXPECT_NEAR(sy + sb.y0, fy, 3);
    // x1 is inclusive, so it is held against the frame's last column, fx + frame.w - 1, and not
    // the one after it.
    EXPECT_NEAR(sx + sb.x1, fx + frame.w - 1, 3);
    EXPECT_NEAR(sy + sb.y1, fy + frame.h - 1, 3);

    // Maps each covered screen pixel to the piece that covers it. It serves both later checks: a
    // second claim on a key is an overlap, and the number of keys is the area covered.
    std::map<std::pair<int, int>, int> owner;
    int mismatched = 0;
    for (std::size_t k = 0; k < puzzle.pieces.size(); ++k) {
      const Picture piece = load(kPack / puzzle.pieceImage(static_cast<int>(k) + 1));
      ASSERT_FALSE(piece.empty());
      const auto [px, py] = screenOrigin(puzzle.pieces[k].snap, piece.w, piece.h);
      for (int y = 0; y < piece.h; ++y) {
        for (int x = 0; x < piece.w; ++x) {
          // Transparent pixels are the space around a piece's outline. They may lie over a
          // neighbour, so they claim no place.
          if (piece.at(x, y).a == 0) continue;
          const int X = px + x, Y = py + y;
          EXPECT_TRUE(owner.emplace(std::make_pair(X, Y), static_cast<int>(k)).second)
              << "pieces overlap at " << X << "," << Y;
          const int u = X - sx, v = Y - sy;
          if (u < 0 || v < 0 || u >= solved.w || v >= solved.h) {
            // A piece pixel outside the solved picture has nothing to match, so it counts as wrong
            // and is not looked up.
            ++mismatched;
            continue;
          }
          const Rgba &a = piece.at(x, y), &b = solved.at(u, v);
          // The four channel differences are added up, and a total of up to 8 is accepted as
          // rounding.
          mismatched +=
              std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) > 8;
        }
      }
    }
    EXPECT_EQ(mismatched, 0);
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (const auto& [p, k] : owner) {
      x0 = std::min(x0, p.first), x1 = std::max(x1, p.first), y0 = std::min(y0, p.second),
      y1 = std::max(y1, p.second);
    }
    // The keys are distinct, so their number equals the area of their bounding rectangle only when
    // no pixel in it is bare. Columns 10 to 12 and rows 5 to 6 need 3 * 2 = 6 keys.
    EXPECT_EQ(static_cast<long>(owner.size()), static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1))
        << "a hole between pieces";
    EXPECT_GT(owner.size(), 200u * 150u);
    EXPECT_GE(x0, fx);
    EXPECT_LE(x1, fx + frame.w);
  }
}

// Runs a program and waits for it, returning its exit code, or -1 if it couldn't be started or was
// ended by a signal. The first argument must be the program's path, as posix_spawn doesn't search
// PATH.
int runTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // These pointers borrow the strings in args, which must stay unchanged until the spawn; the list
  // has to end in a null pointer.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An unreadable file gives an empty string, the same as an empty file, so the caller checks that
// the built file has bytes before comparing.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two runs of the generator, one on a single thread and one on four, make the same bytes as the build's
// own run of the whole pack. A handful of files of every painter family keeps it quick.
TEST(ArtPackGenerator, MakesTheSameBytesOnEveryRunWhateverTheThreads) {
  const std::vector<std::string> sample = {"level 01_01.png",
                                           "level-03_02_04.png",
                                           "L2_01_object_05.png",
                                           "L2_01_thumb_05.png",
                                           "level-03_puzzle_part_04.png",
                                           "pannle.png",
                                           "levelscreen_level-04_02.png",
                                           "jail_Arrested.png",
                                           "right.plist",
                                           "particle_texture.png"};
  test_support::TempDir one, four;
  // The pairs hold pointers so that both runs write into the directories declared above, which
  // last until the comparison at the end.
  for (const auto& [dir, jobs] : {std::make_pair(&one, "1"), std::make_pair(&four, "4")}) {
    std::vector<std::string> args = {FIVECASES_ART_PACK_TOOL,
                                     "--manifest",
                                     std::string(FIVECASES_SOURCE_DIR) + "/assets/manifest.txt",
                                     "--out",
                                     dir->path(),
                                     "--style",
                                     FIVECASES_ART_STYLE,
                                     "--emoji-font",
                                     FIVECASES_EMOJI_FONT,
                                     "--text-font",
                                     FIVECASES_TEXT_FONT,
                                     "--jobs",
                                     jobs};
    for (const std::string& name : sample) {
      args.push_back("--only");
      args.push_back(name);
    }
    // Stops at the first failed run, since missing output would only add misleading differences
    // below.
    ASSERT_EQ(runTool(args), 0);
  }
  for (const std::string& name : sample) {
    SCOPED_TRACE(name);
    const std::string built = bytesOf(kPack / name);
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(bytesOf(fs::path(one.path()) / name) == built);
    EXPECT_TRUE(bytesOf(fs::path(four.path()) / name) == built);
  }
}

}  // namespace
