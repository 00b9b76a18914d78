#pragma once
// Every screen of the game by its identifier, each with its scene factory.

#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"

// "HelloWorld", "Map_Screen", "LevelScene", "LevelScene1" … "LevelScene5_3", "Puzzle_1",
// "Laboratory", "Puzzle_3", "Puzzle_4", "Puzzle_5".
const std::vector<std::string>& allScreenIds();
bool isScreenId(const std::string& id);
// A new scene of the screen; an unknown identifier is the caller's mistake (asserted).
std::unique_ptr<eng::Scene> createScreen(const std::string& id, eng::Director& director);
// Makes createScreen the director's scene factory, so screens can hand over to each other by name.
void installScreens(eng::Director& director);
