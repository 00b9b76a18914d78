#pragma once
// Colour emoji and lettering, rasterised once by SDL_ttf and kept as cairo surfaces. Painters run on
// several threads; the font library is not thread-safe, so every rasterisation happens under one lock
// and the results are shared.

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace pack {

class Glyphs {
 public:
  // emojiFont: NotoColorEmoji.ttf; textFont: a bold sans face for the words on buttons and pop-ups.
  Glyphs(const std::string& emojiFont, const std::string& textFont);
  ~Glyphs();
  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;

  bool ok() const { return emoji_ != nullptr && text_ != nullptr; }
  bool hasEmoji(char32_t codePoint);

  // The glyph at its native bitmap size (about 136 × 128); nullptr when the font lacks it.
  Surface emoji(char32_t codePoint);
  // White text at the given pixel size; tint it when drawing.
  Surface text(const std::string& words, int pixelSize);

 private:
  TTF_Font* textAt(int pixelSize);

  std::mutex lock_;
  TTF_Font* emoji_ = nullptr;
  std::string textPath_;
  TTF_Font* text_ = nullptr;
  std::map<int, TTF_Font*> textSizes_;
  std::map<char32_t, Surface> emojiCache_;
  std::map<std::pair<std::string, int>, Surface> textCache_;
};

}  // namespace pack
