#pragma once
// Real PNG files for engine tests, written with SDL_image into a fresh directory per test, so the
// image cache and sprites decode exactly what a game's asset pack would hand them.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include "support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/geometry.h"

namespace test_images {

using TempDir = test_support::TempDir;

// Writes a width x height PNG of one opaque colour; false if SDL could not write it.
inline bool writeSolidPng(const std::string& path, int width, int height, eng::Color3B color) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255));
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

inline bool writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

// One pixel of an RGBA frame (rows top to bottom) at a world point (origin bottom left).
struct Pixel {
  std::uint8_t r, g, b, a;
};
inline Pixel pixelAtWorld(const std::vector<std::uint8_t>& rgba, int worldWidth, int worldHeight, int x,
                          int y) {
  const std::size_t i = (static_cast<std::size_t>(worldHeight - 1 - y) * worldWidth + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

}  // namespace test_images
