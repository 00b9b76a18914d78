/*
 * Hands out shared images by name and keeps them for reuse, with a checkered placeholder for those
 * that cannot be used. get looks in images_, then in the failed set, then calls readFile, which
 * sizes a PNG from its header and leaves its pixels to be decoded later, possibly on a worker
 * thread. Shared holds what such a decode reports to, so it can outlive the cache. purgeUnused
 * drops images nobody else holds, spares reused ones up to a byte budget, and starts a new
 * generation.
 */
#include "engine/image_cache.h"

#include <algorithm>
#include <utility>

#include "engine/decode_ahead.h"
#include "engine/image_header.h"

namespace eng {

namespace {

constexpr int kPlaceholderSquare = 8;

// Magenta and black squares, opaque, so a hole in the art is plain to see.
std::vector<std::uint8_t> placeholderPixels(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel (0, 0) gives 0 and is magenta, (8, 0) gives 1 and is black, (8, 8) gives 2 and is
      // magenta again.
      const bool magenta = ((x / kPlaceholderSquare) + (y / kPlaceholderSquare)) % 2 == 0;
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return rgba;
}

std::string sizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string boundText() {
  return "larger than " + std::to_string(kMaxImageSide) + " px a side or " +
         std::to_string(kMaxImagePixels / (1024 * 1024)) + " Mpx";
}

}  // namespace

// Takes the lock itself, since a pending decode may call it from a worker; a caller must not
// already hold the mutex. The name is remembered before the log test, so one logged earlier
// without being remembered can still become a lasting failure.
void ImageCache::Shared::report(const std::string& name, const std::string& reason, bool remember) {
  std::lock_guard<std::mutex> lock(mutex);
  if (remember) failed.insert(name);
  if (!logged.first(name)) return;
  if (reason.empty()) {
    logLine("missing image: %s", name.c_str());
  } else {
    logLine("missing image: %s (%s)", name.c_str(), reason.c_str());
  }
}

ImageCache::ImageCache(ImageDecoder& decoder, std::string assetRoot)
    : decoder_(decoder), root_(std::move(assetRoot)), shared_(std::make_shared<Shared>()) {}

ImageCache::~ImageCache() = default;

void ImageCache::decodeAhead(int threads) {
  ahead_ = std::make_unique<DecodeAhead>(threads);
}

std::shared_ptr<const Image> ImageCache::placeholder() {
  if (!placeholder_) {
    placeholder_ = std::make_shared<const Image>(kPlaceholderSize, kPlaceholderSize,
                                                 placeholderPixels(kPlaceholderSize, kPlaceholderSize));
  }
  return placeholder_;
}

// Counts the generations in which a name was asked for, not the calls: ten requests between two
// purges add one, and a request after the next purge adds another.
void ImageCache::noteUse(const std::string& name) {
  Use& use = uses_[name];
  if (use.generations > 0 && use.lastGeneration == generation_) return;
  use.lastGeneration = generation_;
  ++use.generations;
}

std::shared_ptr<const Image> ImageCache::get(const std::string& name) {
  noteUse(name);
  auto found = images_.find(name);
  if (found != images_.end()) return found->second;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->failed.count(name)) return placeholder();
  }
  std::shared_ptr<const Image> image = readFile(name);
  images_.emplace(name, image);
  return image;
}

std::shared_ptr<const Image> ImageCache::readFile(const std::string& name) {
  ++reads_;
  const std::string path = root_.empty() ? name : root_ + "/" + name;
  const ImageHeader header = readImageFileHeader(path);
  switch (header.kind) {
    case ImageHeader::Kind::Unreadable:
      // Not remembered as failed, so once a purge has dropped the placeholder entry the next get
      // tries the file again.
      shared_->report(name, "", false);
      return placeholder();
    case ImageHeader::Kind::Unknown: {
      // Not a PNG we can size from its header; the decoder may still know the format.
      std::string error;
      // decodeNow takes error by reference and reads it in its body, after decodeFile has filled
      // it, so the order in which the arguments are evaluated does not matter.
      return decodeNow(name, decoder_.decodeFile(path, &error), error, true);
    }
    case ImageHeader::Kind::Png:
      break;
  }
  if (!isWithinImageBound(header.width, header.height)) {
    shared_->report(name, sizeText(header.width, header.height) + " is " + boundText(), true);
    return placeholder();
  }
  // Narrowing to int has to wait until the bound check has passed.
  const int w = static_cast<int>(header.width), h = static_cast<int>(header.height);
  // The decode may run on a worker thread, after this cache is gone: it holds only what outlives it.
  ImageDecoder& decoder = decoder_;
  std::shared_ptr<Shared> shared = shared_;
  // The decoder is captured by reference, so it must outlive every image whose pixels are still
  // pending.
  auto image = std::make_shared<const Image>(w, h, [&decoder, shared, path, name, w, h] {
    ++shared->pixelDecodes;
    std::string error;
    std::optional<Image> decoded = decoder.decodeFile(path, &error);
    if (decoded && decoded->width() == w && decoded->height() == h) return std::move(*decoded).takePixels();
    if (decoded) error = "its pixels are not the size its header gives";
    shared->report(name, error, true);
    // The image was already handed out at w by h, so the pattern fills that size and layout stays
    // put. Once its entry is purged, get finds the name in failed and returns the shared
    // placeholder instead.
    return placeholderPixels(w, h);
  });
  if (ahead_) ahead_->enqueue(*image);
  return image;
}

// Does not call noteUse, so requests made here do not help a key reach the two generations that
// purgeUnused asks for.
std::shared_ptr<const Image> ImageCache::getFromMemory(const std::string& key,
                                                       const std::vector<std::uint8_t>& bytes) {
  auto found = images_.find(key);
  if (found != images_.end()) return found->second;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->failed.count(key)) return placeholder();
  }
  ++reads_;
  std::shared_ptr<const Image> image;
  const ImageHeader header = readImageHeader(bytes.data(), bytes.size());
  // A PNG over the bound is turned away before any pixels are decompressed; other formats are
  // measured in decodeNow, after decoding.
  if (header.kind == ImageHeader::Kind::Png && !isWithinImageBound(header.width, header.height)) {
    shared_->report(key, sizeText(header.width, header.height) + " is " + boundText(), true);
    image = placeholder();
  } else {
    std::string error;
    image = decodeNow(key, decoder_.decodeMemory(bytes, &error), error, true);
  }
  images_.emplace(key, image);
  return image;
}

std::shared_ptr<const Image> ImageCache::decodeNow(const std::string& key, std::optional<Image> decoded,
                                                   const std::string& error, bool remember) {
  ++shared_->pixelDecodes;
  if (decoded && !isWithinImageBound(decoded->width(), decoded->height())) {
    shared_->report(key, sizeText(decoded->width(), decoded->height()) + " is " + boundText(), remember);
    return placeholder();
  }
  if (!decoded) {
    shared_->report(key, error, remember);
    return placeholder();
  }
  return std::make_shared<const Image>(std::move(*decoded));
}

void ImageCache::purgeUnused() {
  // A placeholder entry is shared by every missing name, so its use count says nothing about one
  // name; those entries cost no memory and are always dropped.
  struct Candidate {
    std::map<std::string, std::shared_ptr<const Image>>::iterator at;
    std::uint64_t lastGeneration;
  };
  std::vector<Candidate> keepable;
  for (auto it = images_.begin(); it != images_.end();) {
    // A use count of 1 means that images_ holds the last reference.
    const bool unused = it->second == placeholder_ || it->second.use_count() == 1;
    if (!unused) {
      ++it;
      continue;
    }
    // Erasing an image leaves its entry in uses_, so one dropped after its first generation and
    // loaded again in a later one counts two and may be kept.
    const Use& use = uses_[it->first];
    if (it->second != placeholder_ && use.generations > 1) {
      keepable.push_back({it, use.lastGeneration});
      ++it;
    } else {
      it = images_.erase(it);
    }
  }
  std::stable_sort(keepable.begin(), keepable.end(), [](const Candidate& a, const Candidate& b) {
    return a.lastGeneration > b.lastGeneration;
  });
  std::size_t kept = 0;
  // Newest first, an image is kept if it still fits in the budget; one that does not is dropped,
  // yet a smaller, older one after it may still fit. The stored iterators stay valid because
  // erasing from a map disturbs no other entry.
  for (const Candidate& c : keepable) {
    const Image& image = *c.at->second;
    // Pixels never decoded (a headless run that did not draw them) cost next to nothing to keep.
    const std::size_t bytes =
        image.hasPixels() ? static_cast<std::size_t>(image.width()) * image.height() * 4 : 0;
    if (kept + bytes <= kKeptBytes) {
      kept += bytes;
    } else {
      images_.erase(c.at);
    }
  }
  ++generation_;
}

}  // namespace eng
