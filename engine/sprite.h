#pragma once
// A picture from an image file; its content size is the decoded image's size in pixels.

#include <memory>
#include <string>

#include "engine/node.h"

namespace eng {

class ImageCache;

class Sprite : public Node {
 public:
  Sprite(ImageCache& cache, const std::string& file);
  static std::unique_ptr<Sprite> create(ImageCache& cache, const std::string& file) {
    return std::make_unique<Sprite>(cache, file);
  }
  // Shows another image file; the content size follows the new image.
  void setImage(const std::string& file);
  void setImage(std::shared_ptr<const Image> image, const std::string& name);
  const std::string& imageName() const { return name_; }
  ImageCache& cache() { return cache_; }

  void draw(RenderContext& context, const Transform& world) override;
  void collectImages(std::vector<std::shared_ptr<const Image>>& out) const override;

 private:
  ImageCache& cache_;
  std::string name_;
  std::shared_ptr<const Image> image_;
};

}  // namespace eng
