#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/image_cache.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
float radians(float degrees) {
  return degrees * kPi / 180.0f;
}

std::uint8_t toByte(float unit) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleDescriptionCache& descriptions, const std::string& file)
    : description_(descriptions.get(file)) {
  scheduleUpdate();
  if (!description_) return;
  ImageCache& cache = descriptions.images();
  if (!description_->textureImage.empty()) {
    texture_ = cache.getFromMemory(file + "#texture", description_->textureImage);
  } else {
    texture_ = cache.get(description_->textureFileName);
  }
  // A file may ask for an absurd pool; the vector grows as needed past a sensible start.
  particles_.reserve(std::min<std::size_t>(static_cast<std::size_t>(description_->maxParticles), 1024));
  active_ = true;
}

bool ParticleSystem::isActive() const {
  return active_;
}

float ParticleSystem::randomMinus1To1() {
  // mt19937's sequence is fixed by the standard, the distributions' mapping is not: doing the mapping
  // here keeps effects identical across standard libraries and backends.
  return static_cast<float>(static_cast<double>(random_()) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::emitParticle() {
  const ParticleDescription& d = *description_;
  Particle p;
  p.timeToLive = std::max(0.0f, d.life + d.lifeVariance * randomMinus1To1());
  p.origin = {d.sourcePositionVariance.x * randomMinus1To1(), d.sourcePositionVariance.y * randomMinus1To1()};
  p.position = p.origin;

  auto vary = [this](float base, float variance) { return base + variance * randomMinus1To1(); };
  auto unitColor = [&](const ParticleColor& base, const ParticleColor& variance) {
    return ParticleColor{
        std::clamp(vary(base.r, variance.r), 0.0f, 1.0f), std::clamp(vary(base.g, variance.g), 0.0f, 1.0f),
        std::clamp(vary(base.b, variance.b), 0.0f, 1.0f), std::clamp(vary(base.a, variance.a), 0.0f, 1.0f)};
  };
  // A particle that dies in the frame it is born still needs finite rates of change.
  const float life = std::max(p.timeToLive, 1e-6f);
  const ParticleColor start = unitColor(d.startColor, d.startColorVariance);
  const ParticleColor finish = unitColor(d.finishColor, d.finishColorVariance);
  p.color = start;
  p.deltaColor = {(finish.r - start.r) / life, (finish.g - start.g) / life, (finish.b - start.b) / life,
                  (finish.a - start.a) / life};

  p.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
  if (d.finishSize != -1)
    p.deltaSize = (std::max(0.0f, vary(d.finishSize, d.finishSizeVariance)) - p.size) / life;
  p.rotation = vary(d.rotationStart, d.rotationStartVariance);
  p.deltaRotation = (vary(d.rotationEnd, d.rotationEndVariance) - p.rotation) / life;

  const float direction = radians(vary(d.angle, d.angleVariance));
  if (d.emitterType == ParticleDescription::Emitter::Gravity) {
    const float speed = vary(d.speed, d.speedVariance);
    p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
    p.radialAcceleration = vary(d.radialAcceleration, d.radialAccelVariance);
    p.tangentialAcceleration = vary(d.tangentialAcceleration, d.tangentialAccelVariance);
  } else {
    // The editors' radial emitter starts on the outer radius and spirals to the inner one.
    p.radius = vary(d.maxRadius, d.maxRadiusVariance);
    p.deltaRadius = (vary(d.minRadius, d.minRadiusVariance) - p.radius) / life;
    p.angle = direction;
    p.degreesPerSecond = radians(vary(d.rotatePerSecond, d.rotatePerSecondVariance));
    p.position = p.origin + Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
  const ParticleDescription& d = *description_;
  if (d.emitterType == ParticleDescription::Emitter::Gravity) {
    // Radial pushes away from the emitter, tangential turns a quarter to the left of it.
    Vec2 radial;
    const float distance = std::hypot(p.position.x, p.position.y);
    if (distance > 0) radial = {p.position.x / distance, p.position.y / distance};
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 acceleration =
        radial * p.radialAcceleration + tangential * p.tangentialAcceleration + d.gravity;
    p.velocity = p.velocity + acceleration * dt;
    p.position = p.position + p.velocity * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    p.position = p.origin + Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
  if (!description_ || dt <= 0) return;
  const ParticleDescription& d = *description_;

  if (active_) {
    // Only the part of the frame before the duration runs out emits, so a one-second burst gives
    // one second's worth of particles whatever the frame length.
    double emitTime = dt;
    const bool forever = d.duration < 0;
    if (!forever) emitTime = std::clamp(static_cast<double>(d.duration) - elapsed_, 0.0, emitTime);
    if (d.emissionRate > 0) {
      // The counter holds particles owed rather than seconds, so 400 a second for half a second is
      // 200 and not 199.999; the tolerance absorbs what rounding is left.
      constexpr double kRounding = 1e-9;
      const std::size_t capacity = static_cast<std::size_t>(d.maxParticles);
      // A full pool does not bank emission for later: the next free slot fills at the normal rate.
      if (particles_.size() < capacity) emitCounter_ += emitTime * d.emissionRate;
      while (particles_.size() < capacity && emitCounter_ >= 1 - kRounding) {
        emitParticle();
        emitCounter_ -= 1;
      }
      if (particles_.size() >= capacity) emitCounter_ = std::min(emitCounter_, 1.0);
    }
    elapsed_ += dt;
    if (!forever && elapsed_ >= d.duration) active_ = false;
  }

  // Swap-and-pop keeps removal cheap; the fixed seed still makes the order reproducible.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive > 0) {
      advance(p, dt);
      ++i;
    } else {
      p = particles_.back();
      particles_.pop_back();
    }
  }
}

void ParticleSystem::draw(RenderContext& context, const Transform& world) {
  if (!texture_ || particles_.empty()) return;
  const BlendMode blend = description_->blend();
  const Color3B nodeColor = color();
  const float nodeOpacity = opacity() / 255.0f;
  for (const Particle& p : particles_) {
    if (p.size <= 0) continue;
    const Vec2 centre = world.apply(p.position);
    const float w = p.size * world.sx, h = p.size * world.sy;
    const Rect dst{{centre.x - w / 2, centre.y - h / 2}, {w, h}};
    const Color4B tint{toByte(p.color.r * nodeColor.r / 255.0f), toByte(p.color.g * nodeColor.g / 255.0f),
                       toByte(p.color.b * nodeColor.b / 255.0f), toByte(p.color.a * nodeOpacity)};
    context.renderer().drawImage(*texture_, dst, tint, blend, p.rotation);
  }
}

void ParticleSystem::collectImages(std::vector<std::shared_ptr<const Image>>& out) const {
  if (texture_) out.push_back(texture_);
}

}  // namespace eng
