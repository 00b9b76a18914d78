#include "engine/particles/particle_description_cache.h"

#include <filesystem>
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

// A texture named by a description is a file of the pack: an absolute name, one that climbs out with
// "..", or one that resolves through a symlink to a place outside the pack is refused, so a downloaded
// pack cannot make the game read (and draw) an arbitrary file.
bool staysInPack(const std::string& root, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path relative = fs::path(name).lexically_normal();
  if (name.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  if (!relative.empty() && *relative.begin() == "..") return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root.empty() ? fs::path(".") : fs::path(root), ec);
  if (ec) return true;  // no pack to resolve against: the lexical check is all there is
  const fs::path resolved = fs::weakly_canonical(base / relative, ec);
  if (ec) return true;
  const fs::path inside = resolved.lexically_relative(base);
  return !inside.empty() && *inside.begin() != "..";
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
    if (parsed && parsed->textureImage.empty() &&
        !staysInPack(images_.assetRoot(), parsed->textureFileName)) {
      reason = "textureFileName " + parsed->textureFileName + " is outside the art pack";
      parsed.reset();
    }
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
