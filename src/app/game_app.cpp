/*
 * Launch clears the shared values before the first screen is built and installs the screen factory
 * before the main menu runs, so the menu can hand over by name.
 */
#include "app/game_app.h"

#include "app/screen_registry.h"
#include "engine/director.h"
#include "game/game_state.h"

void GameApp::didFinishLaunching(eng::Director& director) {
  resetSharedValues();
  installScreens(director);
  director.runWithScene(createScreen("HelloWorld", director));
}

void GameApp::didEnterBackground(eng::Director& director) {
  director.pause();
  director.audio().pauseBackgroundMusic();
}

void GameApp::willEnterForeground(eng::Director& director) {
  director.resume();
  director.audio().resumeBackgroundMusic();
}
