/*
 * Checks the path of a particle effect from text to drawn quads: parsing a property list,
 * unpacking an embedded texture, caching descriptions and simulating over time. Helpers build the
 * XML and picture bytes in memory, and the ParticleSystemTest fixture writes them to a temporary
 * art folder and loads them through the real caches. Effects are then stepped by hand with fixed
 * time steps and drawn into a renderer that records quads, from which positions, sizes and colours
 * are read back. Expected numbers follow from the rates and lifetimes in each description, mostly
 * with steps of a quarter second that floats hold exactly.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/image_cache.h"
#include "engine/particles/particle_description.h"
#include "engine/particles/particle_description_cache.h"
#include "engine/particles/particle_system.h"
#include "engine/sdl/sdl_services.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::BlendMode;
using eng::ParticleDescription;
using eng::ParticleSystem;
using Bytes = std::vector<std::uint8_t>;

// ---------- making test data ----------

std::string plistOf(const std::string& dictBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n" +
         dictBody + "</dict>\n</plist>\n";
}

// std::to_string writes six decimals, so a value below about a millionth would reach the parser as
// zero.
std::string real(const std::string& key, double v) {
  return "  <key>" + key + "</key>\n  <real>" + std::to_string(v) + "</real>\n";
}
std::string integer(const std::string& key, int v) {
  return "  <key>" + key + "</key>\n  <integer>" + std::to_string(v) + "</integer>\n";
}
std::string text(const std::string& key, const std::string& v) {
  return "  <key>" + key + "</key>\n  <string>" + v + "</string>\n";
}

// Encodes a single-colour picture as PNG and returns the file's bytes. The encoder is given a file
// name, so the bytes go through a temporary file that is deleted before returning.
Bytes pngOf(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  if (!surface) return {};
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, a));
  // mkstemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char path[] = "/tmp/particles_png_XXXXXX";
  const int fd = mkstemp(path);
  // mkstemp has created the file; the encoder opens it again by name, so the descriptor is not
  // needed.
  close(fd);
  EXPECT_EQ(IMG_SavePNG(surface, path), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(path);
  return bytes;
}

// windowBits 15 + 16 asks zlib for the gzip wrapper, 15 alone for the zlib one.
Bytes deflateWith(const Bytes& raw, int windowBits) {
  // Zeroed so that zlib sees null allocator hooks and uses its own.
  z_stream s{};
  EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound gives the worst-case size, which lets one Z_FINISH call compress everything; the
  // Z_STREAM_END check below confirms it did.
  Bytes out(deflateBound(&s, raw.size()) + 32);
  s.next_in = const_cast<Bytef*>(raw.data());
  s.avail_in = static_cast<uInt>(raw.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer down to what was written, since leftover zeros would become trailing garbage
  // after the stream.
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}
Bytes gzipped(const Bytes& raw) {
  return deflateWith(raw, 15 + 16);
}

// Editors wrap the text at 76 columns; the decoder must not mind.
std::string base64Of(const Bytes& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Packs three bytes into 24 bits and writes them as four 6-bit digits, with missing bytes
  // counted as zero and their digits replaced by '='. "Ma" is 0x4D 0x61, so n is 0x4D6100, the
  // digits are 19, 22 and 4, and the result is "TWE=".
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    // Nineteen groups of four digits make one line of 76 columns.
    if ((i / 3 + 1) % 19 == 0) out += "\n";
  }
  return out;
}

Bytes bytesOf(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A gravity emitter as a particle editor saves it, including keys the engine has no use for.
std::string gravityPlist() {
  return plistOf(
      text("configName", "right") + real("angle", 90) + real("angleVariance", 30) +
      integer("blendFuncDestination", 1) + integer("blendFuncSource", 770) + real("duration", 0.5) +
      integer("emitterType", 0) + real("finishColorAlpha", 0) + real("finishColorBlue", 0.25) +
      real("finishColorGreen", 0.5) + real("finishColorRed", 1) + real("finishColorVarianceAlpha", 0) +
      real("finishColorVarianceBlue", 0.1) + real("finishColorVarianceGreen", 0) +
      real("finishColorVarianceRed", 0) + real("finishParticleSize", 4) +
      real("finishParticleSizeVariance", 2) + real("gravityx", 0) + real("gravityy", -120) +
      integer("maxParticles", 60) + real("maxRadius", 0) + real("maxRadiusVariance", 0) +
      real("minRadius", 0) + real("particleLifespan", 0.75) + real("particleLifespanVariance", 0.25) +
      real("radialAccelVariance", 5) + real("radialAcceleration", -20) + real("rotatePerSecond", 0) +
      real("rotatePerSecondVariance", 0) + real("rotationEnd", 180) + real("rotationEndVariance", 10) +
      real("rotationStart", 0) + real("rotationStartVariance", 20) + real("sourcePositionVariancex", 12) +
      real("sourcePositionVariancey", 6) + real("sourcePositionx", 160) + real("sourcePositiony", 240) +
      real("speed", 150) + real("speedVariance", 40) + real("startColorAlpha", 1) +
      real("startColorBlue", 0.2) + real("startColorGreen", 0.8) + real("startColorRed", 1) +
      real("startColorVarianceAlpha", 0.1) + real("startColorVarianceBlue", 0.05) +
      real("startColorVarianceGreen", 0.15) + real("startColorVarianceRed", 0) +
      real("startParticleSize", 24) + real("startParticleSizeVariance", 8) +
      real("tangentialAccelVariance", 3) + real("tangentialAcceleration", 15) +
      text("textureFileName", "spark.png") + text("textureImageData", "") + integer("yCoordFlipped", 1));
}

std::string radialPlist() {
  return plistOf(real("angle", 45) + real("angleVariance", 360) + real("duration", -1) +
                 integer("emitterType", 1) + integer("maxParticles", 200) + real("maxRadius", 80) +
                 real("maxRadiusVariance", 10) + real("minRadius", 5) + real("minRadiusVariance", 1) +
                 real("rotatePerSecond", 120) + real("rotatePerSecondVariance", 30) +
                 real("particleLifespan", 2) + real("emissionRate", 75) + real("startParticleSize", 16) +
                 text("textureFileName", "ring.png") + "  <key>rotationIsDir</key>\n  <false/>\n");
}

// Parses text that is expected to be valid. On failure it records the parser's message and returns
// a default description, so the caller's checks fail one by one instead of reading an empty
// optional.
ParticleDescription parsed(const std::string& xml) {
  std::string error;
  auto d = eng::parseParticleDescription(xml, &error);
  EXPECT_TRUE(d) << error;
  return d ? *d : ParticleDescription{};
}

struct Field {
  const char* name;
  // A plain function pointer, which works because the lambdas made by FIELD capture nothing.
  float (*get)(const ParticleDescription&);
  float expected;
};

void expectFields(const ParticleDescription& d, const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    EXPECT_FLOAT_EQ(f.get(d), f.expected);
  }
}

// Turns a member expression into a named check: the text of the expression becomes the trace
// label, and the cast lets integer fields share the float comparison.
#define FIELD(expr, value)                                                                \
  Field {                                                                                 \
#expr, [](const ParticleDescription& d) { return static_cast<float>(d.expr); }, value \
  }

// ---------- parsing ----------

TEST(ParticleDescriptionTest, ReadsEveryFieldOfAGravityEmitter) {
  // The file has no emissionRate, so the rate is derived as maxParticles / life = 60 / 0.75 = 80 a
  // second. Blend source 770 is 0x0302, which together with destination 1 gives the additive mode.
  const ParticleDescription d = parsed(gravityPlist());
  EXPECT_EQ(d.emitterType, ParticleDescription::Emitter::Gravity);
  EXPECT_EQ(d.textureFileName, "spark.png");
  EXPECT_TRUE(d.textureImage.empty()) << "an empty textureImageData means none";
  EXPECT_EQ(d.blend(), BlendMode::Additive);
  expectFields(d, {
                      FIELD(maxParticles, 60),
                      FIELD(duration, 0.5f),
                      // No emissionRate key: a pool's worth per life.
                      FIELD(emissionRate, 80),
                      FIELD(life, 0.75f),
                      FIELD(lifeVariance, 0.25f),
                      FIELD(angle, 90),
                      FIELD(angleVariance, 30),
                      FIELD(speed, 150),
                      FIELD(speedVariance, 40),
                      FIELD(gravity.x, 0),
                      FIELD(gravity.y, -120),
                      FIELD(radialAcceleration, -20),
                      FIELD(radialAccelVariance, 5),
                      FIELD(tangentialAcceleration, 15),
                      FIELD(tangentialAccelVariance, 3),
                      FIELD(startSize, 24),
                      FIELD(startSizeVariance, 8),
                      FIELD(finishSize, 4),
                      FIELD(finishSizeVariance, 2),
                      FIELD(rotationStart, 0),
                      FIELD(rotationStartVariance, 20),
                      FIELD(rotationEnd, 180),
                      FIELD(rotationEndVariance, 10),
                      FIELD(startColor.r, 1),
                      FIELD(startColor.g, 0.8f),
                      FIELD(startColor.b, 0.2f),
                      FIELD(startColor.a, 1),
                      FIELD(startColorVariance.r, 0),
                      FIELD(startColorVariance.g, 0.15f),
                      FIELD(startColorVariance.b, 0.05f),
                      FIELD(startColorVariance.a, 0.1f),
                      FIELD(finishColor.r, 1),
                      FIELD(finishColor.g, 0.5f),
                      FIELD(finishColor.b, 0.25f),
                      FIELD(finishColor.a, 0),
                      FIELD(finishColorVariance.b, 0.1f),
                      FIELD(sourcePositionVariance.x, 12),
                      FIELD(sourcePositionVariance.y, 6),
                      FIELD(blendSource, 770),
                      FIELD(blendDestination, 1),
                  });
}

// A rate given by the file wins over the derived one, which would be 200 / 2 = 100 here. Among the
// defaults, colours are opaque white with no variance, and a finish size of -1 means that
// particles keep their starting size.
TEST(ParticleDescriptionTest, ReadsARadialEmitterAndDefaultsWhatItLeavesOut) {
  const ParticleDescription d = parsed(radialPlist());
  EXPECT_EQ(d.emitterType, ParticleDescription::Emitter::Radial);
  EXPECT_EQ(d.textureFileName, "ring.png");
  EXPECT_EQ(d.blend(), BlendMode::Normal);
  expectFields(d, {
                      FIELD(maxParticles, 200),
                      FIELD(duration, -1),
                      FIELD(emissionRate, 75),
                      FIELD(maxRadius, 80),
                      FIELD(maxRadiusVariance, 10),
                      FIELD(minRadius, 5),
                      FIELD(minRadiusVariance, 1),
                      FIELD(rotatePerSecond, 120),
                      FIELD(rotatePerSecondVariance, 30),
                      FIELD(angleVariance, 360),
                      // Left out by the file:
                      FIELD(speed, 0),
                      FIELD(gravity.y, 0),
                      FIELD(finishSize, -1),
                      FIELD(startColor.r, 1),
                      FIELD(startColor.a, 1),
                      FIELD(finishColor.g, 1),
                      FIELD(startColorVariance.r, 0),
                      FIELD(startColorVariance.a, 0),
                      FIELD(finishColorVariance.a, 0),
                      FIELD(blendSource, 0x0302),
                      FIELD(blendDestination, 0x0303),
                  });
}

// Without a life there is nothing to divide by, so the rate falls back to maxParticles itself.
TEST(ParticleDescriptionTest, EmissionRateWithoutALifeStillFillsThePool) {
  const ParticleDescription d =
      parsed(plistOf(integer("maxParticles", 30) + text("textureFileName", "a.png")));
  EXPECT_FLOAT_EQ(d.emissionRate, 30);
  EXPECT_FLOAT_EQ(d.life, 0);
}

// Integer fields and float fields treat values out of range differently. A maxParticles of 1e12 is
// clamped to the limit, and the huge blend and emitter values end in the ordinary modes. A speed
// of 1e39 is beyond the largest float, about 3.4e38, so the whole description is refused with an
// error naming the key.
TEST(ParticleDescriptionTest, HugeNumbersAreClampedOrRefusedNeverMisconverted) {
  const ParticleDescription d =
      parsed(plistOf("<key>maxParticles</key><real>1e12</real>" +
                     std::string("<key>blendFuncSource</key><real>1e30</real>") +
                     "<key>emitterType</key><real>-1e20</real>" + text("textureFileName", "a.png")));
  EXPECT_EQ(d.maxParticles, ParticleDescription::kMaxParticlesLimit);
  EXPECT_EQ(d.emitterType, ParticleDescription::Emitter::Gravity);
  EXPECT_EQ(d.blend(), BlendMode::Normal);

  std::string error;
  EXPECT_FALSE(
      eng::parseParticleDescription(plistOf(integer("maxParticles", 5) + "<key>speed</key><real>1e39</real>" +
                                            text("textureFileName", "a.png")),
                                    &error));
  EXPECT_NE(error.find("speed"), std::string::npos) << error;
}

// Additive needs destination 1 together with source 1 or 0x0302; the other pairs here fall back to
// normal. The pairs {0x0303, 1} and {0, 1} show that the destination alone does not decide it.
TEST(ParticleDescriptionTest, BlendFunctionsMapToTwoModes) {
  struct Case {
    int source, destination;
    BlendMode expected;
  };
  const Case cases[] = {
      {1, 1, BlendMode::Additive},    {0x0302, 1, BlendMode::Additive}, {0x0302, 0x0303, BlendMode::Normal},
      {1, 0x0303, BlendMode::Normal}, {0x0303, 1, BlendMode::Normal},   {0, 1, BlendMode::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " / " + std::to_string(c.destination));
    ParticleDescription d;
    d.blendSource = c.source;
    d.blendDestination = c.destination;
    EXPECT_EQ(d.blend(), c.expected);
  }
}

TEST(ParticleDescriptionTest, Base64DecodesPaddedUnpaddedAndWrappedText) {
  // Padding may be left out and white space may fall anywhere, even inside a group of four. "+/8="
  // uses the last two digits of the alphabet, 62 and 63, and gives bytes with the high bit set.
  const std::pair<const char*, const char*> valid[] = {
      {"TWFu", "Man"},      {"TWE=", "Ma"}, {"TQ==", "M"},
      {"TWE", "Ma"},        {"", ""},       {" TW\nFu\r\n\tTWE= ", "ManMa"},
      {"+/8=", "\xfb\xff"},
  };
  for (const auto& [in, out] : valid) {
    SCOPED_TRACE(in);
    auto decoded = eng::decodeBase64(in);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytesOf(out));
  }
  // A lone digit holds 6 bits, too few for a byte, so "T" and "TWFuT" fail. Data after padding,
  // the '-' of the URL alphabet and a byte beyond ASCII are refused as well; where char is signed
  // that last one is negative, so it must not be used directly as a table index.
  for (const char* bad : {"TW!u", "T", "TWFuT", "TQ==TQ==", "TWF-", "TW\x80u"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(eng::decodeBase64(bad));
  }
}

TEST(ParticleDescriptionTest, InflatesGzipAndZlibAndPassesPlainBytesThrough) {
  Bytes raw;
  for (int i = 0; i < 100000; ++i) raw.push_back(static_cast<std::uint8_t>((i * 7 + i / 100) % 253));
  EXPECT_EQ(eng::inflateMaybe(gzipped(raw)), raw);
  EXPECT_EQ(eng::inflateMaybe(deflateWith(raw, 15)), raw);
  // A PNG starts with neither the gzip nor the zlib header, so it has to come back unchanged.
  const Bytes png = pngOf(2, 2, 1, 2, 3, 4);
  EXPECT_EQ(eng::inflateMaybe(png), png) << "an editor may embed the PNG uncompressed";

  // The header is intact but the stream stops halfway, which must count as a failure and not
  // return the part already unpacked.
  Bytes cut = gzipped(raw);
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(eng::inflateMaybe(cut));
  Bytes damaged = gzipped(raw);
  // Damage starts after the 10-byte gzip header, so the data is still recognised as gzip and the
  // failure comes from unpacking it.
  for (std::size_t i = 12; i < damaged.size(); ++i) damaged[i] ^= 0x5a;
  EXPECT_FALSE(eng::inflateMaybe(damaged));
}

// ---------- loading and simulating ----------

struct DrawnQuad {
  eng::Rect dst;
  eng::Color4B tint;
  BlendMode blend;
  float rotation;
  const eng::Image* image;
};

class RecordingRenderer : public eng::Renderer {
 public:
  // Clearing here makes quads hold one frame, not everything drawn since the renderer was made.
  void beginFrame() override { quads.clear(); }
  void drawImage(const eng::Image& image, const eng::Rect& dst, eng::Color4B tint, BlendMode blend,
                 float rotationDegrees) override {
    quads.push_back({dst, tint, blend, rotationDegrees, &image});
  }
  void fillRect(const eng::Rect&, eng::Color4B) override {}
  void endFrame() override {}
  std::vector<DrawnQuad> quads;
};

// Undoes the corner-based placement of a quad, so a particle's position can be compared whatever
// its size.
eng::Vec2 centre(const DrawnQuad& q) {
  return {q.dst.origin.x + q.dst.size.width / 2, q.dst.origin.y + q.dst.size.height / 2};
}

// Gives every test its own art folder, image cache and description cache, so read counts start
// from zero and no image carries over from another test.
class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    const Bytes spark = pngOf(8, 8, 255, 255, 255, 255);
    // The unnamed stream closes at the end of the statement, so the picture is on disk before any
    // cache looks for it.
    std::ofstream(root_ / "spark.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(spark.data()), static_cast<std::streamsize>(spark.size()));
    cache_ = std::make_unique<eng::ImageCache>(*decoder_, root_.string());
    descriptions_ = std::make_unique<eng::ParticleDescriptionCache>(*cache_);
  }
  void writeFile(const std::string& name, const std::string& contents) {
    std::ofstream(root_ / name, std::ios::binary) << contents;
  }
  // A file name unique to the test, so the once-per-name report is seen by each test that wants it.
  std::string uniqueName(const std::string& stem) {
    // A parameterised test's name contains a slash, which would point into a subfolder, so
    // MalformedDescriptionTest builds its file names itself.
    return stem + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".plist";
  }
  // Writes the file and creates an effect from it. A name that was already read successfully in
  // this test keeps its first description, even when different text is written here.
  std::unique_ptr<ParticleSystem> load(const std::string& name, const std::string& xml) {
    writeFile(name, xml);
    return ParticleSystem::create(*descriptions_, name);
  }
  // Draws one frame and returns a copy of its quads, so results from an earlier moment can be kept
  // and compared with later ones. The effect has no parent, so its world transform is its own
  // placement.
  std::vector<DrawnQuad> drawn(ParticleSystem& ps) {
    renderer_.beginFrame();
    eng::RenderContext context(renderer_);
    ps.draw(context, ps.worldTransform());
    return renderer_.quads;
  }
  // Takes separate steps instead of one long one, because births and motion are worked out frame
  // by frame.
  static void step(ParticleSystem& ps, float dt, int frames) {
    for (int i = 0; i < frames; ++i) ps.update(dt);
  }

  // The order of these members matters: root_ is initialised from dir_, and destruction runs
  // backwards, so the description cache goes before the image cache it uses, then the decoder, and
  // the folder last.
  test_support::TempDir dir_;
  fs::path root_{dir_.path()};
  std::unique_ptr<eng::ImageDecoder> decoder_ = eng::sdl::makeImageDecoder();
  std::unique_ptr<eng::ImageCache> cache_;
  std::unique_ptr<eng::ParticleDescriptionCache> descriptions_;
  RecordingRenderer renderer_;
};

// Four particles a second, in steps of a quarter second: exact in binary, so the counts are exact.
std::string steadyPlist(const std::string& extra, double life = 10, double duration = -1, int max = 100) {
  // The defaults keep other limits out of the way: a life of 10 s outlasts the runs, -1 emits
  // without end, and a pool of 100 is not reached. A test overrides just what it is about.
  return plistOf(integer("maxParticles", max) + real("emissionRate", 4) + real("particleLifespan", life) +
                 real("duration", duration) + real("startParticleSize", 10) +
                 text("textureFileName", "spark.png") + extra);
}

TEST_F(ParticleSystemTest, EmbeddedTextureIsDecodedFromBase64Gzip) {
  // Width and height differ so that swapping them would show, and each colour channel has its own
  // value for the same reason.
  const Bytes png = pngOf(4, 2, 10, 200, 30, 255);
  const std::string xml = plistOf(integer("maxParticles", 5) + text("textureFileName", "not_shipped.png") +
                                  text("textureImageData", base64Of(gzipped(png))));
  EXPECT_EQ(parsed(xml).textureImage, png);

  auto ps = load("embedded.plist", xml);
  ASSERT_FALSE(ps->isEmpty());
  std::vector<std::shared_ptr<const eng::Image>> images;
  ps->collectImages(images);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->width(), 4);
  EXPECT_EQ(images[0]->height(), 2);
  EXPECT_EQ(images[0]->rgba()[0], 10);
  EXPECT_EQ(images[0]->rgba()[1], 200);
  EXPECT_EQ(images[0]->rgba()[2], 30);
  // An embedded picture has no file of its own, so it is cached under the description's name with
  // "#texture" added.
  EXPECT_TRUE(cache_->contains("embedded.plist#texture"));
  EXPECT_FALSE(cache_->contains("not_shipped.png")) << "the embedded picture wins over the file name";
}

TEST_F(ParticleSystemTest, TextureFileNameIsLoadedThroughTheCache) {
  auto ps = load("by_name.plist", steadyPlist(""));
  std::vector<std::shared_ptr<const eng::Image>> images;
  ps->collectImages(images);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0], cache_->get("spark.png"));
  // Two failed lookups could also return the same image, so the equality above proves a loaded
  // picture only when the placeholder is ruled out.
  EXPECT_NE(images[0], cache_->placeholder());
  EXPECT_TRUE(ps->wantsUpdate()) << "an effect plays by itself, so it needs the per-frame update";
}

TEST_F(ParticleSystemTest, EachDescriptionIsReadOnceAndSharedByItsEffects) {
  auto first = load("shared.plist", steadyPlist(""));
  // A second effect must not see the file again: rewritten on disk, it still plays the first reading.
  writeFile("shared.plist", steadyPlist("", 10, -1, 3));
  auto second = ParticleSystem::create(*descriptions_, "shared.plist");
  // Loading two effects cost one read, and both point at the same description object. Its
  // maxParticles is still 100, although the file now says 3.
  EXPECT_EQ(descriptions_->readCount(), 1);
  ASSERT_NE(first->description(), nullptr);
  EXPECT_EQ(second->description(), first->description());
  EXPECT_EQ(second->description()->maxParticles, 100);

  // Shows that the counter does move for a new name, and that 3 would have been seen had the file
  // been read again.
  auto other = load("other.plist", steadyPlist("", 10, -1, 3));
  EXPECT_EQ(descriptions_->readCount(), 2);
  EXPECT_EQ(other->description()->maxParticles, 3);
}

// A failed reading must not be cached. The same name is asked for again after the file is
// repaired, and both attempts count as reads. Standard error is captured just to keep the expected
// complaint out of the test output.
TEST_F(ParticleSystemTest, ABadDescriptionIsReadAgainSoAFixedFileIsFound) {
  testing::internal::CaptureStderr();
  auto broken = load("late.plist", "not a plist");
  writeFile("late.plist", steadyPlist(""));
  auto fixed = ParticleSystem::create(*descriptions_, "late.plist");
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(broken->isEmpty());
  EXPECT_FALSE(fixed->isEmpty());
  EXPECT_TRUE(fixed->isActive());
  EXPECT_EQ(descriptions_->readCount(), 2);
}

struct MalformedCase {
  const char* name;
  std::string xml;  // empty: the file is not written at all
  // A piece of text that must appear somewhere in the report, not the whole message.
  const char* reason;
};

std::vector<MalformedCase> malformedCases() {
  const std::string good = gravityPlist();
  // EmptyFile holds a single space because an empty string in this table means that no file is
  // written. Truncated cuts a valid file in half, which leaves its tags unclosed, and BareDict has
  // a proper dict but lacks the plist element around it.
  return {
      {"NotXml", "particles: yes\nspeed = 3\n", "not XML"},
      {"Truncated", good.substr(0, good.size() / 2), "not XML"},
      {"EmptyFile", " ", "not XML"},
      {"WrongRoot", "<plist><array><string>x</string></array></plist>", "root is not a plist dict"},
      {"BareDict", "<dict><key>maxParticles</key><integer>5</integer></dict>", "root is not a plist dict"},
      {"NoParticles", plistOf(integer("maxParticles", 0) + text("textureFileName", "spark.png")),
       "maxParticles"},
      {"NegativeParticles", plistOf(integer("maxParticles", -3) + text("textureFileName", "spark.png")),
       "maxParticles"},
      {"NoTexture", plistOf(integer("maxParticles", 5) + real("speed", 3)), "no texture"},
      {"NotANumber",
       plistOf(integer("maxParticles", 5) + text("speed", "fast") + text("textureFileName", "a.png")),
       "speed"},
      {"KeyWithoutValue",
       plistOf(integer("maxParticles", 5) + text("textureFileName", "a.png") + "<key>angle</key>"), "angle"},
      {"BadBase64", plistOf(integer("maxParticles", 5) + text("textureImageData", "H4sI*not*base64")),
       "base64"},
      {"BadGzip",
       plistOf(integer("maxParticles", 5) +
               text("textureImageData", base64Of(bytesOf("\x1f\x8b\x08\x00garbage!")))),
       "inflate"},
      {"MissingFile", "", "cannot read"},
  };
}

class MalformedDescriptionTest : public ParticleSystemTest,
                                 public ::testing::WithParamInterface<MalformedCase> {};

// Asks twice for the same bad file. The report must name the file and the reason once, and both
// effects must be inert objects that can still be stepped and drawn, so callers need no null
// check.
TEST_P(MalformedDescriptionTest, IsReportedOnceAndGivesAnEmptyEffect) {
  const MalformedCase& c = GetParam();
  const std::string name = std::string("broken_") + c.name + ".plist";
  if (!c.xml.empty()) writeFile(name, c.xml);

  testing::internal::CaptureStderr();
  auto first = ParticleSystem::create(*descriptions_, name);
  auto second = ParticleSystem::create(*descriptions_, name);
  const std::string log = testing::internal::GetCapturedStderr();

  const std::string prefix = "bad particle description: " + name + ": ";
  EXPECT_EQ(log.find(prefix), 0u) << log;
  // Searching from position 1 skips the match at the start, so any hit is a second report.
  EXPECT_EQ(log.find(prefix, 1), std::string::npos) << "reported more than once:\n" << log;
  EXPECT_NE(log.find(c.reason), std::string::npos) << log;
  for (ParticleSystem* ps : {first.get(), second.get()}) {
    EXPECT_TRUE(ps->isEmpty());
    EXPECT_EQ(ps->description(), nullptr);
    EXPECT_FALSE(ps->isActive());
    // Two seconds, enough for a working emitter at four a second to have produced eight particles.
    step(*ps, 0.25f, 8);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_TRUE(drawn(*ps).empty());
    std::vector<std::shared_ptr<const eng::Image>> images;
    ps->collectImages(images);
    EXPECT_TRUE(images.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedDescriptionTest, ::testing::ValuesIn(malformedCases()),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// At four a second each quarter-second step adds one particle until the pool of 6 is full. With a
// life of 10 s none dies during these two seconds, so the count then stays at 6 while the effect
// remains active.
TEST_F(ParticleSystemTest, EmitsAtTheRateUntilThePoolIsFull) {
  auto ps = load(uniqueName("steady"), steadyPlist("", 10, -1, 6));
  EXPECT_EQ(ps->particleCount(), 0u);
  const std::size_t expected[] = {1, 2, 3, 4, 5, 6, 6, 6};
  for (std::size_t count : expected) {
    ps->update(0.25f);
    EXPECT_EQ(ps->particleCount(), count);
  }
  EXPECT_TRUE(ps->isActive()) << "duration -1 emits for ever";
}

TEST_F(ParticleSystemTest, SameDescriptionPlaysTheSameWayEveryTime) {
  const std::string xml = gravityPlist();
  auto a = load(uniqueName("a"), xml);
  auto b = load(uniqueName("b"), xml);
  // The two effects are stepped in turn, so drawing random numbers from one shared sequence would
  // make them diverge. They match only if each starts its own sequence from the same point.
  for (int frame = 0; frame < 40; ++frame) {
    a->update(1.0f / 60);
    b->update(1.0f / 60);
  }
  // Forty frames are about 0.67 s. Emission at 80 a second stops at 0.5 s and the shortest life is
  // 0.5 s, so at least the particles born in the last third of a second are still alive, roughly
  // 26.
  ASSERT_GT(a->particleCount(), 10u);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  const auto qa = drawn(*a), qb = drawn(*b);
  ASSERT_EQ(qa.size(), qb.size());
  bool spread = false;
  for (std::size_t i = 0; i < qa.size(); ++i) {
    // Exact equality is intended: equal inputs in equal steps must give the same floats, not just
    // close ones.
    EXPECT_EQ(centre(qa[i]).x, centre(qb[i]).x);
    EXPECT_EQ(centre(qa[i]).y, centre(qb[i]).y);
    EXPECT_EQ(qa[i].dst.size.width, qb[i].dst.size.width);
    EXPECT_EQ(qa[i].tint.a, qb[i].tint.a);
    spread = spread || centre(qa[i]).x != centre(qa[0]).x;
  }
  EXPECT_TRUE(spread) << "the variances must actually vary";
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndParticlesDieAfterTheirLife) {
  // Life 1 s, emission for 0.5 s at 4/s: two particles, born at 0.25 s and 0.5 s.
  auto ps = load(uniqueName("burst"), steadyPlist("", 1.0, 0.5));
  struct Moment {
    double time;
    std::size_t count;
    bool active;
  };
  // A particle ages by the step it is born in, so the first one is 0.25 s old at the first look
  // and reaches its life of 1 s at time 1.0, the second at 1.25. The effect turns inactive at 0.5,
  // when emission ends, even though particles are still alive.
  const Moment timeline[] = {{0.25, 1, true}, {0.5, 2, false},  {0.75, 2, false},
                             {1.0, 1, false}, {1.25, 0, false}, {3.0, 0, false}};
  double t = 0;
  for (const Moment& m : timeline) {
    // The small margin keeps rounding in t from adding a step. The last entry runs seven steps to
    // show that nothing comes back to life.
    while (t < m.time - 1e-9) {
      ps->update(0.25f);
      t += 0.25;
    }
    SCOPED_TRACE("t = " + std::to_string(m.time));
    EXPECT_EQ(ps->particleCount(), m.count);
    EXPECT_EQ(ps->isActive(), m.active);
  }
}

// Thirty a second for one second must give 30 particles at any frame length. The 3 s frame is the
// hard case: it passes the end of emission in a single step, and counting the whole frame would
// give 90. The pool of 100 and the life of 10 s do not limit the count.
TEST_F(ParticleSystemTest, AOneSecondBurstEmitsTheSameWhateverTheFrameLength) {
  const std::string xml =
      plistOf(integer("maxParticles", 100) + real("emissionRate", 30) + real("particleLifespan", 10) +
              real("duration", 1) + real("startParticleSize", 4) + text("textureFileName", "spark.png"));
  for (float dt : {1.0f / 60, 1.0f / 30, 0.1f, 0.25f, 1.0f, 3.0f}) {
    SCOPED_TRACE("frames of " + std::to_string(dt) + " s");
    auto ps = load(uniqueName("burst30"), xml);
    // Rounding in t may add one more frame, which changes nothing because emission ended long
    // before.
    for (float t = 0; t < 3.0f; t += dt) ps->update(dt);
    EXPECT_EQ(ps->particleCount(), 30u);
    EXPECT_FALSE(ps->isActive());
  }
}

TEST_F(ParticleSystemTest, GravityModeMovesBySpeedGravityAndAccelerations) {
  struct Case {
    const char* name;
    std::string keys;
    // Takes the position relative to the emitter. Straight paths are checked to a thousandth;
    // accelerated ones get loose bounds, because stepping only approximates the curve. Gravity of
    // -100 gives an exact fall of 50 in one second, so the bound of -40 leaves room for that.
    bool (*check)(eng::Vec2 p);
  };
  const Case cases[] = {
      {"straight up at speed 100", real("angle", 90) + real("speed", 100),
       [](eng::Vec2 p) { return std::fabs(p.x) < 1e-3 && std::fabs(p.y - 100) < 1e-3; }},
      {"angle 0 is to the right", real("angle", 0) + real("speed", 100),
       [](eng::Vec2 p) { return std::fabs(p.x - 100) < 1e-3 && std::fabs(p.y) < 1e-3; }},
      {"gravity pulls down", real("gravityy", -100),
       [](eng::Vec2 p) { return std::fabs(p.x) < 1e-3 && p.y < -40; }},
      {"radial acceleration pushes away",
       real("angle", 0) + real("speed", 10) + real("radialAcceleration", 200),
       [](eng::Vec2 p) { return p.x > 50 && std::fabs(p.y) < 1e-3; }},
      {"tangential acceleration turns left",
       real("angle", 0) + real("speed", 10) + real("tangentialAcceleration", 200),
       [](eng::Vec2 p) { return p.y > 20; }},
  };
  // An emission time of 0.25 s at four a second gives one particle, and the four steps include the
  // one it is born in, so it flies for a full second. The acceleration cases also give it a small
  // speed, since at the emitter's centre there is no outward direction to push along.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One particle, then one second of flight. Each case its own file: descriptions are read once.
    auto ps = load(uniqueName("gravity" + std::to_string(&c - cases)), steadyPlist(c.keys, 10, 0.25));
    ps->setPosition(300, 200);
    step(*ps, 0.25f, 4);
    const auto quads = drawn(*ps);
    ASSERT_EQ(quads.size(), 1u);
    const eng::Vec2 c0 = centre(quads[0]);
    const eng::Vec2 relative{c0.x - 300, c0.y - 200};
    EXPECT_TRUE(c.check(relative)) << "at (" << relative.x << ", " << relative.y << ") from the emitter";
  }
}

TEST_F(ParticleSystemTest, RadialModeSpiralsFromMaxToMinRadius) {
  // Starts on radius 100 at angle 0, ends on radius 0 after 2 s, turning 90 degrees a second.
  auto ps = load(uniqueName("radial"), steadyPlist(integer("emitterType", 1) + real("maxRadius", 100) +
                                                       real("minRadius", 0) + real("rotatePerSecond", 90),
                                                   2.0, 0.25));
  struct Moment {
    int frames;
    // The radius shrinks from 100 to 0 over 2 s while the angle grows by 90 degrees a second, and
    // the particle sits on the opposite side, at minus radius times cosine and sine. After one
    // frame that is radius 87.5 at 22.5 degrees; after four, radius 50 at 90 degrees, so (0, -50);
    // after six, radius 25 at 135 degrees, so (17.68, -17.68).
    float x, y;
  };
  // The particle is born in the first quarter second and has aged one frame by the first look.
  const Moment moments[] = {{1, -87.5f * std::cos(0.3926991f), -87.5f * std::sin(0.3926991f)},
                            {4, 0, -50},
                            {6, 17.67767f, -17.67767f}};
  int done = 0;
  for (const Moment& m : moments) {
    // The frame counts in the table are totals from the start, so just the difference is stepped.
    step(*ps, 0.25f, m.frames - done);
    done = m.frames;
    SCOPED_TRACE("after " + std::to_string(m.frames) + " frames");
    const auto quads = drawn(*ps);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(centre(quads[0]).x, m.x, 1e-2);
    EXPECT_NEAR(centre(quads[0]).y, m.y, 1e-2);
  }
}

TEST_F(ParticleSystemTest, ColourAndSizeMoveFromStartToFinishOverTheLife) {
  auto ps =
      load(uniqueName("fade"),
           steadyPlist(real("startColorRed", 1) + real("startColorGreen", 0) + real("startColorBlue", 0) +
                           real("startColorAlpha", 1) + real("finishColorRed", 0) +
                           real("finishColorGreen", 0) + real("finishColorBlue", 1) +
                           real("finishColorAlpha", 0) + real("finishParticleSize", 30) +
                           integer("blendFuncSource", 1) + integer("blendFuncDestination", 1),
                       1.0, 0.25));
  ps->setScale(2);
  ps->update(0.25f);  // born, and a quarter of its life gone
  auto quads = drawn(*ps);
  ASSERT_EQ(quads.size(), 1u);
  // At a quarter of the life red has fallen to 0.75 * 255 = 191 and blue has risen to 0.25 * 255 =
  // 64. Alpha falls along with red. The tolerance of 1 allows for either way of rounding.
  EXPECT_NEAR(quads[0].tint.r, 191, 1);
  EXPECT_EQ(quads[0].tint.g, 0);
  EXPECT_NEAR(quads[0].tint.b, 64, 1);
  EXPECT_NEAR(quads[0].tint.a, 191, 1);
  EXPECT_NEAR(quads[0].dst.size.width, 2 * 15.0f, 1e-3) << "size 10 to 30, and the node's scale of 2";
  EXPECT_EQ(quads[0].blend, BlendMode::Additive);

  // Three quarters of the life are gone: red and blue have changed places, and the size is 10 +
  // 0.75 * 20 = 25 before the node's scale. The particle is still alive, which the opacity check
  // below relies on.
  ps->update(0.5f);
  quads = drawn(*ps);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].tint.r, 64, 1);
  EXPECT_NEAR(quads[0].tint.b, 191, 1);
  EXPECT_NEAR(quads[0].dst.size.width, 2 * 25.0f, 1e-3);
  EXPECT_NEAR(quads[0].dst.size.height, 2 * 25.0f, 1e-3);

  ps->setOpacity(0);
  // A fully transparent particle is still drawn, as a quad with alpha 0.
  EXPECT_EQ(drawn(*ps)[0].tint.a, 0) << "the node's opacity fades the whole effect";
}

TEST_F(ParticleSystemTest, SizeStaysWhenTheFinishSizeIsLeftOut) {
  // Variance 4 around a starting size of 10 gives sizes from 6 to 14. Emission for 1 s at four a
  // second makes four particles.
  auto ps = load(uniqueName("steady_size"), steadyPlist(real("startParticleSizeVariance", 4), 10, 1.0));
  step(*ps, 0.25f, 4);
  const auto early = drawn(*ps);
  // Two more seconds are well within the life of 10 s, so the same four particles are drawn and
  // can be compared by index.
  step(*ps, 0.25f, 8);
  const auto late = drawn(*ps);
  ASSERT_EQ(early.size(), 4u);
  ASSERT_EQ(late.size(), 4u);
  for (std::size_t i = 0; i < early.size(); ++i) {
    // Without a finish size each particle must hold the size it was born with, so a drift towards
    // -1 or towards the mean would fail here.
    EXPECT_EQ(early[i].dst.size.width, late[i].dst.size.width);
    EXPECT_GE(early[i].dst.size.width, 6.0f);
    EXPECT_LE(early[i].dst.size.width, 14.0f);
  }
}

TEST_F(ParticleSystemTest, SourcePositionVarianceSpreadsBirthplacesWithinTheBox) {
  auto ps =
      load(uniqueName("spread"),
           plistOf(integer("maxParticles", 200) + real("emissionRate", 400) + real("particleLifespan", 10) +
                   real("startParticleSize", 4) + real("sourcePositionVariancex", 40) +
                   real("sourcePositionVariancey", 10) + text("textureFileName", "spark.png")));
  // One step of 0.5 s at 400 a second fills the pool of 200 exactly. The particles have no speed
  // or gravity, so where they are drawn is where they were born.
  ps->update(0.5f);
  const auto quads = drawn(*ps);
  ASSERT_EQ(quads.size(), 200u);
  // Starting values far beyond the box on the wrong side, so the first quad replaces all four.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const DrawnQuad& q : quads) {
    const eng::Vec2 c = centre(q);
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  // The variance counts in both directions from the emitter, so the box is 80 by 20 around the
  // origin.
  EXPECT_GE(minX, -40.0f);
  EXPECT_LE(maxX, 40.0f);
  EXPECT_GE(minY, -10.0f);
  EXPECT_LE(maxY, 10.0f);
  // Reading the variance as the full width would keep the spread at 40 or less and fail here,
  // though it would pass the four bounds above.
  EXPECT_GT(maxX - minX, 60.0f) << "the spread uses most of the box";
  EXPECT_GT(maxY - minY, 15.0f);
}

}  // namespace
