#pragma once
// Writing the pack: a file is only rewritten when its content would change, so a rebuild leaves the
// pack's timestamps alone.

#include <filesystem>

#include "canvas.h"

namespace pack {

bool readFile(const std::filesystem::path& path, Bytes* bytes);
// True when the file now holds the bytes.
bool writeIfChanged(const std::filesystem::path& path, const Bytes& bytes);
// Moves a freshly made temporary file over the target unless the target already holds the same bytes.
bool replaceIfChanged(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace pack
