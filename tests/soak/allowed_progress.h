#pragma once
// The stored keys the game can write and the one value each can hold, so a run can check that the
// store never holds anything else.

#include <map>
#include <string>
#include <vector>

// Stores that open every stage and solve cases 1 to 4: the whole game is within reach of a monkey.
std::map<std::string, int> everyStageOpen();

// One line per stored key that the game could not have written, or that holds a value the game never
// writes to it; empty when the store is sound.
std::vector<std::string> unwritableEntries(const std::map<std::string, int>& entries);
