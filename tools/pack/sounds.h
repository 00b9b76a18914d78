#pragma once
// The pack's sounds: a short tone of its own pitch per effect and a few seconds for the music.

#include <filesystem>
#include <string>

namespace pack {

bool writeSound(const std::string& name, const std::filesystem::path& target, const std::string& sox);

}  // namespace pack
