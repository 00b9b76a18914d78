#pragma once
// PNGs whose every pixel is chosen by the test, for checks that a solid colour cannot make (mirroring,
// row order, straight alpha).

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>

#include "engine/geometry.h"

namespace pattern_png {

// colourAt(x, y) gives the pixel at column x, row y counted from the top; alphaAt likewise.
template <class ColourAt, class AlphaAt>
bool write(const std::string& path, int width, int height, ColourAt colourAt, AlphaAt alphaAt) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      const eng::Color3B c = colourAt(x, y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = static_cast<Uint8>(alphaAt(x, y));
    }
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

template <class ColourAt>
bool write(const std::string& path, int width, int height, ColourAt colourAt) {
  return write(path, width, height, colourAt, [](int, int) { return 255; });
}

}  // namespace pattern_png
