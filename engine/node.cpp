#include "engine/node.h"

#include <algorithm>
#include <utility>

#include "engine/layer.h"
#include "engine/log.h"

namespace eng {

namespace {

// Arrival order is global rather than per parent so that a re-parented or re-ordered node always
// counts as the newest; only its relative order among siblings matters, so one counter suffices.
std::uint64_t nextArrival() {
  static std::uint64_t counter = 0;
  return ++counter;
}

bool drawsBefore(const Node& a, const Node& b) {
  if (a.zOrder() != b.zOrder()) return a.zOrder() < b.zOrder();
  return a.arrivalOrder() < b.arrivalOrder();
}

// Schedules compare accumulated time with this tolerance, so sixty frames of 1/60 s make exactly one
// second even though 1/60 has no exact binary form.
constexpr double kScheduleTolerance = 1e-6;

}  // namespace

struct Node::ScheduleEntry {
  std::string name;
  std::function<void()> fn;
  double interval = 0;  // the delay, for a once-entry
  double accumulated = 0;
  std::uint64_t serial = 0;  // creation order within the node, to tell what was due this frame
  bool once = false;
  bool dead = false;
};

// Actions and schedules are swept, not erased, while a pass over them runs: a call-back may stop
// every action of its own node or unschedule itself, and the entry that is running must outlive it.
// Entries are held through pointers so that adding one mid-pass never moves a running function.
struct Node::Impl {
  struct ActionEntry {
    std::unique_ptr<Action> action;
    bool dead = false;
    std::uint64_t serial = 0;
  };
  std::vector<ActionEntry> actions;
  std::vector<std::unique_ptr<ScheduleEntry>> schedules;
  bool steppingActions = false;
  bool steppingSchedules = false;
  // Entries with a serial below dueBefore take part in this frame's passes (beginFrame()).
  std::uint64_t nextSerial = 0;
  std::uint64_t dueBefore = UINT64_MAX;
  bool updateDue = true;

  void sweepActions() {
    actions.erase(std::remove_if(actions.begin(), actions.end(), [](const ActionEntry& e) { return e.dead; }),
                  actions.end());
  }
  void sweepSchedules() {
    schedules.erase(std::remove_if(schedules.begin(), schedules.end(),
                                   [](const std::unique_ptr<ScheduleEntry>& e) { return e->dead; }),
                    schedules.end());
  }
  ScheduleEntry* findPending(const std::string& name) const {
    for (const auto& e : schedules)
      if (!e->dead && e->name == name) return e.get();
    return nullptr;
  }
};

Node::Node() : impl_(std::make_unique<Impl>()) {}

Node::~Node() = default;

// --- tree ---

void Node::addChildNode(std::unique_ptr<Node> child, int z) {
  if (!child) {
    logLine("addChild: ignoring a null child");
    return;
  }
  child->parent_ = this;
  child->z_ = z;
  child->arrival_ = nextArrival();
  auto at = std::upper_bound(
      children_.begin(), children_.end(), child,
      [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) { return drawsBefore(*a, *b); });
  children_.insert(at, std::move(child));
}

void Node::reorderChild(Node* child, int z) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) {
    logLine("reorderChild: the node is not a child of this node");
    return;
  }
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  addChildNode(std::move(owned), z);
}

void Node::setZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    z_ = z;
    arrival_ = nextArrival();
  }
}

void Node::removeFromParent() {
  if (!parent_) return;
  Node* root = this;
  while (root->parent_) root = root->parent_;
  // A subtree detached earlier in this frame is still on the director's list for the frame, so its
  // nodes must wait for the frame end as well: they follow the scene that keeps their detached root.
  Scene* owningScene = dynamic_cast<Scene*>(root);
  if (!owningScene) owningScene = root->keptBy_;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  // Inside a scene the node may be removing itself from one of its own call-backs, so it lives on
  // until the frame ends; a node in a tree that no scene holds has nobody stepping it and goes now.
  if (owningScene) {
    keptBy_ = owningScene;
    owningScene->keepUntilFrameEnd(std::move(self));
  }
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

Scene* Node::scene() {
  Node* root = this;
  while (root->parent_) root = root->parent_;
  return dynamic_cast<Scene*>(root);
}

// --- geometry ---

Transform Node::localTransform() const {
  const float ax = anchor_.x * contentSize_.width;
  const float ay = anchor_.y * contentSize_.height;
  return {scaleX_, scaleY_, position_.x - scaleX_ * ax, position_.y - scaleY_ * ay};
}

Transform Node::worldTransform() const {
  Transform t = localTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->localTransform().then(t);
  return t;
}

Rect Node::boundingBox() const {
  const Transform t = localTransform();
  const Vec2 a = t.apply({0, 0});
  const Vec2 b = t.apply({contentSize_.width, contentSize_.height});
  const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// --- actions ---

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) {
    logLine("runAction: ignoring a null action");
    return nullptr;
  }
  Action* raw = action.get();
  impl_->actions.push_back({std::move(action), false, impl_->nextSerial++});
  raw->start(this);
  return raw;
}

void Node::stopAllActions() {
  if (impl_->steppingActions) {
    for (auto& e : impl_->actions) e.dead = true;
  } else {
    impl_->actions.clear();
  }
}

std::size_t Node::numberOfRunningActions() const {
  return static_cast<std::size_t>(std::count_if(impl_->actions.begin(), impl_->actions.end(),
                                                [](const Impl::ActionEntry& e) { return !e.dead; }));
}

void Node::stepActions(double dt) {
  Impl& im = *impl_;
  if (im.steppingActions) return;  // a call-back stepping its own node again would double the time
  im.steppingActions = true;
  const std::size_t count = im.actions.size();  // actions run during this pass wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    if (im.actions[i].dead || im.actions[i].serial >= im.dueBefore) continue;
    Action* action = im.actions[i].action.get();
    if (!action->isDone()) action->step(dt);
    if (action->isDone()) im.actions[i].dead = true;
  }
  im.steppingActions = false;
  im.sweepActions();
}

// --- schedules ---

void Node::schedule(const std::string& name, std::function<void()> fn, float interval) {
  if (impl_->findPending(name)) return;
  auto e = std::make_unique<ScheduleEntry>();
  e->name = name;
  e->fn = std::move(fn);
  e->interval = std::max(0.0f, interval);
  e->serial = impl_->nextSerial++;
  impl_->schedules.push_back(std::move(e));
}

void Node::scheduleOnce(const std::string& name, std::function<void()> fn, float delay) {
  if (impl_->findPending(name)) return;
  auto e = std::make_unique<ScheduleEntry>();
  e->name = name;
  e->fn = std::move(fn);
  e->interval = std::max(0.0f, delay);
  e->once = true;
  e->serial = impl_->nextSerial++;
  impl_->schedules.push_back(std::move(e));
}

void Node::unschedule(const std::string& name) {
  for (auto& e : impl_->schedules)
    if (e->name == name) e->dead = true;
  if (!impl_->steppingSchedules) impl_->sweepSchedules();
}

bool Node::isScheduled(const std::string& name) const {
  return impl_->findPending(name) != nullptr;
}

void Node::stepSchedules(double dt) {
  Impl& im = *impl_;
  if (im.steppingSchedules) return;
  im.steppingSchedules = true;
  const std::size_t count = im.schedules.size();  // entries added by a call-back start next frame
  for (std::size_t i = 0; i < count; ++i) {
    ScheduleEntry* e = im.schedules[i].get();
    if (e->dead || e->serial >= im.dueBefore) continue;
    e->accumulated += dt;
    if (e->accumulated + kScheduleTolerance < e->interval) continue;
    if (e->once) {
      // Gone before it runs, so the step may ask for itself again under the same name.
      e->dead = true;
      std::function<void()> fn = std::move(e->fn);
      if (fn) fn();
    } else {
      // The remainder is carried so a repeat keeps its rhythm; a long frame still yields one call,
      // and the backlog catches up one call per frame.
      e->accumulated = e->interval > 0 ? e->accumulated - e->interval : 0;
      if (e->fn) e->fn();
    }
  }
  im.steppingSchedules = false;
  im.sweepSchedules();
}

void Node::beginFrame() {
  impl_->dueBefore = impl_->nextSerial;
  impl_->updateDue = wantsUpdate_;
}

void Node::stepUpdate(float dt) {
  if (wantsUpdate_ && impl_->updateDue) update(dt);
}

}  // namespace eng
