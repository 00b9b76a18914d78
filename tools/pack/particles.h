#pragma once
// The two particle descriptions and the soft sparkle both of them name.

#include <string>

#include "canvas.h"

namespace pack {

constexpr const char* kParticleTexture = "particle_texture.png";

// "right.plist" gets the golden burst of a find, any other name the hint's ring of light.
std::string particleDescription(const std::string& name);
// A four-pointed white star with a soft round glow; tinted by the descriptions' colours.
void paintSparkle(Canvas& canvas);

}  // namespace pack
