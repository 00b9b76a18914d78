#pragma once
// What a game gives a backend: the three entry points the platform calls.

namespace eng {

class Director;

class Application {
 public:
  virtual ~Application() = default;
  virtual void didFinishLaunching(Director& director) = 0;
  virtual void didEnterBackground(Director& director) = 0;
  virtual void willEnterForeground(Director& director) = 0;
};

}  // namespace eng
