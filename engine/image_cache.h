#pragma once
// Decodes each image file once and hands out shared images. A file that is missing or cannot be
// decoded is logged once as "missing image: NAME" and replaced by a visible placeholder of
// kPlaceholderSize pixels (magenta and black squares), so hit tests keep working and nothing crashes.
// purgeUnused() drops every image that only the cache still holds; the Director calls it when a scene
// switch completes, so memory follows the running scene instead of growing stage by stage.
// Placeholder entries are always dropped by a purge (they cost nothing); a missing name asked for
// again is probed again, so a file that appeared is found, but it is never logged twice.
// decodeCount() counts every attempt, the failed ones included.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"

namespace eng {

class ImageCache {
 public:
  static constexpr int kPlaceholderSize = 64;

  ImageCache(ImageDecoder& decoder, std::string assetRoot);
  // The image of an asset file name (relative to the asset root).
  std::shared_ptr<const Image> get(const std::string& name);
  // An image decoded from bytes (for example embedded in a particle description), cached under key.
  std::shared_ptr<const Image> getFromMemory(const std::string& key, const std::vector<std::uint8_t>& bytes);
  void purgeUnused();
  std::size_t size() const { return images_.size(); }
  bool contains(const std::string& name) const { return images_.count(name) != 0; }
  // How many times a file was actually decoded (for tests of the decode-once rule).
  int decodeCount() const { return decodes_; }
  const std::string& assetRoot() const { return root_; }
  std::shared_ptr<const Image> placeholder();
  // Problems already reported by whatever loads assets through this cache (images, particle
  // descriptions), so each is logged once per game rather than once per use.
  LogOnce& reports() { return reported_; }

 private:
  // Counts the decode and keeps its image under key, or the placeholder (logged once) if it failed.
  std::shared_ptr<const Image> remember(const std::string& key, std::optional<Image> decoded);

  ImageDecoder& decoder_;
  std::string root_;
  std::map<std::string, std::shared_ptr<const Image>> images_;
  std::shared_ptr<const Image> placeholder_;
  LogOnce reported_;
  int decodes_ = 0;
};

}  // namespace eng
