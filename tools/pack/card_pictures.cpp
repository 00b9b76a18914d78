#include "card_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/sdl_services.h"
#include "files.h"

namespace fs = std::filesystem;

namespace pack {

namespace {

std::uint32_t fnv1a(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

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
  // The table is initialised once, which the language makes thread-safe for a local static, and is
  // only read afterwards, so this lookup needs no lock.
  auto known = kColors.find(category);
  if (known != kColors.end()) return known->second;
  const std::uint32_t h = fnv1a(category);
  // Setting the base at 128 keeps hashed colours as light as the label needs. The shifts take each
  // channel from different bits of the hash.
  return {static_cast<std::uint8_t>(128 + h % 128), static_cast<std::uint8_t>(128 + (h >> 8) % 128),
          static_cast<std::uint8_t>(128 + (h >> 16) % 128)};
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr makeSurface(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
}

// Splits a file name after blanks, underscores and hyphens, the places a reader expects a break.
std::vector<std::string> breakableParts(const std::string& text) {
  std::vector<std::string> parts;
  std::string current;
  // Adding the character before testing it keeps the separator on the part it ends, so no
  // character of the name is lost in wrapping.
  for (char c : text) {
    current += c;
    if (c == ' ' || c == '_' || c == '-') {
      parts.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

}  // namespace

// Tries sizes from 28 or the card's free height downwards and draws the first layout that fits.
// The private methods that use the fonts or the cache do not lock for themselves; they rely on
// draw() holding the lock.
class CardPainter::LabelWriter {
 public:
  explicit LabelWriter(std::unique_ptr<eng::FontRasterizer> fonts) : fonts_(std::move(fonts)) {}

  // Draws the text centred on the card, wrapped and shrunk until it fits inside the border; a card
  // too small for even the smallest size stays unlabelled.
  void draw(SDL_Surface* card, const std::string& text) {
    // Cards are made on several threads; the font service and the cache are shared.
    std::lock_guard<std::mutex> hold(lock_);
    const int maxWidth = card->w - 8;
    const int maxHeight = card->h - 8;
    // A card less than 15 pixels high leaves under 7 for text, so the loop body never runs.
    for (int size = std::min(28, maxHeight); size >= kSmallestSize; --size) {
      std::vector<std::shared_ptr<const eng::Image>> lines;
      if (!layout(text, size, maxWidth, maxHeight, &lines)) continue;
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

  // Call only with lock_ held, since it looks up and extends the shared cache. Failed renders are
  // stored as null and not repeated.
  std::shared_ptr<const eng::Image> render(const std::string& text, int size) {
    auto key = std::make_pair(text, size);
    auto cached = cache_.find(key);
    if (cached != cache_.end()) return cached->second;
    auto image = fonts_->renderText(text, "Arial", static_cast<float>(size), eng::Color3B{30, 30, 30});
    cache_.emplace(key, image);
    return image;
  }

  // On failure the list may hold the lines placed so far, so the caller must discard it.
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
        auto wider = render(current + part, size);
        // A failed render counts as too wide, so the line is closed before this part.
        if (!wider || wider->width() > maxWidth) {
          if (!flush(current)) return false;
          current.clear();
        }
      }
      current += part;
    }
    return current.empty() || flush(current);
  }

  static void blit(const eng::Image& text, SDL_Surface* card, int x, int y) {
    if (text.width() <= 0 || text.height() <= 0) return;
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(text.rgba().data()), text.width(),
                                           text.height(), 32, text.width() * 4, SDL_PIXELFORMAT_RGBA32);
    // Without a surface this line is left out, while the card itself is still saved.
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_Rect where{x, y, text.width(), text.height()};
    SDL_BlitSurface(source, nullptr, card, &where);
    SDL_FreeSurface(source);
  }

  std::mutex lock_;
  std::unique_ptr<eng::FontRasterizer> fonts_;
  std::map<std::pair<std::string, int>, std::shared_ptr<const eng::Image>> cache_;
};

namespace {

SurfacePtr makeCard(const AssetEntry& entry, CardPainter::LabelWriter& labels) {
  SurfacePtr card = makeSurface(entry.width, entry.height);
  if (!card) return card;
  const Rgb fill = categoryColor(entry.category);
  const SDL_PixelFormat* format = card->format;
  SDL_FillRect(card.get(), nullptr, SDL_MapRGBA(format, fill.r, fill.g, fill.b, 255));
  // Halving the sides limits the border on tiny cards; a side of 1 pixel gives 0 and skips the
  // edges.
  const int border = std::min({2, entry.width / 2, entry.height / 2});
  if (border > 0) {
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

bool savePicture(SDL_Surface* surface, const fs::path& target) {
  // The name is derived from the target, so threads writing different targets in one directory do
  // not share a temporary file. Two calls for the same target would, so they must not overlap.
  const fs::path temporary = target.parent_path() / (".partial-" + target.filename().string());
  if (IMG_SavePNG(surface, temporary.c_str()) != 0) {
    std::fprintf(stderr, "cannot write %s: %s\n", target.c_str(), IMG_GetError());
    return false;
  }
  return replaceIfChanged(temporary, target);
}

}  // namespace

CardPainter::CardPainter() : labels_(std::make_unique<LabelWriter>(eng::sdl::makeFontRasterizer())) {}
// Defined here, where LabelWriter is a complete type, because destroying the owned writer needs
// its full definition.
CardPainter::~CardPainter() = default;

// False when the surface could not be made or the file not saved; a card whose label did not fit
// still counts as written.
bool CardPainter::write(const AssetEntry& entry, const fs::path& target) {
  SurfacePtr card = makeCard(entry, *labels_);
  return card && savePicture(card.get(), target);
}

}  // namespace pack
