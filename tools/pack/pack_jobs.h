#pragma once
// Which painter draws which file of the manifest, worked out from the game's own content tables (the
// stage records, the finale rows, the puzzle records), so a renamed picture is never drawn as the
// wrong thing.

#include <functional>
#include <map>
#include <string>

#include "canvas.h"
#include "pack_context.h"

namespace pack {

// Paints into a canvas of the picture's manifest size; false when the picture cannot be made right.
using Painter = std::function<bool(Canvas&)>;

// `photo` is the puzzles' photograph (see puzzle_pictures.h); it must outlive the painters.
std::map<std::string, Painter> picturePainters(const PackContext& pack, const Canvas& photo);

}  // namespace pack
