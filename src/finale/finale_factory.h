#pragma once
#include <memory>
#include <string>

#include "engine/director.h"

// A new scene of a finale screen: "Puzzle_1", "Laboratory", "Puzzle_3", "Puzzle_4" or "Puzzle_5".
std::unique_ptr<eng::Scene> createFinale(eng::Director& director, const std::string& screenId);
