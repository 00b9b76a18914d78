/*
 * Compares a picture's size with its designed size and turns the difference into a verdict with a
 * message. An equal size passes at once; otherwise the shape is judged first, then the category
 * table decides whether a uniform scale is an error or a warning. The same table serves the two
 * listing functions, so a new row changes the rule and the list together.
 */
#include "app/asset_size_rule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// The categories whose size is geometry of the game, and why.
constexpr std::array<ExactSizeCategory, 10> kExactCategories = {{
    {"background", "fills the 1024 × 768 window; objects are placed on it by design point"},
    {"object", "its box is what a tap must hit"},
    {"thumbnail", "sits in a slot of the panel"},
    {"button", "its box is what a tap must hit"},
    {"marker", "a case pin on the map, tapped"},
    {"stage-button", "tapped in the level select"},
    {"piece", "must fit its place in the puzzle frame"},
    {"puzzle", "the frame and the solved picture the pieces fit"},
    {"shirt", "tapped to lift it off the pile"},
    {"suspect", "tapped to arrest"},
}};

std::string sizes(int width, int height, int designedWidth, int designedHeight) {
  return std::to_string(width) + "x" + std::to_string(height) + ", designed " +
         std::to_string(designedWidth) + "x" + std::to_string(designedHeight);
}

}  // namespace

const ExactSizeCategory* exactSizeCategory(const std::string& category) {
  for (const ExactSizeCategory& exact : kExactCategories) {
    if (exact.category == category) return &exact;
  }
  return nullptr;
}

// The list is a copy, but its views still refer to the literals of the constant table, so they
// stay valid.
std::vector<ExactSizeCategory> exactSizeCategories() {
  return {kExactCategories.begin(), kExactCategories.end()};
}

SizeCheck checkPictureSize(const std::string& category, int designedWidth, int designedHeight, int width,
                           int height) {
  if (width == designedWidth && height == designedHeight) return {};
  // The designed sizes are divisors here and must be positive.
  const double scaleX = static_cast<double>(width) / designedWidth;
  const double scaleY = static_cast<double>(height) / designedHeight;
  const std::string both = sizes(width, height, designedWidth, designedHeight);
  // The tolerance is relative to the larger scale and leaves room for rounding to whole pixels.
  // Against 1024x768, a 1024x760 picture scales by 1 and 0.9896, which is 0.0104 apart and an
  // error; 1024x761 is 0.0091 apart and goes on to the category test.
  if (std::fabs(scaleX - scaleY) > 0.01 * std::max(scaleX, scaleY)) {
    return {SizeVerdict::Error, both + " (another shape: it would be drawn distorted or cut)"};
  }
  if (exactSizeCategory(category)) {
    return {SizeVerdict::Error, both + " (the game needs a " + category + " at exactly its designed size)"};
  }
  char scale[32];
  // The two scales are within 1 % here, so the horizontal one speaks for both: 2048x1536 against
  // 1024x768 prints 2.00.
  std::snprintf(scale, sizeof scale, "%.2f", scaleX);
  return {SizeVerdict::Warning, both + " (drawn " + scale + " times its designed size)"};
}
