/*
 * Finds the default art pack by trying relative places against the running binary's directory,
 * with filesystem errors treated as "not there".
 */
#include "app/pack_location.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path runningBinaryDir() {
  std::error_code error;
  const fs::path binary = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return binary.parent_path();
}

std::string findPackDir(const fs::path& binaryDir, const std::vector<std::string>& places) {
  if (places.empty()) return {};
  for (const std::string& place : places) {
    std::error_code error;
    // Normalising only edits the text and follows no links: "/opt/game/bin" with "../share/pack"
    // gives "/opt/game/share/pack".
    const fs::path candidate = (binaryDir / place).lexically_normal();
    if (fs::is_directory(candidate, error)) return candidate.string();
  }
  return (binaryDir / places.front()).lexically_normal().string();
}

std::vector<std::string> packPlacesFromBinary() {
  // Both set by the build, as paths relative to the binary's directory.
  return {FIVECASES_PACK_FROM_INSTALLED_BINARY, FIVECASES_PACK_FROM_BUILD_BINARY};
}
