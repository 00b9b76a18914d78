/*
 * Keeps a shared image, its name and the node's content size in step: the constructor and the file
 * overload both end in the pointer overload of setImage, and draw relies on the non-null image it
 * leaves.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/image_cache.h"
#include "engine/renderer.h"

namespace eng {

namespace {

Size sizeOf(const Image& image) {
  return {static_cast<float>(image.width()), static_cast<float>(image.height())};
}

}  // namespace

Sprite::Sprite(ImageCache& cache, const std::string& file) : cache_(cache) {
  setImage(file);
}

void Sprite::setImage(const std::string& file) {
  setImage(cache_.get(file), file);
}

void Sprite::setImage(std::shared_ptr<const Image> image, const std::string& name) {
  // The cache never hands out null, but a caller passing its own image might.
  if (!image) image = cache_.placeholder();
  image_ = std::move(image);
  name_ = name;
  // Measured through image_, since the move above has emptied the parameter.
  setContentSize(sizeOf(*image_));
}

void Sprite::draw(RenderContext& context, const Transform& world) {
  const Size content = contentSize();
  const Vec2 origin = world.apply({0, 0});
  // Only the origin is transformed as a point; the size is just scaled, so 200x100 content at
  // scale 0.5 covers 100x50.
  const Rect dst{origin, {content.width * world.sx, content.height * world.sy}};
  const Color3B c = color();
  context.renderer().drawImage(*image_, dst, {c.r, c.g, c.b, opacity()}, BlendMode::Normal);
}

void Sprite::collectImages(std::vector<std::shared_ptr<const Image>>& out) const {
  out.push_back(image_);
}

}  // namespace eng
