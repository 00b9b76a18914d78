#pragma once
// Particle effects from ".plist" descriptions in the XML property-list format that particle editors
// write (gravity and radial emitters). A description that is missing or malformed is logged once and
// yields an empty effect that draws nothing and never ends badly. The random sequence is seeded from
// a fixed value per effect, so headless runs are deterministic.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/particles/particle_description.h"
#include "engine/renderer.h"

namespace eng {

class Director;
class ImageCache;

class ParticleSystem : public Node {
 public:
  // Loads assetRoot/file through the cache (for its texture). Starts emitting at once.
  ParticleSystem(ImageCache& cache, const std::string& file);
  static std::unique_ptr<ParticleSystem> create(ImageCache& cache, const std::string& file) {
    return std::make_unique<ParticleSystem>(cache, file);
  }
  bool isEmpty() const { return !description_; }  // the description could not be loaded
  bool isActive() const;                          // still emitting
  std::size_t particleCount() const { return particles_.size(); }
  const ParticleDescription* description() const { return description_ ? &*description_ : nullptr; }

  void update(float dt) override;
  void draw(RenderContext& context, const Transform& world) override;
  void collectImages(std::vector<std::shared_ptr<const Image>>& out) const override;

 private:
  struct Particle;
  std::optional<ParticleDescription> description_;
  std::shared_ptr<const Image> texture_;
  std::vector<Particle> particles_;
  std::mt19937 random_{20261223u};
  double elapsed_ = 0;
  double emitCounter_ = 0;
  bool active_ = false;
};

}  // namespace eng
