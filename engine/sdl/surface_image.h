#pragma once
// Copies an SDL surface of any pixel format into an engine Image (straight RGBA, rows top to
// bottom). Internal to engine/sdl.

#include <optional>
#include <string>

#include "engine/image.h"

struct SDL_Surface;

namespace eng::sdl {

// nullopt (with the reason in *error) if the pixels cannot be converted. Does not free the surface.
std::optional<Image> imageFromSurface(SDL_Surface* surface, std::string* error);

}  // namespace eng::sdl
