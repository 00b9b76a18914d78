#pragma once
// The Director runs one scene at a time, steps the frame and routes input.
//
// Frame: frame(dt) = update(dt) then render() (or renderIfChanged(), which skips a frame equal to the last).
// update() first applies a pending scene switch (unless a fade is running), then, unless the engine is
// paused, steps actions, per-frame updates and schedules of the running scene (and of the leaving scene
// during a fade) and advances the fade. A paused engine also holds a running fade still; a switch at once
// still takes effect while paused.
//
// Switches: replaceScene() and replaceSceneWithFade() take a scene that the caller has already built;
// the switch takes effect at the start of the next frame, so the requesting code runs to its end on
// the old scene. The new scene's actions and schedules start when the switch takes effect. A fade
// through black of d seconds darkens the leaving scene for d/2 and brightens the new one for d/2;
// both scenes keep running meanwhile, no touch or back key reaches either, and the leaving scene is
// destroyed with its nodes, actions and schedules when the fade ends. A switch requested while a
// fade runs waits for its end; of several waiting requests the last wins and the others are
// discarded unrun. When a switch completes, the image cache drops every image the running scene
// does not use.
//
// Input arrives from a backend between frames and is dispatched at once: menus first (see menu.h),
// then every layer of the running scene whose touches are enabled. Moves and ups of a touch reach only
// the scene on which the touch began. The back key goes to the running scene's layers that enabled
// it, also while the engine is paused.
//
// Details a screen may rely on:
// - runWithScene() is for the first scene; called while one runs, it acts as replaceScene(), so a
//   call-back never destroys the scene it runs in. A fade of 0 s or less is a switch at once.
// - Per frame, each scene's nodes are listed once, in drawing order, before its passes; a node added
//   by a call-back first runs in the next frame, and one removed by a call-back is skipped from then on.
// - A touch that begins during a fade (or with no scene) is ignored for its whole life, even after
//   the fade. A touch taken by a menu item is the menu's until it ends, wherever it moves.
// - Layer touches are not held by a pause (a paused screen turns its own touches off if it must).
//   Layers hear a touch topmost first. During onTouchesEnded the ending touch is still listed in
//   currentTouches(); a menu touch leaves the list before the item's call-back runs.
// - A second touch-down for an id that is still down cancels the first. touchCancel() deselects a
//   menu item without running it and reaches layers as onTouchesEnded (they have no cancel handler).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/font.h"
#include "engine/geometry.h"
#include "engine/image_cache.h"
#include "engine/key_value_store.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/url_opener.h"

namespace eng {

struct Backends {
  Renderer& renderer;
  ImageDecoder& images;
  FontRasterizer& fonts;
  AudioBackend& audio;
  KeyValueStore& store;
  UrlOpener& urls;
};

struct DirectorSettings {
  Size worldSize{1024, 768};
  std::string assetRoot;  // directory that asset file names are relative to
  std::string adUnitId;   // handed to the platform by requestAdvertisement()
};

class Director {
 public:
  Director(Backends backends, DirectorSettings settings);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  // --- scenes ---
  void runWithScene(std::unique_ptr<Scene> scene);  // the first scene, running at once
  void replaceScene(std::unique_ptr<Scene> scene);
  void replaceSceneWithFade(std::unique_ptr<Scene> scene, float seconds);
  // The scene that runs now; during a fade, the entering one (leavingScene() is the other).
  Scene* runningScene() const;
  Scene* leavingScene() const;
  bool isFading() const;

  // --- scenes by name ---
  // The program registers one factory, so a scene can hand over to the next by its name without
  // knowing the other scenes' types. With no factory, createScene() logs and returns nullptr.
  using SceneFactory = std::function<std::unique_ptr<Scene>(const std::string& name, Director& director)>;
  void setSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }
  std::unique_ptr<Scene> createScene(const std::string& name);

  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void end() { ended_ = true; }
  bool hasEnded() const { return ended_; }
  Size winSize() const { return settings_.worldSize; }

  // --- the frame ---
  void frame(float dt) {
    update(dt);
    render();
  }
  void update(float dt);
  void render();
  // Idle when idle: draws and presents only if the frame differs from the one presented last (or a
  // redraw was asked for); returns whether it presented. A backend asks for a redraw whenever what
  // it shows may have been lost or changed outside the scene: a resize, an expose, coming back from
  // the background, input.
  bool renderIfChanged();
  void requestRedraw() { redrawWanted_ = true; }
  std::uint64_t presentCount() const { return presents_; }
  std::uint64_t frameCount() const { return frames_; }
  // How many switches have taken effect, and whether one is asked for and waits for the next frame.
  std::uint64_t switchCount() const { return switches_; }
  bool hasPendingSwitch() const;

  // --- input from a backend (view coordinates: world pixels, origin top left) ---
  void touchDown(int id, Vec2 viewPoint);
  void touchMove(int id, Vec2 viewPoint);
  void touchUp(int id, Vec2 viewPoint);
  void touchCancel(int id);
  void backKey();
  Touches currentTouches() const;
  Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, settings_.worldSize.height - viewPoint.y}; }

  // --- services ---
  ImageCache& imageCache() { return imageCache_; }
  FontRasterizer& fonts() { return backends_.fonts; }
  AudioBackend& audio() { return backends_.audio; }
  KeyValueStore& store() { return backends_.store; }
  const std::string& assetRoot() const { return settings_.assetRoot; }
  std::string assetPath(const std::string& name) const;
  // Hands the configured ad unit identifier to the platform's open-URL; with none configured it
  // only logs that the request was skipped.
  void requestAdvertisement();
  // How many advertisements the game asked for, with or without an identifier configured.
  std::uint64_t advertisementRequests() const { return adRequests_; }

 private:
  struct Impl;
  void drawFrame(Renderer& renderer);

  Backends backends_;
  DirectorSettings settings_;
  ImageCache imageCache_;
  bool paused_ = false;
  bool ended_ = false;
  bool redrawWanted_ = true;
  std::uint64_t frames_ = 0;
  std::uint64_t switches_ = 0;
  std::uint64_t presents_ = 0;
  std::uint64_t adRequests_ = 0;
  SceneFactory sceneFactory_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
