#pragma once
// Where the art pack is when no --assets is given: next to the running binary, so an installed game
// can be moved or packaged and a build tree's binary plays the pack its own build generated.

#include <filesystem>
#include <string>
#include <vector>

// The directory of the running binary (from /proc/self/exe); empty when it cannot be told.
std::filesystem::path runningBinaryDir();

// The first of the places (relative to binaryDir) that is a directory; the first place when none is,
// so the message about a missing pack names where an installed game keeps it.
std::string findPackDir(const std::filesystem::path& binaryDir, const std::vector<std::string>& places);

// The places this build looks in: the installed layout's pack, then the build tree's.
std::vector<std::string> packPlacesFromBinary();
