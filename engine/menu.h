#pragma once
// Image menus. A menu is a node (anchor at its position, content size 0) holding items; an item shows
// its normal image, or its selected image while a touch that began on it is over it.
//
// Dispatch (Director): a touch-down goes to the menus of the running scene before any layer, topmost
// menu first in drawing order; the first item whose image, as placed and scaled in the world, contains
// the point takes the touch, and neither the layer nor any other menu sees that touch again. The
// item's call-back runs on touch-up if the touch is still on the same item. An item that is
// invisible, or has scale 0, or has an ancestor that is invisible or at scale 0, takes no touch.
// Menus keep working while their layer's own touches are off and while the engine is paused.

#include <functional>
#include <memory>
#include <string>

#include "engine/sprite.h"

namespace eng {

class MenuItem : public Node {
 public:
  MenuItem(ImageCache& cache, const std::string& normalImage, const std::string& selectedImage,
           std::function<void()> callback);
  static std::unique_ptr<MenuItem> create(ImageCache& cache, const std::string& normalImage,
                                          const std::string& selectedImage, std::function<void()> callback) {
    return std::make_unique<MenuItem>(cache, normalImage, selectedImage, std::move(callback));
  }
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void activate();
  // True if the item can take a touch at this world point now.
  bool hitTest(Vec2 worldPoint) const;
  const std::string& normalImage() const;

  void draw(RenderContext& context, const Transform& world) override;
  void collectImages(std::vector<std::shared_ptr<const Image>>& out) const override;

 private:
  std::shared_ptr<const Image> normal_, selectedImage_;
  std::string normalName_;
  std::function<void()> callback_;
  bool selected_ = false;
};

class Menu : public Node {
 public:
  Menu();
  static std::unique_ptr<Menu> create() { return std::make_unique<Menu>(); }
  MenuItem* addItem(std::unique_ptr<MenuItem> item) { return addChild(std::move(item)); }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // The item that would take a touch-down at this world point, if any.
  MenuItem* itemAt(Vec2 worldPoint);

 private:
  bool enabled_ = true;
};

}  // namespace eng
