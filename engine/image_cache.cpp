#include "engine/image_cache.h"

#include <utility>

namespace eng {

namespace {

constexpr int kPlaceholderSquare = 8;

Image makePlaceholder() {
  const int n = ImageCache::kPlaceholderSize;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const bool magenta = ((x / kPlaceholderSquare) + (y / kPlaceholderSquare)) % 2 == 0;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return Image(n, n, std::move(rgba));
}

}  // namespace

ImageCache::ImageCache(ImageDecoder& decoder, std::string assetRoot)
    : decoder_(decoder), root_(std::move(assetRoot)) {}

std::shared_ptr<const Image> ImageCache::placeholder() {
  if (!placeholder_) placeholder_ = std::make_shared<const Image>(makePlaceholder());
  return placeholder_;
}

std::shared_ptr<const Image> ImageCache::get(const std::string& name) {
  auto found = images_.find(name);
  if (found != images_.end()) return found->second;

  const std::string path = root_.empty() ? name : root_ + "/" + name;
  std::string error;
  return remember(name, decoder_.decodeFile(path, &error));
}

std::shared_ptr<const Image> ImageCache::getFromMemory(const std::string& key,
                                                       const std::vector<std::uint8_t>& bytes) {
  auto found = images_.find(key);
  if (found != images_.end()) return found->second;

  std::string error;
  return remember(key, decoder_.decodeMemory(bytes, &error));
}

std::shared_ptr<const Image> ImageCache::remember(const std::string& key, std::optional<Image> decoded) {
  ++decodes_;
  std::shared_ptr<const Image> image;
  if (decoded) {
    image = std::make_shared<const Image>(std::move(*decoded));
  } else {
    if (reported_.first(key)) logLine("missing image: %s", key.c_str());
    image = placeholder();
  }
  images_.emplace(key, image);
  return image;
}

void ImageCache::purgeUnused() {
  // A placeholder entry is shared by every missing name, so its use count says nothing about one
  // name; those entries cost no memory and are always dropped. The names stay in reported_, so a
  // missing file that is asked for again is probed again but never logged twice.
  for (auto it = images_.begin(); it != images_.end();) {
    const bool unused = it->second == placeholder_ || it->second.use_count() == 1;
    it = unused ? images_.erase(it) : std::next(it);
  }
}

}  // namespace eng
