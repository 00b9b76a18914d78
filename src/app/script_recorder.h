#pragma once
// Writes what the player does in a window session as a script that replays headless: touches in
// design points, with `wait` lines for the game time between inputs. Times are counted in whole
// frames of 1/60 s from launch, so a replay reaches each input on the frame the recording saw it
// (to within one frame) and small waits never add up to drift.

#include <iosfwd>

#include "engine/geometry.h"
#include "engine/sdl/window_app.h"

class ScriptRecorder {
 public:
  // worldSize converts world pixels back to the 1024 × 768 design layout.
  ScriptRecorder(std::ostream& out, eng::Size worldSize);
  // Appends the event's line (after waits for the time passed, none longer than the runner accepts)
  // and flushes, so a crash keeps it.
  void record(const eng::sdl::InputEvent& event);

 private:
  std::ostream& out_;
  eng::Size world_;
  long long framesWritten_ = 0;
};

// "wait S" for a number of frames, S written so that ceil(S · 60) gives exactly those frames.
std::string waitLine(long long frames);
// A design coordinate with at most three decimals and no trailing zeros.
std::string designNumber(double value);
