#pragma once
// Reads and parses each particle ".plist" once and hands out the shared description, so an effect
// spawned on every find costs no file I/O. Whoever spawns effects owns one next to the director's image
// cache (a search stage keeps one for its sparkles); it is not a process-wide static, so each game and
// each test sees its own files. A file that is missing or malformed, or
// whose textureFileName leaves the pack (absolute, "..", a symlink out), is logged once per file name and
// image cache as "bad particle description: FILE: REASON" and is not remembered: it is read again when
// asked for again, like a missing image, so a file that appeared is found.

#include <map>
#include <memory>
#include <string>

#include "engine/particles/particle_description.h"

namespace eng {

class ImageCache;

class ParticleDescriptionCache {
 public:
  // Files are read from the image cache's asset root, and its reports keep the complaints to one each.
  explicit ParticleDescriptionCache(ImageCache& images) : images_(images) {}
  // The description of assetRoot/file; nullptr when it cannot be read or is not a usable one.
  std::shared_ptr<const ParticleDescription> get(const std::string& file);
  ImageCache& images() { return images_; }
  // How many times a file was actually read (for tests of the read-once rule).
  int readCount() const { return reads_; }

 private:
  ImageCache& images_;
  std::map<std::string, std::shared_ptr<const ParticleDescription>> descriptions_;
  int reads_ = 0;
};

}  // namespace eng
