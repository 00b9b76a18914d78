#pragma once
// Where an asset file name lives under an asset root. Internal to the SDL and headless backends.

#include <string>

namespace eng::sdl {

// An empty root leaves the name as it is (relative to the working directory); an absolute name is
// taken as it is.
inline std::string joinAssetPath(const std::string& root, const std::string& name) {
  if (root.empty() || (!name.empty() && name.front() == '/')) return name;
  return root.back() == '/' ? root + name : root + '/' + name;
}

}  // namespace eng::sdl
