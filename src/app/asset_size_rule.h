#pragma once
// How much a picture of a real pack may differ from the size the layout was designed for. Sprites
// are drawn at their pictures' pixel size, so any difference shows; it breaks the game where the
// size is geometry: a background that must fill the window, a hidden object or button whose box is
// what a tap hits, a puzzle piece that must fit its frame.

#include <string>
#include <string_view>
#include <vector>

enum class SizeVerdict { Exact, Warning, Error };

struct SizeCheck {
  SizeVerdict verdict = SizeVerdict::Exact;
  std::string message;  // empty when exact: "2048x1536, designed 1024x768 (…)"
};

struct ExactSizeCategory {
  std::string_view category;  // as in the manifest
  std::string_view reason;
};
// The manifest categories whose pictures must have exactly their designed size.
std::vector<ExactSizeCategory> exactSizeCategories();
// The entry of that list for a category, or nullptr.
const ExactSizeCategory* exactSizeCategory(const std::string& category);

// Any other size is an error for those categories, and for every category when the picture has
// another shape (width and height scaled by factors more than 1 % apart); a uniform scale of a
// picture that is only drawn, never hit or fitted, is a warning.
SizeCheck checkPictureSize(const std::string& category, int designedWidth, int designedHeight, int width,
                           int height);
