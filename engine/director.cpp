#include "engine/director.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/tree_walk.h"

namespace eng {

namespace {

// Sixty steps of 1/60 s add up to a hair under 1.0 in floating point; a fade must still end on the
// frame its length promises, not one later.
constexpr double kFadeEndSlack = 1e-9;

// True while the node still hangs in this scene's tree. A node removed during a pass is kept alive
// until the frame ends, but it must not act any more.
bool belongsTo(const Node& node, const Scene& scene) {
  const Node* root = &node;
  while (root->parent()) root = root->parent();
  return root == &scene;
}

void drawTree(Node& node, const Transform& parentWorld, RenderContext& context) {
  if (!node.isVisible()) return;
  const Transform world = parentWorld.then(node.localTransform());
  const std::vector<Node*> children = node.children();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->zOrder() < 0; ++i) drawTree(*children[i], world, context);
  node.draw(context, world);
  for (; i < children.size(); ++i) drawTree(*children[i], world, context);
}

// Layers topmost first, so the one drawn over the others hears of a touch first.
std::vector<Layer*> layersOf(Scene& scene) {
  std::vector<Layer*> layers;
  const std::vector<Node*> nodes = nodesInDrawingOrder(scene);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (auto* layer = dynamic_cast<Layer*>(*it)) layers.push_back(layer);
  }
  return layers;
}

}  // namespace

struct Director::Impl {
  struct RunningScene {
    std::unique_ptr<Scene> scene;
    std::uint64_t serial = 0;  // tells scenes apart even when one is allocated where another was
  };

  enum class TouchOwner { Ignored, Menu, Layers };
  struct ActiveTouch {
    Vec2 view;
    TouchOwner owner = TouchOwner::Ignored;
    std::uint64_t sceneSerial = 0;
    MenuItem* item = nullptr;
  };

  RunningScene running, leaving;
  std::unique_ptr<Scene> pending;
  float pendingFade = 0;
  std::uint64_t lastSerial = 0;

  bool fading = false;
  double fadeDuration = 0;
  double fadeElapsed = 0;

  std::map<int, ActiveTouch> touches;

  // The frame being drawn and the one presented last, for renderIfChanged().
  DrawList drawing, presented;
  bool presentedAny = false;

  // The scene a touch began on, if it still exists (running, or leaving during a fade).
  Scene* liveScene(std::uint64_t serial) const {
    if (running.scene && running.serial == serial) return running.scene.get();
    if (leaving.scene && leaving.serial == serial) return leaving.scene.get();
    return nullptr;
  }
  // The menu item a touch holds, if it is still part of the scene the touch began on.
  MenuItem* liveItem(const ActiveTouch& touch) const {
    Scene* scene = liveScene(touch.sceneSerial);
    return scene && treeContains(*scene, touch.item) ? touch.item : nullptr;
  }
  // Moves and ups reach their scene only while it is the running one and no fade runs.
  bool reachesItsScene(const ActiveTouch& touch) const {
    return !fading && running.scene && running.serial == touch.sceneSerial;
  }
};

Director::Director(Backends backends, DirectorSettings settings)
    : backends_(backends),
      settings_(std::move(settings)),
      imageCache_(backends.images, settings_.assetRoot),
      impl_(std::make_unique<Impl>()) {}

Director::~Director() {
  // A scene that never ran goes first, the running one last, so nodes see the engine as it was.
  impl_->pending.reset();
  impl_->leaving.scene.reset();
  impl_->running.scene.reset();
}

// --- scenes ---

void Director::runWithScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (impl_->running.scene) {
    // Replacing a live scene from inside one of its own call-backs must not destroy the caller.
    replaceScene(std::move(scene));
    return;
  }
  impl_->running = {std::move(scene), ++impl_->lastSerial};
}

std::unique_ptr<Scene> Director::createScene(const std::string& name) {
  if (!sceneFactory_) {
    logLine("no scene factory for: %s", name.c_str());
    return nullptr;
  }
  return sceneFactory_(name, *this);
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
  replaceSceneWithFade(std::move(scene), 0);
}

void Director::replaceSceneWithFade(std::unique_ptr<Scene> scene, float seconds) {
  if (!scene) {
    logLine("scene switch ignored: no scene given");
    return;
  }
  // An earlier request that has not taken effect yet is superseded; its scene never runs.
  impl_->pending = std::move(scene);
  impl_->pendingFade = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

Scene* Director::runningScene() const {
  return impl_->running.scene.get();
}
Scene* Director::leavingScene() const {
  return impl_->leaving.scene.get();
}
bool Director::isFading() const {
  return impl_->fading;
}
void Director::pause() {
  paused_ = true;
}
void Director::resume() {
  paused_ = false;
}

// --- the frame ---

namespace {

void stepScene(Scene& scene, float dt) {
  // One snapshot for the whole frame: whatever a call-back adds first runs in the next frame.
  const std::vector<Node*> nodes = nodesInDrawingOrder(scene);
  // Marked before any pass runs, so work handed to a node later in the order waits a frame too.
  for (Node* n : nodes) n->beginFrame();
  for (Node* n : nodes) {
    if (belongsTo(*n, scene)) n->stepActions(dt);
  }
  for (Node* n : nodes) {
    if (n->wantsUpdate() && belongsTo(*n, scene)) n->stepUpdate(dt);
  }
  for (Node* n : nodes) {
    if (belongsTo(*n, scene)) n->stepSchedules(dt);
  }
}

}  // namespace

void Director::update(float dt) {
  Impl& s = *impl_;
  if (!s.fading && s.pending) {
    std::unique_ptr<Scene> next = std::move(s.pending);
    ++switches_;
    if (s.pendingFade <= 0 || !s.running.scene) {
      std::unique_ptr<Scene> old = std::move(s.running.scene);
      s.running = {std::move(next), ++s.lastSerial};
      old.reset();
      imageCache_.purgeUnused();
    } else {
      s.leaving = std::move(s.running);
      s.running = {std::move(next), ++s.lastSerial};
      s.fading = true;
      s.fadeDuration = s.pendingFade;
      s.fadeElapsed = 0;
    }
  }

  if (!paused_) {
    if (s.fading && s.leaving.scene) stepScene(*s.leaving.scene, dt);
    if (s.running.scene) stepScene(*s.running.scene, dt);
    if (s.fading) {
      s.fadeElapsed += dt;
      if (s.fadeElapsed >= s.fadeDuration - kFadeEndSlack) {
        s.fading = false;
        s.leaving.scene.reset();
        imageCache_.purgeUnused();
      }
    }
  }

  if (s.leaving.scene) s.leaving.scene->releaseRemoved();
  if (s.running.scene) s.running.scene->releaseRemoved();
  ++frames_;
}

bool Director::hasPendingSwitch() const {
  return impl_->pending != nullptr;
}

bool Director::renderIfChanged() {
  Impl& s = *impl_;
  drawFrame(s.drawing);
  if (!redrawWanted_ && s.presentedAny && s.drawing.sameAs(s.presented)) return false;
  s.drawing.replay(backends_.renderer);
  std::swap(s.drawing, s.presented);
  s.presentedAny = true;
  redrawWanted_ = false;
  ++presents_;
  return true;
}

void Director::render() {
  drawFrame(backends_.renderer);
  impl_->presentedAny = false;  // whatever was presented, it was not recorded
}

void Director::drawFrame(Renderer& renderer) {
  Impl& s = *impl_;
  renderer.beginFrame();
  const double half = s.fadeDuration / 2;
  Scene* shown = s.running.scene.get();
  if (s.fading && s.leaving.scene && s.fadeElapsed < half) shown = s.leaving.scene.get();
  RenderContext context(renderer);
  if (shown) drawTree(*shown, Transform{}, context);
  if (s.fading) {
    const double darkness = s.fadeElapsed < half ? s.fadeElapsed / half : 1 - (s.fadeElapsed - half) / half;
    const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(darkness, 0.0, 1.0) * 255));
    renderer.fillRect({{0, 0}, settings_.worldSize}, {0, 0, 0, alpha});
  }
  renderer.endFrame();
}

// --- input ---

void Director::touchDown(int id, Vec2 viewPoint) {
  Impl& s = *impl_;
  // A second down for a finger that is still down means its up was lost: end the old touch first.
  if (s.touches.count(id)) touchCancel(id);

  Impl::ActiveTouch touch;
  touch.view = viewPoint;
  if (s.fading || !s.running.scene) {
    s.touches[id] = touch;  // ignored for its whole life, even after the fade
    return;
  }
  Scene& scene = *s.running.scene;
  touch.sceneSerial = s.running.serial;

  const Vec2 world = convertToGL(viewPoint);
  const std::vector<Node*> nodes = nodesInDrawingOrder(scene);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    auto* menu = dynamic_cast<Menu*>(*it);
    if (!menu || !menu->isEnabled() || !isShownWithAncestors(*menu)) continue;
    if (MenuItem* item = menu->itemAt(world)) {
      touch.owner = Impl::TouchOwner::Menu;
      touch.item = item;
      s.touches[id] = touch;
      item->setSelected(true);
      return;
    }
  }

  touch.owner = Impl::TouchOwner::Layers;
  s.touches[id] = touch;
  const Touches changed{Touch(id, viewPoint, settings_.worldSize.height)};
  for (Layer* layer : layersOf(scene)) {
    if (layer->isTouchEnabled() && belongsTo(*layer, scene)) layer->onTouchesBegan(changed);
  }
}

void Director::touchMove(int id, Vec2 viewPoint) {
  Impl& s = *impl_;
  auto found = s.touches.find(id);
  if (found == s.touches.end()) return;
  Impl::ActiveTouch& touch = found->second;
  touch.view = viewPoint;
  if (touch.owner == Impl::TouchOwner::Ignored || !s.reachesItsScene(touch)) return;

  if (touch.owner == Impl::TouchOwner::Menu) {
    if (MenuItem* item = s.liveItem(touch)) item->setSelected(item->hitTest(convertToGL(viewPoint)));
    return;
  }
  Scene& scene = *s.running.scene;
  const Touches changed{Touch(id, viewPoint, settings_.worldSize.height)};
  for (Layer* layer : layersOf(scene)) {
    if (layer->isTouchEnabled() && belongsTo(*layer, scene)) layer->onTouchesMoved(changed);
  }
}

void Director::touchUp(int id, Vec2 viewPoint) {
  Impl& s = *impl_;
  auto found = s.touches.find(id);
  if (found == s.touches.end()) return;
  Impl::ActiveTouch touch = found->second;
  touch.view = viewPoint;
  found->second.view = viewPoint;
  const bool delivered = touch.owner != Impl::TouchOwner::Ignored && s.reachesItsScene(touch);

  if (touch.owner == Impl::TouchOwner::Menu) {
    // The touch leaves the set before the call-back runs, which may well start new touches.
    s.touches.erase(id);
    MenuItem* item = s.liveItem(touch);
    if (!item) return;
    item->setSelected(false);
    if (delivered && item->hitTest(convertToGL(viewPoint))) item->activate();
    return;
  }
  if (delivered) {
    // The ending touch is still listed in currentTouches() while the layers hear of it.
    Scene& scene = *s.running.scene;
    const Touches changed{Touch(id, viewPoint, settings_.worldSize.height)};
    for (Layer* layer : layersOf(scene)) {
      if (layer->isTouchEnabled() && belongsTo(*layer, scene)) layer->onTouchesEnded(changed);
    }
  }
  s.touches.erase(id);
}

void Director::touchCancel(int id) {
  Impl& s = *impl_;
  auto found = s.touches.find(id);
  if (found == s.touches.end()) return;
  const Impl::ActiveTouch touch = found->second;
  if (touch.owner == Impl::TouchOwner::Menu) {
    s.touches.erase(id);
    if (MenuItem* item = s.liveItem(touch)) item->setSelected(false);
    return;
  }
  if (touch.owner == Impl::TouchOwner::Layers && s.reachesItsScene(touch)) {
    // Layers have no cancel handler; an end lets a screen drop whatever it was dragging.
    Scene& scene = *s.running.scene;
    const Touches changed{Touch(id, touch.view, settings_.worldSize.height)};
    for (Layer* layer : layersOf(scene)) {
      if (layer->isTouchEnabled() && belongsTo(*layer, scene)) layer->onTouchesEnded(changed);
    }
  }
  s.touches.erase(id);
}

void Director::backKey() {
  Impl& s = *impl_;
  if (s.fading || !s.running.scene) return;
  Scene& scene = *s.running.scene;
  for (Layer* layer : layersOf(scene)) {
    if (layer->isBackKeyEnabled() && belongsTo(*layer, scene)) layer->onBackKey();
  }
}

Touches Director::currentTouches() const {
  Touches touches;
  for (const auto& [id, touch] : impl_->touches)
    touches.emplace_back(id, touch.view, settings_.worldSize.height);
  return touches;
}

// --- services ---

std::string Director::assetPath(const std::string& name) const {
  return settings_.assetRoot.empty() ? name : settings_.assetRoot + "/" + name;
}

void Director::requestAdvertisement() {
  ++adRequests_;
  if (settings_.adUnitId.empty()) {
    logDebug("advertisement skipped: no ad unit configured");
    return;
  }
  backends_.urls.openUrl(settings_.adUnitId);
}

}  // namespace eng
