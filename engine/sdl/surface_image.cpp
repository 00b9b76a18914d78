#include "engine/sdl/surface_image.h"

#include <SDL.h>

#include <cstring>
#include <memory>

namespace eng::sdl {

std::optional<Image> imageFromSurface(SDL_Surface* surface, std::string* error) {
  // RGBA32 names the byte order in memory whatever the machine's endianness, which is what Image keeps.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
      SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) {
    if (error) *error = std::string("cannot convert the pixels: ") + SDL_GetError();
    return std::nullopt;
  }
  const int w = rgba->w, h = rgba->h;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(h));
  SDL_LockSurface(rgba.get());
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // Surface rows may be padded; the image's are not.
  for (int y = 0; y < h; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * rowBytes],
                src + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
  }
  SDL_UnlockSurface(rgba.get());
  return Image(w, h, std::move(pixels));
}

}  // namespace eng::sdl
