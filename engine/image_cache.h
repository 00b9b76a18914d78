#pragma once
// Hands out shared images, each file read once while it is cached.
//
// Reading: get() reads only a PNG's header, so the image knows its size at once (layout and hit
// tests need nothing else); its pixels are decoded when a frame first draws it, or ahead of that on
// worker threads once decodeAhead() is turned on. A headless run that never draws decodes nothing.
//
// Failures: a file that is missing or cannot be decoded is logged once as "missing image: NAME" and
// replaced by a visible placeholder of kPlaceholderSize pixels (magenta and black squares), so hit
// tests keep working and nothing crashes. A header claiming more than the engine's bound (see
// image_header.h) is refused without decoding, with the size in its log line. A file that exists but
// failed is remembered and never read again; a missing one is probed again when asked for, so a
// file that appeared is found, but it is never logged twice. Pixels that fail to decode after a good
// header are drawn as the placeholder pattern at the header's size, and the file is remembered too.
//
// Purging: purgeUnused() drops the images that only the cache still holds; the Director calls it
// when a scene switch completes, so memory follows the running scene instead of growing stage by
// stage. Images that were asked for in more than one scene's lifetime (panel, buttons, pop-ups) are
// kept within kKeptBytes of decoded pixels, the most recently used first, so screens that every
// stage shows are not decoded again on each switch.
//
// decodeCount() counts the files read for an image (the failed ones included); pixelDecodeCount()
// counts pixel decodes.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"

namespace eng {

class DecodeAhead;

class ImageCache {
 public:
  static constexpr int kPlaceholderSize = 64;
  static constexpr std::size_t kKeptBytes = std::size_t{4} * 1024 * 1024;

  ImageCache(ImageDecoder& decoder, std::string assetRoot);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The image of an asset file name (relative to the asset root).
  std::shared_ptr<const Image> get(const std::string& name);
  // An image decoded from bytes (for example embedded in a particle description), cached under key.
  std::shared_ptr<const Image> getFromMemory(const std::string& key, const std::vector<std::uint8_t>& bytes);
  void purgeUnused();
  // Decodes the pixels of every image read from now on in the background, on this many threads.
  void decodeAhead(int threads);
  std::size_t size() const { return images_.size(); }
  bool contains(const std::string& name) const { return images_.count(name) != 0; }
  int decodeCount() const { return reads_; }
  int pixelDecodeCount() const { return shared_->pixelDecodes.load(); }
  const std::string& assetRoot() const { return root_; }
  std::shared_ptr<const Image> placeholder();
  // Problems already reported by whatever loads assets through this cache (particle descriptions),
  // so each is logged once per game rather than once per use.
  LogOnce& reports() { return reported_; }

 private:
  // What decoding threads and the cache both touch.
  struct Shared {
    std::mutex mutex;
    std::set<std::string> failed;  // files that exist but gave no picture: never read again
    LogOnce logged;
    std::atomic<int> pixelDecodes{0};
    // Logs "missing image: NAME (reason)" once per name; remember marks the file as failed.
    void report(const std::string& name, const std::string& reason, bool remember);
  };
  struct Use {
    std::uint64_t lastGeneration = 0;
    int generations = 0;  // in how many scenes' lifetimes the name was asked for
  };

  std::shared_ptr<const Image> readFile(const std::string& name);
  std::shared_ptr<const Image> decodeNow(const std::string& key, std::optional<Image> decoded,
                                         const std::string& error, bool remember);
  void noteUse(const std::string& name);

  ImageDecoder& decoder_;
  std::string root_;
  std::map<std::string, std::shared_ptr<const Image>> images_;
  std::map<std::string, Use> uses_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<const Image> placeholder_;
  LogOnce reported_;
  std::shared_ptr<Shared> shared_;
  int reads_ = 0;
  // Last, so its threads stop before anything they might touch goes.
  std::unique_ptr<DecodeAhead> ahead_;
};

}  // namespace eng
