#pragma once
// The parsed form of a particle ".plist". Field names follow the keys of the file format.
// A key the file leaves out reads as 0, except for the defaults written below; the colour variances
// default to no spread (0) although ParticleColor itself starts white. Unknown keys are ignored; a
// numeric key whose value is not a number, a root that is not <plist><dict>, maxParticles <= 0, or no
// texture at all (neither textureFileName nor textureImageData) makes the file malformed. With no
// emissionRate and a life of 0, the rate is maxParticles per second, so the pool still fills.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace eng {

struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleDescription {
  // More than any effect on a phone draws; a larger maxParticles is clamped to it, so a damaged file
  // cannot ask for gigabytes.
  static constexpr int kMaxParticlesLimit = 100000;
  enum class Emitter { Gravity = 0, Radial = 1 };
  Emitter emitterType = Emitter::Gravity;
  int maxParticles = 0;
  float duration = -1;     // -1 = for ever
  float emissionRate = 0;  // particles per second; maxParticles / life when the file gives none
  float life = 0, lifeVariance = 0;
  float angle = 0, angleVariance = 0;
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  float radialAcceleration = 0, radialAccelVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelVariance = 0;
  float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;
  // finishSize -1 = each particle keeps its start size.
  float startSize = 0, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
  float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  ParticleColor startColor, startColorVariance, finishColor, finishColorVariance;
  Vec2 sourcePositionVariance;
  int blendSource = 0x0302, blendDestination = 0x0303;  // GL constants, as in the file
  BlendMode blend() const;
  std::string textureFileName;
  std::vector<std::uint8_t> textureImage;  // decoded PNG bytes from textureImageData, if embedded
};

// Parses the XML text of a description. nullopt with a reason in *error when it is not a usable one.
std::optional<ParticleDescription> parseParticleDescription(const std::string& xml, std::string* error);

// The numeric keys the parser reads, in alphabetical order; the two texture keys (textureFileName,
// textureImageData) come on top. Any other key is ignored.
std::vector<std::string> particleDescriptionNumberKeys();

// base64 text (whitespace ignored) to bytes; nullopt on a character outside the alphabet.
std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text);
// gzip or zlib data to bytes; bytes that are neither are returned unchanged (editors embed both).
std::optional<std::vector<std::uint8_t>> inflateMaybe(const std::vector<std::uint8_t>& bytes);

}  // namespace eng
