// Builds the placeholder art pack from the asset manifest, so the game is playable without its real
// art: every picture is a coloured card of its designed size labelled with its file name, and the two
// particle descriptions small emitters of a soft dot. The sounds come from tools/pack/make_sounds.sh.
//
//   make_placeholder_assets --manifest FILE --out DIR
//
// A file is only rewritten when its content would change, so a rebuild leaves the pack's timestamps
// alone. Exit code 0 when every file is in place, 1 on a usage error or a file that could not be made.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/asset_manifest.h"
#include "engine/sdl/sdl_services.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// 32-bit FNV-1a: each byte is mixed in by xor before the multiplication, which wraps modulo 2^32
// as unsigned arithmetic allows. The result is the same on every run and platform, which std::hash
// does not promise. The loop takes unsigned char so that bytes above 127 are not sign-extended.
std::uint32_t fnv1a(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

// False means the file could not be opened; an existing empty file succeeds with no bytes. Binary
// mode matters because the callers compare the result byte for byte.
bool readFile(const fs::path& path, Bytes* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Writes only when the bytes differ from what is on disk; true when the file now holds them.
bool writeIfChanged(const fs::path& path, const Bytes& bytes) {
  Bytes existing;
  // A missing file makes readFile fail, so it falls through to the write just like one with
  // different bytes.
  if (readFile(path, &existing) && existing == bytes) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Moves a freshly made temporary file over the target unless the target already holds the same bytes.
bool replaceIfChanged(const fs::path& temporary, const fs::path& target) {
  Bytes fresh, existing;
  std::error_code ignored;
  if (!readFile(temporary, &fresh)) return false;
  if (readFile(target, &existing) && existing == fresh) {
    // Dropping the new copy instead of renaming it keeps the target's timestamp. A failed removal
    // does not count, since the target is already right.
    fs::remove(temporary, ignored);
    return true;
  }
  // Here the error code decides the result: it converts to true on an error, so a clean rename
  // returns true.
  fs::rename(temporary, target, ignored);
  return !ignored;
}

// ---- pictures -------------------------------------------------------------------------------------

struct Rgb {
  std::uint8_t r, g, b;
};

// Light colours, so the dark label stays readable; one per kind of picture, so a misplaced card is
// spotted at a glance.
Rgb categoryColor(const std::string& category) {
  static const std::map<std::string, Rgb> kColors = {
      {"background", {176, 196, 222}},   {"menu", {255, 218, 185}},    {"map", {189, 229, 180}},
      {"marker", {255, 160, 122}},       {"button", {255, 236, 139}},  {"lock", {190, 190, 190}},
      {"stage-button", {173, 216, 230}}, {"panel", {205, 183, 158}},   {"popup", {221, 160, 221}},
      {"tick", {144, 238, 144}},         {"object", {255, 182, 193}},  {"thumbnail", {240, 200, 160}},
      {"clue", {255, 215, 0}},           {"body", {205, 92, 92}},      {"suspect", {176, 224, 230}},
      {"criminal", {210, 180, 140}},     {"jail", {169, 169, 169}},    {"stamp", {250, 128, 114}},
      {"lab", {152, 251, 152}},          {"puzzle", {230, 230, 250}},  {"piece", {135, 206, 250}},
      {"shirt", {218, 165, 32}},         {"message", {255, 250, 205}},
  };
  auto known = kColors.find(category);
  if (known != kColors.end()) return known->second;
  // A category outside the table still gets a steady colour of its own. Each channel takes seven
  // bits of the hash and adds 128, so it stays within 128 to 255 and the dark label remains
  // readable: a hash of 0x12345678 gives 248, 214, 180.
  const std::uint32_t h = fnv1a(category);
  return {static_cast<std::uint8_t>(128 + h % 128), static_cast<std::uint8_t>(128 + (h >> 8) % 128),
          static_cast<std::uint8_t>(128 + (h >> 16) % 128)};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// RGBA32 names the order of the bytes in memory on either endianness, which makeSoftDot relies on
// when it writes single channels. The pointer is null when SDL cannot make the surface, so callers
// must test it.
SurfacePtr makeSurface(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
}

// Splits a file name after blanks, underscores and hyphens, the places a reader expects a break.
std::vector<std::string> breakableParts(const std::string& text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    // The separator stays at the end of the part it closes, so joining the parts gives the text
    // back unchanged: "red_hat-2.png" becomes "red_", "hat-" and "2.png".
    current += c;
    if (c == ' ' || c == '_' || c == '-') {
      parts.push_back(current);
      current.clear();
    }
  }
  // Keeps the text after the last separator. A name that ends in a separator adds no empty part,
  // and an empty name gives no parts at all.
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// Writes a file name on a card. draw() tries font sizes from large to small, layout() breaks the
// name into lines for one size and reports whether they fit, render() supplies the line images
// through the cache, and blit() copies them onto the card.
class LabelWriter {
 public:
  explicit LabelWriter(std::unique_ptr<eng::FontRasterizer> fonts) : fonts_(std::move(fonts)) {}

  // Draws the text centred on the card, wrapped and shrunk until it fits inside the border; a card
  // too small for even the smallest size stays unlabelled.
  void draw(SDL_Surface* card, const std::string& text) {
    // Leaves 4 pixels free on each side: up to 2 for the border and the rest as a gap. A card 30
    // high starts at size 22, while one 14 high starts at 6, below the smallest size, so the loop
    // never runs.
    const int maxWidth = card->w - 8;
    const int maxHeight = card->h - 8;
    for (int size = std::min(28, maxHeight); size >= kSmallestSize; --size) {
      // Made anew for each size, because a layout that fails may already have added some lines.
      std::vector<std::shared_ptr<const eng::Image>> lines;
      if (!layout(text, size, maxWidth, maxHeight, &lines)) continue;
      // layout() has kept the total within maxHeight, so the first line starts at least 4 pixels
      // down. Two lines of 20 on a card 100 high start at 30 and 50.
      int total = 0;
      for (const auto& line : lines) total += line->height();
      int y = (card->h - total) / 2;
      for (const auto& line : lines) {
        blit(*line, card, (card->w - line->width()) / 2, y);
        y += line->height();
      }
      return;
    }
  }

 private:
  static constexpr int kSmallestSize = 7;

  // Text and size together form the key, as colour and font are the same for every label. A null
  // image is cached too, so a text that failed to render is not tried again.
  std::shared_ptr<const eng::Image> render(const std::string& text, int size) {
    auto key = std::make_pair(text, size);
    auto cached = cache_.find(key);
    if (cached != cache_.end()) return cached->second;
    auto image = fonts_->renderText(text, "Arial", static_cast<float>(size), eng::Color3B{30, 30, 30});
    cache_.emplace(key, image);
    return image;
  }

  // Fills each line greedily and fails as soon as one line is too wide or the lines together are
  // too high. With a width of 100 and parts about 40, 50 and 60 wide, the first two share a line
  // and the third starts the next.
  bool layout(const std::string& text, int size, int maxWidth, int maxHeight,
              std::vector<std::shared_ptr<const eng::Image>>* lines) {
    std::string current;
    int height = 0;
    auto flush = [&](const std::string& line) {
      auto image = render(line, size);
      if (!image || image->width() > maxWidth) return false;
      lines->push_back(image);
      height += image->height();
      return height <= maxHeight;
    };
    for (const std::string& part : breakableParts(text)) {
      if (!current.empty()) {
        // The joined text is measured by rendering it. The image is not wasted: if the line ends
        // there, flush() finds it in the cache.
        auto wider = render(current + part, size);
        if (!wider || wider->width() > maxWidth) {
          if (!flush(current)) return false;
          current.clear();
        }
      }
      // A part that starts a line is not measured here. If it is too wide by itself, flush()
      // rejects it and draw() goes on to a smaller size.
      current += part;
    }
    // The last line is still pending after the loop. An empty name succeeds with no lines, so
    // draw() then leaves the card bare.
    return current.empty() || flush(current);
  }

  static void blit(const eng::Image& text, SDL_Surface* card, int x, int y) {
    if (text.width() <= 0 || text.height() <= 0) return;
    // This surface borrows the image's pixels instead of copying them, so the image must outlive
    // it, and freeing it leaves the cached image intact. The cast is needed because SDL takes a
    // non-const pointer, though the blit only reads from it. The pitch expects rows without
    // padding.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(text.rgba().data()), text.width(),
                                           text.height(), 32, text.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!source) return;
    // Blending lets the card's colour show through the transparent parts of the text.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_Rect where{x, y, text.width(), text.height()};
    SDL_BlitSurface(source, nullptr, card, &where);
    SDL_FreeSurface(source);
  }

  std::unique_ptr<eng::FontRasterizer> fonts_;
  std::map<std::pair<std::string, int>, std::shared_ptr<const eng::Image>> cache_;
};

// Returns null when the surface cannot be made, which main counts as a failure of this one entry.
SurfacePtr makeCard(const AssetEntry& entry, LabelWriter& labels) {
  SurfacePtr card = makeSurface(entry.width, entry.height);
  if (!card) return card;
  const Rgb fill = categoryColor(entry.category);
  const SDL_PixelFormat* format = card->format;
  SDL_FillRect(card.get(), nullptr, SDL_MapRGBA(format, fill.r, fill.g, fill.b, 255));
  // Never more than half the card, so opposite edges do not cross: a card 3 pixels wide gets a
  // border of 1, and one 1 pixel wide gets none.
  const int border = std::min({2, entry.width / 2, entry.height / 2});
  if (border > 0) {
    // Three fifths of the fill colour, so 176 becomes 105. The channels are promoted to int before
    // the multiplication, so 176 * 3 does not wrap.
    const Uint32 dark = SDL_MapRGBA(format, fill.r * 3 / 5, fill.g * 3 / 5, fill.b * 3 / 5, 255);
    const SDL_Rect edges[4] = {{0, 0, entry.width, border},
                               {0, entry.height - border, entry.width, border},
                               {0, 0, border, entry.height},
                               {entry.width - border, 0, border, entry.height}};
    for (const SDL_Rect& edge : edges) SDL_FillRect(card.get(), &edge, dark);
  }
  labels.draw(card.get(), entry.name);
  return card;
}

// The particles' texture: a white dot whose alpha falls off smoothly to the rim.
SurfacePtr makeSoftDot(int width, int height) {
  SurfacePtr dot = makeSurface(width, height);
  if (!dot) return dot;
  // SDL requires the lock around direct pixel access for surfaces that need locking.
  SDL_LockSurface(dot.get());
  // The centre lies between pixels when the size is even: 32 pixels give 15.5, with a radius of
  // 16.
  const float cx = (width - 1) / 2.0f, cy = (height - 1) / 2.0f;
  const float radius = std::min(width, height) / 2.0f;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(dot->pixels) + y * dot->pitch;
    for (int x = 0; x < width; ++x) {
      const float d = std::hypot(x - cx, y - cy) / radius;
      // Beyond the rim the square would grow again, so those pixels are set to zero explicitly.
      // Halfway out, d = 0.5 gives 0.25, stored as 64.
      const float a = d >= 1 ? 0.0f : (1 - d) * (1 - d);
      // Transparent pixels are white as well, so filtering the texture does not pull dark colour
      // into the rim.
      row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
      row[x * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  SDL_UnlockSurface(dot.get());
  return dot;
}

// The picture goes to a temporary file beside the target, so the rename stays within one directory
// and a failed save leaves the old picture untouched.
bool savePicture(SDL_Surface* surface, const fs::path& target) {
  const fs::path temporary = target.parent_path() / (".partial-" + target.filename().string());
  if (IMG_SavePNG(surface, temporary.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", target.c_str(), IMG_GetError());
    return false;
  }
  return replaceIfChanged(temporary, target);
}

// ---- particle descriptions ------------------------------------------------------------------------

struct PlistValue {
  const char* key;
  double value;
};

// Numbers are written in the order given, with the stream's default formatting. Keys and the
// texture name go in unescaped, so they must not contain XML markup characters.
std::string plistText(const std::vector<PlistValue>& values, const std::string& texture) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
  for (const PlistValue& v : values) {
    out << "  <key>" << v.key << "</key>\n  <real>" << v.value << "</real>\n";
  }
  out << "  <key>textureFileName</key>\n  <string>" << texture << "</string>\n</dict>\n</plist>\n";
  return out.str();
}

// Ties two places together: both descriptions refer to this file, and main draws the soft dot for
// the manifest entry of the same name.
const char* const kParticleTexture = "particle_texture.png";

// "right.plist": a short golden burst rising from the panel slot of a found object.
std::string sparklePlist() {
  return plistText({{"emitterType", 0},
                    {"maxParticles", 40},
                    {"duration", 1.0},
                    {"emissionRate", 40},
                    {"particleLifespan", 0.6},
                    {"particleLifespanVariance", 0.2},
                    {"angle", 90},
                    {"angleVariance", 60},
                    {"speed", 90},
                    {"speedVariance", 30},
                    {"gravityx", 0},
                    {"gravityy", -120},
                    {"sourcePositionVariancex", 30},
                    {"sourcePositionVariancey", 10},
                    {"startParticleSize", 18},
                    {"startParticleSizeVariance", 6},
                    {"finishParticleSize", 4},
                    {"startColorRed", 1},
                    {"startColorGreen", 0.85},
                    {"startColorBlue", 0.3},
                    {"startColorAlpha", 1},
                    {"finishColorRed", 1},
                    {"finishColorGreen", 1},
                    {"finishColorBlue", 1},
                    {"finishColorAlpha", 0},
                    {"blendFuncSource", 770},
                    {"blendFuncDestination", 1}},
                   kParticleTexture);
}

// "Hint_Partical.plist": a ring of light circling the hinted object.
std::string hintSwirlPlist() {
  // Uses the radius and rotation keys where the sparkle uses speed and gravity. At 240 degrees per
  // second, a particle living 1 second makes two thirds of a turn while it moves from radius 70 in
  // to 10.
  return plistText({{"emitterType", 1},
                    {"maxParticles", 60},
                    {"duration", 1.0},
                    {"emissionRate", 60},
                    {"particleLifespan", 1.0},
                    {"particleLifespanVariance", 0.2},
                    {"angle", 0},
                    {"angleVariance", 360},
                    {"maxRadius", 70},
                    {"maxRadiusVariance", 10},
                    {"minRadius", 10},
                    {"rotatePerSecond", 240},
                    {"rotatePerSecondVariance", 30},
                    {"startParticleSize", 20},
                    {"startParticleSizeVariance", 6},
                    {"finishParticleSize", 6},
                    {"startColorRed", 0.6},
                    {"startColorGreen", 0.9},
                    {"startColorBlue", 1},
                    {"startColorAlpha", 1},
                    {"finishColorRed", 1},
                    {"finishColorGreen", 1},
                    {"finishColorBlue", 1},
                    {"finishColorAlpha", 0},
                    {"blendFuncSource", 770},
                    {"blendFuncDestination", 1}},
                   kParticleTexture);
}

// Only the exact name of the hint file, spelled as here, selects the swirl. Every other particle
// entry gets the sparkle.
bool makeParticle(const std::string& name, const fs::path& target) {
  const std::string text = name == "Hint_Partical.plist" ? hintSwirlPlist() : sparklePlist();
  return writeIfChanged(target, Bytes(text.begin(), text.end()));
}

// ---- driver ---------------------------------------------------------------------------------------

struct Options {
  std::string manifest, out;
};

// Arguments come in flag and value pairs, and a repeated flag keeps its last value.
bool parseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--manifest") {
      options->manifest = argv[i + 1];
    } else if (flag == "--out") {
      options->out = argv[i + 1];
    } else {
      return false;
    }
  }
  // The program name plus whole pairs makes argc odd. This catches a last flag without a value,
  // which the loop never looks at: "--manifest a --out" gives an argc of 4.
  return (argc % 2 == 1) && !options->manifest.empty() && !options->out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: %s --manifest FILE --out DIR\n", argv[0]);
    return 1;
  }
  Bytes manifestBytes;
  if (!readFile(options.manifest, &manifestBytes)) {
    std::fprintf(stderr, "cannot read %s\n", options.manifest.c_str());
    return 1;
  }
  std::string error;
  const std::vector<AssetEntry> entries =
      parseAssetManifest(std::string(manifestBytes.begin(), manifestBytes.end()), &error);
  // The message, not the list, tells whether parsing failed.
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", options.manifest.c_str(), error.c_str());
    return 1;
  }
  std::error_code made;
  fs::create_directories(options.out, made);
  if (made) {
    std::fprintf(stderr, "cannot create %s: %s\n", options.out.c_str(), made.message().c_str());
    return 1;
  }

  // One writer serves the whole run, so cards share its cache.
  LabelWriter labels(eng::sdl::makeFontRasterizer());
  int failures = 0;
  for (const AssetEntry& entry : entries) {
    const fs::path target = fs::path(options.out) / entry.name;
    // Stays false for a type that no branch handles, so an unknown type is reported as a failure.
    bool ok = false;
    if (entry.type == "image") {
      SurfacePtr picture =
          entry.name == kParticleTexture ? makeSoftDot(entry.width, entry.height) : makeCard(entry, labels);
      ok = picture && savePicture(picture.get(), target);
    } else if (entry.type == "sound") {
      continue;
    } else if (entry.type == "particle") {
      ok = makeParticle(entry.name, target);
    }
    if (!ok) {
      // A failed entry does not stop the run; the rest of the pack is still made and the exit code
      // tells of the failure.
      std::fprintf(stderr, "could not make %s\n", entry.name.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
