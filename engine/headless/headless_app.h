#pragma once
// The headless backend: the same engine on a virtual clock stepped in frames of exactly 1/60 s, with
// input injected by calls, every audio call and advertisement request recorded in order, and frames
// drawn by SDL's software renderer into an offscreen surface only when a screenshot is asked for (so
// minutes of game time run in moments). Images, fonts and the store are the real ones.

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"

namespace eng::headless {

struct HeadlessOptions {
  Size worldSize{1024, 768};
  std::string assetRoot;
  std::string storePath;  // the SQLite file; empty = an in-memory SQLite database
  std::string adUnitId;
};

class HeadlessApp {
 public:
  static constexpr double kFrameTime = 1.0 / 60.0;

  // With an application, launches it at once (didFinishLaunching); without one, the caller runs the
  // first scene itself (engine tests do).
  explicit HeadlessApp(HeadlessOptions options, Application* app = nullptr);
  ~HeadlessApp();

  Director& director();
  KeyValueStore& store();

  void stepFrame();
  // Whole frames covering the given game time: ceil(seconds · 60), less 1e-9 so that a time that is a
  // whole number of frames (0.1 s) is not pushed one frame over by floating-point rounding.
  void advance(double seconds);
  double time() const;  // game seconds stepped so far

  // Input at world points (pixels, origin bottom left), delivered at once, between frames.
  void touchDown(Vec2 world, int id = 0);
  void touchMove(Vec2 world, int id = 0);
  void touchUp(Vec2 world, int id = 0);
  void tap(Vec2 world);  // down and up in the same frame
  void backKey();
  void enterBackground();
  void enterForeground();
  bool hasEnded();

  // "effect NAME", "music NAME loop", "music NAME", "pause-music", "resume-music", "stop-music",
  // "stop-effects", "resume-effects", in call order. A sound file that is missing, empty or neither a
  // WAV ("RIFF") nor an MP3 (ID3 tag or frame sync) is logged once as "missing sound: NAME (reason)";
  // its calls are still recorded, since the game did ask for them.
  const std::vector<std::string>& audioCalls() const;
  std::vector<std::string> takeAudioCalls();  // returns the calls since the last take and forgets them
  // Every identifier handed to open-URL, in order.
  const std::vector<std::string>& urlRequests() const;

  // Draws the current state and writes it as a PNG; false (logged) if the file cannot be written.
  bool saveScreenshot(const std::string& path);
  // Draws the current state and returns its pixels as RGBA, rows top to bottom.
  std::vector<std::uint8_t> renderPixels();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::headless
