#include "engine/menu.h"

#include <cmath>
#include <utility>

#include "engine/image_cache.h"
#include "engine/renderer.h"
#include "engine/tree_walk.h"

namespace eng {

namespace {

// The world rectangle of content (0,0)-(w,h) under a transform, with mirrored axes made positive.
Rect worldRect(const Transform& world, Size content) {
  Vec2 a = world.apply({0, 0});
  Vec2 b = world.apply({content.width, content.height});
  return {{std::fmin(a.x, b.x), std::fmin(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
}

}  // namespace

MenuItem::MenuItem(ImageCache& cache, const std::string& normalImage, const std::string& selectedImage,
                   std::function<void()> callback)
    : normal_(cache.get(normalImage)),
      selectedImage_(selectedImage.empty() ? normal_ : cache.get(selectedImage)),
      normalName_(normalImage),
      callback_(std::move(callback)) {
  setContentSize({static_cast<float>(normal_->width()), static_cast<float>(normal_->height())});
}

void MenuItem::setSelected(bool selected) {
  selected_ = selected;
}

void MenuItem::activate() {
  // A call-back may replace this item's call-back (or remove the item, which stays alive until the
  // frame ends), so run a copy.
  std::function<void()> callback = callback_;
  if (callback) callback();
}

bool MenuItem::hitTest(Vec2 worldPoint) const {
  if (!isShownWithAncestors(*this)) return false;
  const Rect rect = worldRect(worldTransform(), contentSize());
  // Edges count as inside, so an empty rectangle would still contain its own corner.
  if (rect.size.width <= 0 || rect.size.height <= 0) return false;
  return rect.containsPoint(worldPoint);
}

const std::string& MenuItem::normalImage() const {
  return normalName_;
}

void MenuItem::draw(RenderContext& context, const Transform& world) {
  const Image& image = selected_ ? *selectedImage_ : *normal_;
  const Size content = contentSize();
  const Rect dst{world.apply({0, 0}), {content.width * world.sx, content.height * world.sy}};
  const Color3B c = color();
  context.renderer().drawImage(image, dst, {c.r, c.g, c.b, opacity()}, BlendMode::Normal);
}

void MenuItem::collectImages(std::vector<std::shared_ptr<const Image>>& out) const {
  out.push_back(normal_);
  out.push_back(selectedImage_);
}

Menu::Menu() {
  setAnchorPoint({0, 0});
  setContentSize({0, 0});
}

MenuItem* Menu::itemAt(Vec2 worldPoint) {
  if (!enabled_) return nullptr;
  const std::vector<Node*> items = children();
  // The item drawn last is on top, so it gets the first chance.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->hitTest(worldPoint)) return item;
  }
  return nullptr;
}

}  // namespace eng
