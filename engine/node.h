#pragma once
// The scene graph. A node owns its children (and, through them, the whole subtree); code outside the
// graph keeps plain non-owning pointers, valid until the scene is destroyed.
//
// Drawing order: children with a lower z-order draw first; at equal z the child added or re-ordered
// last draws on top. Children with a negative z draw before their parent, the others after it.
//
// Geometry: position is where the anchor point goes in the parent's coordinates; the anchor is given
// in fractions of the content size and defaults to the centre (0.5, 0.5). Scale is per axis and
// applied around the anchor. Opacity is the node's own and does not cascade to its children.
//
// Actions and schedules belong to the node and die with it. They advance only while the node's scene
// is running and the engine is not paused (Director). Per frame the engine steps every node's actions
// first, then the nodes' per-frame update(), then the schedules, each pass in drawing order. Anything
// added during a pass first runs in the next frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"

namespace eng {

class Scene;
class RenderContext;
class Image;

// A 2D affine transform restricted to scale and translation (the engine never rotates nodes).
struct Transform {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
  Transform then(const Transform& inner) const {  // this ∘ inner
    return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
  }
};

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- tree ---
  // Takes ownership; returns the child for the caller's non-owning handle.
  template <class T>
  T* addChild(std::unique_ptr<T> child, int z = 0) {
    T* raw = child.get();
    addChildNode(std::unique_ptr<Node>(std::move(child)), z);
    return raw;
  }
  // Changes the child's z-order and makes it the last arrival among equals.
  void reorderChild(Node* child, int z);
  void setZOrder(int z);  // re-orders this node in its parent
  int zOrder() const { return z_; }
  // Detaches the node; it is destroyed at the end of the current frame, so handles stay valid
  // until then and call-backs that remove their own node are safe.
  void removeFromParent();
  Node* parent() const { return parent_; }
  // Children in drawing order.
  std::vector<Node*> children() const;
  Scene* scene();

  // --- geometry ---
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 position() const { return position_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 anchorPoint() const { return anchor_; }
  void setContentSize(Size s) { contentSize_ = s; }
  Size contentSize() const { return contentSize_; }
  // The content rectangle as placed and scaled, in the parent's coordinates.
  Rect boundingBox() const;
  // Parent coordinates from this node's own (content) coordinates.
  Transform localTransform() const;
  // World coordinates from this node's own coordinates.
  Transform worldTransform() const;

  // --- look ---
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  void setOpacity(std::uint8_t o) { opacity_ = o; }
  std::uint8_t opacity() const { return opacity_; }
  void setColor(Color3B c) { color_ = c; }
  Color3B color() const { return color_; }

  // --- actions ---
  Action* runAction(std::unique_ptr<Action> action);
  Action* runAction(FiniteActionPtr action) { return runAction(std::unique_ptr<Action>(std::move(action))); }
  void stopAllActions();
  std::size_t numberOfRunningActions() const;

  // --- schedules (named, so a pending one can be recognised) ---
  // Calls fn every interval seconds until unscheduled; the first call comes one interval from now.
  // Asking again under a name that is already scheduled changes nothing. Time is accumulated and
  // compared with a 1e-6 s tolerance, so 60 frames of 1/60 s make exactly 1 s; the remainder is
  // carried, at most one call comes per frame, and a long frame's backlog follows one call a frame.
  // Repeats and once-entries share one set of names; negative intervals and delays count as 0.
  void schedule(const std::string& name, std::function<void()> fn, float interval);
  // Calls fn once after delay seconds (0 = at the next frame). Asking again while it is pending adds
  // nothing and keeps the original delay.
  void scheduleOnce(const std::string& name, std::function<void()> fn, float delay);
  // Safe from any call-back, its own included. A once-entry is gone before its function runs, so the
  // function may ask for itself again.
  void unschedule(const std::string& name);
  bool isScheduled(const std::string& name) const;

  // --- engine hooks ---
  // Called once per frame while running and not paused, if enabled with scheduleUpdate().
  virtual void update(float dt) { (void)dt; }
  void scheduleUpdate() { wantsUpdate_ = true; }
  // Draws the node itself (not its children) with the given world transform and opacity.
  virtual void draw(RenderContext& context, const Transform& world) { (void)context, (void)world; }
  // Appends the images this node itself holds, so the cache can keep exactly what the scene uses.
  virtual void collectImages(std::vector<std::shared_ptr<const Image>>& out) const { (void)out; }

  // Used by the Director: advances actions, per-frame update and schedules of this node only.
  // Each steps what was there when the pass began; a call from inside the node's own pass of the
  // same kind is ignored.
  // beginFrame() marks the node's actions, schedules and update as due in this frame; whatever a
  // call-back (of this node or of any other) adds after it waits for the next frame, even if the
  // node's own pass has not come yet. A node that was never marked steps all it holds.
  void beginFrame();
  void stepActions(double dt);
  void stepUpdate(float dt);
  void stepSchedules(double dt);
  bool wantsUpdate() const { return wantsUpdate_; }
  std::uint64_t arrivalOrder() const { return arrival_; }

 protected:
  void addChildNode(std::unique_ptr<Node> child, int z);

 private:
  struct ScheduleEntry;
  struct Impl;

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  int z_ = 0;
  std::uint64_t arrival_ = 0;
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1;
  Vec2 anchor_{0.5f, 0.5f};
  Size contentSize_;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  bool wantsUpdate_ = false;
  Scene* keptBy_ = nullptr;     // the scene holding this detached node until the frame ends
  std::unique_ptr<Impl> impl_;  // actions and schedules
};

}  // namespace eng
