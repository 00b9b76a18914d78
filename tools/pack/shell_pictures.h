#pragma once
// The screens around the cases: the main menu, the town map and the level select.

#include "canvas.h"
#include "content/search_scene_data.h"
#include "pack_context.h"

namespace pack {

void paintMenuBackground(Canvas& canvas);
void paintTitle(Canvas& canvas, const PackContext& pack);
void paintHandcuffs(Canvas& canvas);
void paintLabel(Canvas& canvas, const PackContext& pack, const std::string& words);
void paintHandPrint(Canvas& canvas);
void paintDeskBackground(Canvas& canvas, std::uint32_t color);
void paintTownMap(Canvas& canvas);
void paintMapPin(Canvas& canvas, const PackContext& pack, int number);
void paintLock(Canvas& canvas);
// A small view of the stage's own picture in a frame, with its number.
void paintStageButton(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage);

}  // namespace pack
