#include "app/script_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/script_runner.h"

std::string designNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string waitLine(long long frames) {
  // Truncated, never rounded up: a rounded-up 1/60 (0.016667) would replay as two frames.
  const long long micro = frames * 1000000 / 60;
  char text[64];
  std::snprintf(text, sizeof text, "wait %lld.%06lld", micro / 1000000, micro % 1000000);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

ScriptRecorder::ScriptRecorder(std::ostream& out, eng::Size worldSize) : out_(out), world_(worldSize) {
  out_ << "# fivecases session, recorded in a " << designNumber(world_.width) << "x"
       << designNumber(world_.height) << " window\n";
  out_.flush();
}

void ScriptRecorder::record(const eng::sdl::InputEvent& event) {
  using Kind = eng::sdl::InputEvent::Kind;
  const long long frame = std::llround(event.time * 60.0);
  // A player who leaves the window open for hours still gets a script that replays: no single wait
  // may exceed what the runner accepts, so a long pause becomes several waits.
  constexpr long long kLongestWait = static_cast<long long>(ScriptRunner::kMaxWaitSeconds * 60);
  while (frame > framesWritten_) {
    const long long frames = std::min(frame - framesWritten_, kLongestWait);
    out_ << waitLine(frames) << '\n';
    framesWritten_ += frames;
  }
  auto point = [&] {
    return designNumber(event.worldPoint.x * 1024.0 / world_.width) + " " +
           designNumber(event.worldPoint.y * 768.0 / world_.height);
  };
  switch (event.kind) {
    case Kind::TouchDown:
      out_ << "down " << point() << '\n';
      break;
    case Kind::TouchMove:
      out_ << "move " << point() << '\n';
      break;
    case Kind::TouchUp:
      out_ << "up " << point() << '\n';
      break;
    case Kind::Back:
      out_ << "back\n";
      break;
    case Kind::Background:
      out_ << "background\n";
      break;
    case Kind::Foreground:
      out_ << "foreground\n";
      break;
  }
  out_.flush();
}
