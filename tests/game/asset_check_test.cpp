// The art-pack checker on a table of bad files, each put into an otherwise empty pack under a name the
// game asks for, with the game's real decoders; and on the pack the build generated, which must pass.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "content/asset_manifest.h"
#include "content/search_scene_data.h"
#include "engine/sdl/sdl_services.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Kind = AssetFinding::Kind;

// Feeds broken art packs to checkAssetPack and compares its report with a table of expected
// findings. Each row writes its bad file into a fresh directory, often by damaging a copy of a
// file from kPack, and returns the subject its finding must carry; the parameterized test then
// runs the check and looks for that subject. Three more tests cover the generated pack itself, a
// directory that does not exist, and a click too loud for the music. The decoders are made once
// for the whole table and shared by its rows.
const fs::path kPack = FIVECASES_TEST_ASSETS;

// The first picture of a category, so the table follows the manifest's names and sizes.
const AssetEntry& firstOf(const std::string& category) {
  for (const AssetEntry& entry : assetManifest()) {
    if (entry.category == category) return entry;
  }
  // A category that left the manifest throws here, so the row fails with the category's name.
  throw std::runtime_error("no picture of category " + category);
}

std::string readBytes(const fs::path& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
  // not an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are on file
  // before the checker reads them.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A striped picture, so a codec has something to compress.
void writePicture(const fs::path& path, int width, int height, bool jpeg = false) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), &SDL_FreeSurface);
  // A failed ASSERT returns from this function only, not from the row that called it; it also
  // needs the function to return void.
  ASSERT_TRUE(surface);
  for (int y = 0; y < height; ++y) {
    SDL_Rect row{0, y, width, 1};
    // Red climbs by 7 a row and wraps at 256: row 36 has 252, row 37 has 3.
    SDL_FillRect(surface.get(), &row, SDL_MapRGBA(surface->format, y * 7 % 256, 90, 200, 255));
  }
  const int saved =
      jpeg ? IMG_SaveJPG(surface.get(), path.c_str(), 90) : IMG_SavePNG(surface.get(), path.c_str());
  ASSERT_EQ(saved, 0) << IMG_GetError();
}

std::string cut(const std::string& bytes, double fraction) {
  // The length is rounded down: 4001 bytes at 0.5 keep 2000.
  return bytes.substr(0, static_cast<std::size_t>(bytes.size() * fraction));
}

std::string garbage(std::size_t n) {
  std::string bytes(n, '\0');
  // The fixed seed gives the same bytes on every run, so a row expecting "unknown data" cannot
  // pass or fail by luck.
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short cycles.
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // Only the first match is replaced; without a match the text comes back unchanged.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// right.plist of the generated pack with one key's value changed, or the key and value taken out.
std::string particleWith(const std::string& key, const std::string& valueXml) {
  std::string text = readBytes(kPack / "right.plist");
  const std::size_t keyAt = text.find("<key>" + key + "</key>");
  // A key the plist lacks is put in right after the first <dict>, which opens the outermost
  // dictionary.
  if (keyAt == std::string::npos) {
    return replaced(text, "<dict>", "<dict>\n  <key>" + key + "</key>\n  " + valueXml);
  }
  // Relies on the key and its value standing on two consecutive lines: the inner search finds the
  // end of the key's line, the outer one the end of the value's. A value spread over more lines
  // would leave its rest behind.
  const std::size_t valueEnd = text.find('\n', text.find('\n', keyAt) + 1);
  // An empty valueXml drops the pair. The tail begins with the line break after the old value, so
  // the next key keeps its own line.
  return text.substr(0, keyAt) + (valueXml.empty() ? "" : "<key>" + key + "</key>\n  " + valueXml) +
         text.substr(valueEnd);
}

// A description with the texture it names beside it, so only what was changed is wrong.
void writeParticle(const fs::path& pack, const std::string& text) {
  writeBytes(pack / "right.plist", text);
  // copy_file throws if the target already exists, so this works once per pack.
  fs::copy_file(kPack / "particle_texture.png", pack / "particle_texture.png");
}

// The length of the MPEG layer III frame at `at` of an MPEG 1 file at 44.1 kHz (as lame writes it).
std::size_t frameLength(const std::string& mp3, std::size_t at) {
  static constexpr int kKbps[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(mp3[at + i]); };
  EXPECT_EQ(byte(0), 0xff);
  // The division below is by a fixed 44100, so a frame at another rate would put every later
  // offset wrong.
  EXPECT_EQ((byte(2) >> 2) & 3, 0) << "44.1 kHz";
  // The high four bits of the third byte pick the bit rate and bit 1 adds a padding byte. With
  // 0x92 that is index 9, 128 kbps: 144000 * 128 / 44100 is 417 in whole numbers, plus 1 makes
  // 418.
  return static_cast<std::size_t>(144000 * kKbps[byte(2) >> 4] / 44100 + ((byte(2) >> 1) & 1));
}

// One row of the table. The subject that make returns has to equal the finding's subject exactly;
// it is mostly a file name, but the missing animation frame is reported under the screen's id.
struct BadPackCase {
  const char* label;
  std::function<std::string(const fs::path& pack)> make;  // writes the bad files; returns the subject
  Kind kind;
  const char* message;  // a part of the finding's message
};

// The rows hold functions, so building the list touches no files; each pack is written only when
// its test runs.
std::vector<BadPackCase> badPackCases() {
  return {
      {"JpegNamedPng",
       [](const fs::path& pack) {
         const AssetEntry& e = firstOf("object");
         // The size is the designed one, so the format is all that is wrong.
         writePicture(pack / e.name, e.width, e.height, true);
         return e.name;
       },
       Kind::Error, "not a PNG (a JPEG picture)"},
      {"TextNamedPng",
       [](const fs::path& pack) {
         writeBytes(pack / "mainscreen_bg.png", "this is a picture, honestly\n");
         return std::string("mainscreen_bg.png");
       },
       Kind::Error, "not a PNG (text)"},
      {"BackgroundTwiceTheSize",
       [](const fs::path& pack) {
         // Twice 1024x768 keeps the shape, yet for a background even that is an error.
         writePicture(pack / "mainscreen_bg.png", 2048, 1536);
         return std::string("mainscreen_bg.png");
       },
       Kind::Error,
       "2048x1536, designed 1024x768 (the game needs a background at exactly its designed size)"},
      {"ObjectOfAnotherShape",
       [](const fs::path& pack) {
         const AssetEntry& e = firstOf("object");
         // Tripling the width alone changes the ratio of the sides, which gives the "another
         // shape" message instead of the size one.
         writePicture(pack / e.name, e.width * 3, e.height);
         return e.name;
       },
       Kind::Error, "(another shape"},
      {"ObjectUniformlyScaled",
       [](const fs::path& pack) {
         const AssetEntry& e = firstOf("object");
         writePicture(pack / e.name, e.width * 2, e.height * 2);
         return e.name;
       },
       Kind::Error, "at exactly its designed size)"},
      {"DecorationUniformlyScaled",
       [](const fs::path& pack) {
         const AssetEntry& e = firstOf("menu");
         // The same doubling that is an error for an object is only a warning here, and the
         // message gives the factor, 2.00.
         writePicture(pack / e.name, e.width * 2, e.height * 2);
         return e.name;
       },
       Kind::Warning, "(drawn 2.00 times its designed size)"},
      {"TruncatedPng",
       [](const fs::path& pack) {
         writeBytes(pack / "mainscreen_bg.png", cut(readBytes(kPack / "mainscreen_bg.png"), 0.5));
         return std::string("mainscreen_bg.png");
       },
       Kind::Error, "truncated PNG"},
      {"PngWithADamagedByte",
       [](const fs::path& pack) {
         std::string png = readBytes(kPack / "mainscreen_bg.png");
         // Flips a single bit. The length and the chunk layout stay right, so the checksum is what
         // gives the damage away; the middle of the file has to lie in an IDAT chunk for the
         // expected message.
         png[png.size() / 2] = static_cast<char>(png[png.size() / 2] ^ 0x40);
         writeBytes(pack / "mainscreen_bg.png", png);
         return std::string("mainscreen_bg.png");
       },
       Kind::Error, "damaged PNG (chunk IDAT fails its CRC)"},
      {"TruncatedWav",
       [](const fs::path& pack) {
         writeBytes(pack / "Stamp.wav", cut(readBytes(kPack / "Stamp.wav"), 0.4));
         return std::string("Stamp.wav");
       },
       Kind::Error, "truncated WAV (the data chunk holds"},
      {"GarbageWav",
       [](const fs::path& pack) {
         writeBytes(pack / "Stamp.wav", garbage(4000));
         return std::string("Stamp.wav");
       },
       Kind::Error, "not a WAV (unknown data)"},
      {"Mp3NamedWav",
       [](const fs::path& pack) {
         writeBytes(pack / "Stamp.wav", readBytes(kPack / "fire.mp3"));
         return std::string("Stamp.wav");
       },
       Kind::Error, "not a WAV (an MP3 sound)"},
      {"WavInAnEncodingNoDecoderKnows",
       [](const fs::path& pack) {
         std::string wav = readBytes(kPack / "Stamp.wav");
         // The tag is stored low byte first, so 0x34 and 0x12 make 0x1234.
         wav[20] = 0x34;  // the format tag of the "fmt " chunk
         wav[21] = 0x12;
         writeBytes(pack / "Stamp.wav", wav);
         return std::string("Stamp.wav");
       },
       Kind::Error, "does not decode ("},
      {"WavWithNoSamples",
       [](const fs::path& pack) {
         std::string wav = readBytes(kPack / "Stamp.wav").substr(0, 44);  // "RIFF", "fmt " and "data"
         // The edits below use fixed offsets, which hold only if the data chunk follows a 16-byte
         // "fmt " chunk directly.
         EXPECT_EQ(wav.substr(36, 4), "data");
         // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36 = 0x24. The explicit length 4
         // keeps the zero bytes, at which a C string would end.
         wav.replace(4, 4, std::string("\x24\0\0\0", 4));  // the RIFF chunk: 36 bytes
         wav.replace(40, 4, std::string("\0\0\0\0", 4));   // the data chunk: empty
         writeBytes(pack / "Stamp.wav", wav);
         return std::string("Stamp.wav");
       },
       Kind::Error, "holds no sound"},
      {"TruncatedMp3",
       [](const fs::path& pack) {
         writeBytes(pack / "BGM.mp3", cut(readBytes(kPack / "BGM.mp3"), 0.3));
         return std::string("BGM.mp3");
       },
       Kind::Error, "truncated MP3 (frame "},
      {"Mp3CutBetweenTwoFrames",
       [](const fs::path& pack) {
         // The encoder's information frame and the music's first 39 frames, each whole.
         const std::string mp3 = readBytes(kPack / "BGM.mp3");
         std::size_t at = 0;
         // Steps from frame to frame, starting with one at byte 0. The 40 steps take in the
         // information frame and 39 of music, hence "39 of the" in the message.
         for (int frame = 0; frame < 40; ++frame) at += frameLength(mp3, at);
         writeBytes(pack / "BGM.mp3", mp3.substr(0, at));
         return std::string("BGM.mp3");
       },
       Kind::Error, "truncated MP3 (39 of the "},
      {"GarbageMp3",
       [](const fs::path& pack) {
         writeBytes(pack / "fire.mp3", garbage(6000));
         return std::string("fire.mp3");
       },
       Kind::Error, "not an MP3 (unknown data)"},
      {"Mp3WithGarbageAfterItsFrames",
       [](const fs::path& pack) {
         // The original frames stay whole, so the walk over them must run on to the appended bytes
         // to find the fault.
         writeBytes(pack / "fire.mp3", readBytes(kPack / "fire.mp3") + garbage(700));
         return std::string("fire.mp3");
       },
       Kind::Error, "damaged MP3 (no frame at byte"},
      {"MissingFrame",
       [](const fs::path& pack) {
         const SearchSceneData& stage = searchSceneDataFor(2, 3);
         // Frames are numbered from 1. The expected "frame 3 of 5" ties this row to a stage with
         // five of them.
         for (int n = 1; n <= stage.backgroundFrameCount; ++n) {
           if (n != 3) fs::copy_file(kPack / stage.backgroundFrame(n), pack / stage.backgroundFrame(n));
         }
         return stage.screenId + " animation";
       },
       Kind::Error, "frame 3 of 5 missing ("},
      {"ParticleWithoutMaxParticles",
       [](const fs::path& pack) {
         writeParticle(pack, particleWith("maxParticles", ""));
         return std::string("right.plist");
       },
       Kind::Error, "(maxParticles must be above 0)"},
      {"ParticleWithoutLifespan",
       [](const fs::path& pack) {
         writeParticle(pack, particleWith("particleLifespan", ""));
         return std::string("right.plist");
       },
       Kind::Error, "particleLifespan is not above 0"},
      {"ParticleWithANonNumber",
       [](const fs::path& pack) {
         writeParticle(pack, particleWith("speed", "<real>fast</real>"));
         return std::string("right.plist");
       },
       Kind::Error, "(value of speed is not a number)"},
      {"ParticleWithBadBase64",
       [](const fs::path& pack) {
         // The texture file is left out here; '*' is not in the base64 alphabet, so decoding the
         // embedded data already fails.
         writeBytes(pack / "right.plist",
                    particleWith("textureImageData", "<string>H4sI*not-base64*</string>"));
         return std::string("right.plist");
       },
       Kind::Error, "(textureImageData is not base64)"},
      {"ParticleWithBadGzip",
       [](const fs::path& pack) {
         // "H4sIAAAAAAAA" is a gzip header; what follows it is no deflate stream.
         writeBytes(pack / "right.plist",
                    particleWith("textureImageData", "<string>H4sIAAAAAAAAA/////////8=</string>"));
         return std::string("right.plist");
       },
       Kind::Error, "(textureImageData does not inflate)"},
      {"ParticleTextureOutsideThePack",
       [](const fs::path& pack) {
         writeParticle(pack, particleWith("textureFileName", "<string>../secret.png</string>"));
         return std::string("right.plist");
       },
       Kind::Error, "textureFileName \"../secret.png\" is not a file name of the pack"},
      {"ParticleTextureNotInThePack",
       [](const fs::path& pack) {
         // The description is intact; leaving out the texture it names is the only fault.
         writeBytes(pack / "right.plist", readBytes(kPack / "right.plist"));
         return std::string("right.plist");
       },
       Kind::Error, "is not in the pack"},
      {"NotXml",
       [](const fs::path& pack) {
         // Half a plist leaves its elements unclosed, which no XML parser accepts.
         writeBytes(pack / "Hint_Partical.plist", cut(readBytes(kPack / "Hint_Partical.plist"), 0.5));
         return std::string("Hint_Partical.plist");
       },
       Kind::Error, "(not XML"},
  };
}

class BadPack : public ::testing::TestWithParam<BadPackCase> {
 protected:
  // GoogleTest makes a new fixture object for each row, so the decoders are static. release()
  // hands their ownership to these pointers, and TearDownTestSuite deletes them after the last
  // row.
  static void SetUpTestSuite() {
    images_ = eng::sdl::makeImageDecoder().release();
    sounds_ = eng::sdl::makeSoundDecoder().release();
  }
  static void TearDownTestSuite() {
    delete images_;
    delete sounds_;
  }
  static eng::ImageDecoder* images_;
  static eng::SoundDecoder* sounds_;
};

eng::ImageDecoder* BadPack::images_ = nullptr;
eng::SoundDecoder* BadPack::sounds_ = nullptr;

TEST_P(BadPack, GivesItsDocumentedFinding) {
  test_support::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string subject = GetParam().make(dir.path());
  const AssetCheckReport report = checkAssetPack(dir.path(), *images_, *sounds_);
  // This holds for the warning row too, because the rest of its pack is missing.
  EXPECT_FALSE(report.complete());
  // Every manifest entry counts as checked, present or not.
  EXPECT_EQ(report.checked, static_cast<int>(assetManifest().size()));
  std::vector<std::string> lines;
  for (const AssetFinding& finding : report.findings) {
    if (finding.subject == subject) lines.push_back(formatFinding(finding));
  }
  // One fault must give one finding, not a second as a consequence of the first. ASSERT, because
  // lines[0] is read below.
  ASSERT_EQ(lines.size(), 1u) << subject;
  const std::string expected =
      std::string(GetParam().kind == Kind::Error ? "error: " : "warning: ") + subject + ": ";
  // rfind from position 0 can match only at the start, so this tests the prefix: kind, then
  // subject.
  EXPECT_EQ(lines[0].rfind(expected, 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(GetParam().message), std::string::npos) << lines[0];
}

// GoogleTest finds this by the argument's namespace, so it has to stay beside BadPackCase; without
// it a failing row would be printed as raw bytes.
void PrintTo(const BadPackCase& c, std::ostream* os) {
  *os << c.label;
}

// The label ends the test's name, as in Files/BadPack.GivesItsDocumentedFinding/TruncatedWav, so
// labels must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Files, BadPack, ::testing::ValuesIn(badPackCases()),
                         [](const ::testing::TestParamInfo<BadPackCase>& info) { return info.param.label; });

TEST(AssetCheck, TheGeneratedPackPassesWithNothingToSay) {
  auto images = eng::sdl::makeImageDecoder();
  auto sounds = eng::sdl::makeSoundDecoder();
  const AssetCheckReport report = checkAssetPack(kPack.string(), *images, *sounds);
  // Warnings fail the test as well as errors, each with its own text.
  for (const AssetFinding& finding : report.findings) ADD_FAILURE() << formatFinding(finding);
  EXPECT_TRUE(report.complete());
  EXPECT_EQ(report.checked, static_cast<int>(assetManifest().size()));
}

TEST(AssetCheck, AMissingDirectoryIsOneErrorOfItsOwn) {
  auto images = eng::sdl::makeImageDecoder();
  auto sounds = eng::sdl::makeSoundDecoder();
  const AssetCheckReport report = checkAssetPack("/nonexistent/fivecases-pack", *images, *sounds);
  // The missing directory stands for everything in it: there must not be one finding per manifest
  // entry as well.
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(formatFinding(report.findings[0]), "error: /nonexistent/fivecases-pack: no such directory");
  EXPECT_FALSE(report.complete());
}

TEST(AssetCheck, SoundsThatClipOverTheMusicAreWarnedOf) {
  test_support::TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const fs::path pack = dir.path();
  // The music at its own level, and a click boosted to full scale with sox.
  fs::copy_file(kPack / "BGM.mp3", pack / "BGM.mp3");
  // gain -n -0.5 brings the peak to 0.5 dB below full scale, about 0.944 of it, and -D turns
  // dithering off. The quotes are needed for the space in the file name.
  const std::string command = "sox -D '" + (kPack / "Button Tap.wav").string() + "' '" +
                              (pack / "Button Tap.wav").string() + "' gain -n -0.5";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto images = eng::sdl::makeImageDecoder();
  auto sounds = eng::sdl::makeSoundDecoder();
  const AssetCheckReport report = checkAssetPack(pack.string(), *images, *sounds);
  std::vector<std::string> lines;
  for (const AssetFinding& finding : report.findings) {
    // The pack holds two files only, so errors about the others are expected and skipped.
    if (finding.kind == Kind::Warning) lines.push_back(formatFinding(finding));
  }
  // A single warning also means that the music at its own level draws none.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("warning: Button Tap.wav: peaks at ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("over the music"), std::string::npos) << lines[0];
}

}  // namespace
