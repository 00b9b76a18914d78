/*
 * Launches the game on the HelloWorld screen, and pauses and resumes the director together with
 * the music as the application leaves and returns.
 */
#include "shell/game_app.h"

#include "engine/director.h"
#include "shell/game_state.h"
#include "shell/screens.h"

void GameApp::didFinishLaunching(eng::Director& director) {
  // Comes first because building the screen already reads shared state.
  resetSharedValues();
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
