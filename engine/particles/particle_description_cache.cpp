#include "engine/particles/particle_description_cache.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/image_cache.h"
#include "engine/log.h"

namespace eng {

namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

std::shared_ptr<const ParticleDescription> ParticleDescriptionCache::get(const std::string& file) {
  auto found = descriptions_.find(file);
  if (found != descriptions_.end()) return found->second;

  const std::string path = images_.assetRoot().empty() ? file : images_.assetRoot() + "/" + file;
  ++reads_;
  std::string reason;
  std::optional<ParticleDescription> parsed;
  if (auto text = readFile(path)) {
    parsed = parseParticleDescription(*text, &reason);
  } else {
    reason = "cannot read " + path;
  }
  if (!parsed) {
    if (images_.reports().first("particles:" + file))
      logLine("bad particle description: %s: %s", file.c_str(), reason.c_str());
    return nullptr;
  }
  auto description = std::make_shared<const ParticleDescription>(std::move(*parsed));
  descriptions_.emplace(file, description);
  return description;
}

}  // namespace eng
