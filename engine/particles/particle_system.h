#pragma once
// Particle effects from ".plist" descriptions in the XML property-list format that particle editors
// write (gravity and radial emitters). A description that is missing or malformed is logged once and
// yields an empty effect that draws nothing and never ends badly. The random sequence is seeded from
// a fixed value per effect, so headless runs are deterministic.
//
// How an effect plays:
// - The emitter sits at the node's origin and particles live in the node's coordinates, so moving
//   or scaling the node carries its particles along. A radial particle circles its own birthplace
//   (the emitter plus the source position variance), from maxRadius in to minRadius over its life.
// - Emission is counted in particles owed, so rate × time particles come out whatever the frame
//   length; only the part of a frame before the duration ends emits, and a full pool does not save
//   up emission for later. isActive() turns false once the duration has passed (never for -1).
// - A particle is born and ages within the same frame; it is removed once its life has run out.
// - Drawing: each particle is the texture as a square of its current size (times the node's world
//   scale), tinted by its colour times the node's colour, its alpha times the node's opacity, and
//   turned by its rotation. The description's blend() picks the mode.
// - The texture: textureImageData when the file embeds one (cached as "FILE#texture"), otherwise
//   textureFileName through the image cache. The description itself comes from a
//   ParticleDescriptionCache, which reads each file once and reports a bad one once.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/particles/particle_description.h"
#include "engine/particles/particle_description_cache.h"
#include "engine/renderer.h"

namespace eng {

class ParticleSystem : public Node {
 public:
  // The effect of assetRoot/file, its texture through the descriptions' image cache. Starts emitting
  // at once.
  ParticleSystem(ParticleDescriptionCache& descriptions, const std::string& file);
  static std::unique_ptr<ParticleSystem> create(ParticleDescriptionCache& descriptions,
                                                const std::string& file) {
    return std::make_unique<ParticleSystem>(descriptions, file);
  }
  bool isEmpty() const { return !description_; }  // the description could not be loaded
  bool isActive() const;                          // still emitting
  std::size_t particleCount() const { return particles_.size(); }
  const ParticleDescription* description() const { return description_.get(); }

  void update(float dt) override;
  void draw(RenderContext& context, const Transform& world) override;
  void collectImages(std::vector<std::shared_ptr<const Image>>& out) const override;

 private:
  // Complete here rather than in the .cpp: the inline particleCount() and the implicit destructor
  // need its size. Position is relative to the emitter (the node's origin), so moving the node carries
  // its particles along; origin is where the particle was spawned within the source variance.
  struct Particle {
    Vec2 origin;
    Vec2 position;
    ParticleColor color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    Vec2 velocity;  // gravity emitter
    float radialAcceleration = 0, tangentialAcceleration = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radial emitter
  };
  void emitParticle();
  void advance(Particle& particle, float dt) const;
  float randomMinus1To1();

  std::shared_ptr<const ParticleDescription> description_;
  std::shared_ptr<const Image> texture_;
  std::vector<Particle> particles_;
  std::mt19937 random_{20261223u};
  double elapsed_ = 0;
  double emitCounter_ = 0;
  bool active_ = false;
};

}  // namespace eng
