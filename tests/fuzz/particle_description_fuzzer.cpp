// Any bytes as a particle description, and as the base64 / gzip text of an embedded texture: no
// crash, no sanitizer report, and whatever is accepted keeps the limits the description promises.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/particles/particle_description.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string error;
  const auto description = eng::parseParticleDescription(text, &error);
  if (description) {
    require(description->maxParticles > 0);
    require(description->maxParticles <= eng::ParticleDescription::kMaxParticlesLimit);
    require(!description->textureFileName.empty() || !description->textureImage.empty());
    require(std::isfinite(description->emissionRate));
  } else {
    require(!error.empty());
  }

  // The texture path on its own, which the XML rarely reaches with a well-formed stream.
  if (const auto bytes = eng::decodeBase64(text)) {
    require(bytes->size() <= text.size());
    (void)eng::inflateMaybe(*bytes);
  }
  (void)eng::inflateMaybe(std::vector<std::uint8_t>(data, data + size));
  return 0;
}
