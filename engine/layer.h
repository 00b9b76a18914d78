#pragma once
// Layers take input; scenes are the roots that the Director runs.

#include <memory>
#include <vector>

#include "engine/node.h"

namespace eng {

class Director;

// One finger (or the mouse). The view location is in world pixels with the origin at the top left,
// as a window reports it; location() converts it to world coordinates (origin bottom left).
class Touch {
 public:
  Touch(int id, Vec2 locationInView, float worldHeight)
      : id_(id), view_(locationInView), worldHeight_(worldHeight) {}
  int id() const { return id_; }
  Vec2 locationInView() const { return view_; }
  Vec2 location() const { return {view_.x, worldHeight_ - view_.y}; }

 private:
  int id_;
  Vec2 view_;
  float worldHeight_;
};

using Touches = std::vector<Touch>;

// A layer covers the whole world (anchor at the origin). Its touch handlers receive the touches that
// changed, and only while its touches are enabled; the set of all current touches is available from
// the Director. Turning touches off does not affect the layer's menus.
class Layer : public Node {
 public:
  explicit Layer(Director& director);
  Director& director() const { return director_; }

  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setBackKeyEnabled(bool enabled) { backKeyEnabled_ = enabled; }
  bool isBackKeyEnabled() const { return backKeyEnabled_; }

  virtual void onTouchesBegan(const Touches& touches) { (void)touches; }
  virtual void onTouchesMoved(const Touches& touches) { (void)touches; }
  virtual void onTouchesEnded(const Touches& touches) { (void)touches; }
  virtual void onBackKey() {}

 private:
  Director& director_;
  bool touchEnabled_ = false;
  bool backKeyEnabled_ = false;
};

// The root of a screen's tree. It also keeps nodes removed during a frame until the frame ends.
// It sits at the origin with its anchor there and no content size of its own.
class Scene : public Node {
 public:
  Scene();
  static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
  void keepUntilFrameEnd(std::unique_ptr<Node> removed) { removed_.push_back(std::move(removed)); }
  void releaseRemoved() { removed_.clear(); }

 private:
  std::vector<std::unique_ptr<Node>> removed_;
};

}  // namespace eng
