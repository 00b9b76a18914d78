#pragma once
// The pictures of a search stage: its animated frames, its ten hidden objects and their thumbnails,
// the clue, and the crime scene's chalk outline.

#include "canvas.h"
#include "content/search_scene_data.h"
#include "draw.h"
#include "pack_context.h"

namespace pack {

void paintSearchFrame(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage, int frame);
// k = 0 … 9.
void paintHiddenObject(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage, int k);
void paintThumbnail(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage, int k);
void paintClue(Canvas& canvas, const PackContext& pack, const SearchSceneData& stage);
void paintChalkOutline(Canvas& canvas);

// Where inside an object's picture the item is drawn: the part of its box that shows on screen, clear
// of the window's edges and of the panel and its buttons.
Box visibleItemBox(eng::Vec2 position, int width, int height);

}  // namespace pack
