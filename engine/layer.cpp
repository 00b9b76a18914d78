#include "engine/layer.h"

#include "engine/director.h"

namespace eng {

// A layer is the screen's input surface: it sits at the origin and covers the whole world, so its
// own coordinates are world coordinates and its bounding box is the window.
Layer::Layer(Director& director) : director_(director) {
  setAnchorPoint({0, 0});
  setPosition(0, 0);
  setContentSize(director.winSize());
}

// A scene knows no director, so it keeps a zero content size; what matters is that it sits at the
// origin with its anchor there, so its children's positions are world positions.
Scene::Scene() {
  setAnchorPoint({0, 0});
  setPosition(0, 0);
}

}  // namespace eng
