/*
 * Rasterises emoji and words through SDL_ttf and hands them out as cairo surfaces. A request takes
 * the lock, looks in its cache and only on a miss renders and converts. Failures are cached as
 * null too, so callers must check the result. Fonts for lettering are opened once per pixel size
 * and stay open until the object goes.
 */
#include "glyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace pack {

namespace {

// SDL hands out straight alpha, cairo wants it premultiplied.
Surface toCairo(SDL_Surface* rendered) {
  if (!rendered) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  // This function owns the surface it is given and frees it here, before the conversion is
  // checked, so both outcomes release it.
  SDL_FreeSurface(rendered);
  if (!argb) return nullptr;
  Surface out = adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h));
  cairo_surface_flush(out.get());
  unsigned char* target = cairo_image_surface_get_data(out.get());
  const int stride = cairo_image_surface_get_stride(out.get());
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // Rows are found by each surface's own byte step, since pitch and stride may include padding
    // and need not agree.
    const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                              y * argb->pitch);
    auto* to = reinterpret_cast<std::uint32_t*>(target + y * stride);
    for (int x = 0; x < argb->w; ++x) {
      const std::uint32_t p = from[x];
      const std::uint32_t a = p >> 24;
      // White at alpha 128 becomes 128 in all three channels; fully transparent pixels become 0.
      const std::uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255,
                          b = (p & 255) * a / 255;
      to[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  // Cairo must be told that its pixels were changed directly, just as it was flushed before the
  // writing.
  cairo_surface_mark_dirty(out.get());
  return out;
}

}  // namespace

Glyphs::Glyphs(const std::string& emojiFont, const std::string& textFont) : textPath_(textFont) {
  // If the library cannot start, both fonts stay null and ok() reports false.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
  // The colour font is a bitmap font with one strike: 109 selects it, other sizes would be rescaled
  // badly or not at all, so glyphs are scaled by the painters instead.
  emoji_ = TTF_OpenFont(emojiFont.c_str(), 109);
  text_ = textAt(64);
}

Glyphs::~Glyphs() {
  if (emoji_) TTF_CloseFont(emoji_);
  // text_ is one of these fonts, as it was opened through textAt, so closing it separately would
  // free it twice.
  for (auto& [size, font] : textSizes_) TTF_CloseFont(font);
  emojiCache_.clear();
  textCache_.clear();
  TTF_Quit();
}

// Takes no lock itself: text() already holds the mutex, which is not recursive, and the
// constructor runs before the object is shared.
TTF_Font* Glyphs::textAt(int pixelSize) {
  auto known = textSizes_.find(pixelSize);
  if (known != textSizes_.end()) return known->second;
  TTF_Font* font = TTF_OpenFont(textPath_.c_str(), pixelSize);
  if (font) textSizes_.emplace(pixelSize, font);
  return font;
}

bool Glyphs::hasEmoji(char32_t codePoint) {
  std::lock_guard<std::mutex> hold(lock_);
  return emoji_ && TTF_GlyphIsProvided32(emoji_, codePoint);
}

Surface Glyphs::emoji(char32_t codePoint) {
  std::lock_guard<std::mutex> hold(lock_);
  auto known = emojiCache_.find(codePoint);
  if (known != emojiCache_.end()) return known->second;
  Surface made;
  if (emoji_ && TTF_GlyphIsProvided32(emoji_, codePoint)) {
    made = toCairo(TTF_RenderGlyph32_Blended(emoji_, codePoint, SDL_Color{255, 255, 255, 255}));
  }
  // A missing glyph is stored as null, so it is looked up in the font only once.
  emojiCache_.emplace(codePoint, made);
  return made;
}

Surface Glyphs::text(const std::string& words, int pixelSize) {
  std::lock_guard<std::mutex> hold(lock_);
  auto key = std::make_pair(words, pixelSize);
  auto known = textCache_.find(key);
  if (known != textCache_.end()) return known->second;
  TTF_Font* font = textAt(pixelSize);
  Surface made =
      font ? toCairo(TTF_RenderUTF8_Blended(font, words.c_str(), SDL_Color{255, 255, 255, 255})) : nullptr;
  textCache_.emplace(key, made);
  return made;
}

}  // namespace pack
