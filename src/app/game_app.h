#pragma once
// The game as the platform sees it: launch shows the main menu, going to the background pauses the
// engine and the music, coming back resumes both.

#include "engine/application.h"

class GameApp : public eng::Application {
 public:
  // Every launch starts from the launch values and on the main menu, whatever progress is stored.
  void didFinishLaunching(eng::Director& director) override;
  void didEnterBackground(eng::Director& director) override;
  // Resumes unconditionally, even over a pause the running screen made itself: a stage's pause pop-up
  // then stays open over a running clock, and music that was stopped (not paused) stays silent.
  void willEnterForeground(eng::Director& director) override;
};
