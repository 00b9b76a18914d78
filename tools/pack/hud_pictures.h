#pragma once
// The search screen's panel, its buttons and its pop-ups, with real words and icons.

#include <string>

#include "canvas.h"
#include "pack_context.h"

namespace pack {

enum class Icon { Home, Pause, Hint, Sound, Mute };

void paintPanel(Canvas& canvas);
void paintRoundButton(Canvas& canvas, const PackContext& pack, Icon icon);
// A wide button with a word on it, e.g. "Resume"; green for going on, red for leaving.
void paintWordButton(Canvas& canvas, const PackContext& pack, const std::string& word, std::uint32_t color);
void paintDimmer(Canvas& canvas);
// A framed pop-up with a title and a line of text under it.
void paintPopupFrame(Canvas& canvas, const PackContext& pack, const std::string& title,
                     const std::string& line);
// Case c's evidence: the three follow-up stages' clues in the places the ticks land on.
void paintInventory(Canvas& canvas, const PackContext& pack, int caseNumber);
void paintTick(Canvas& canvas);
void paintBanner(Canvas& canvas, const PackContext& pack, const std::string& words);

}  // namespace pack
