#pragma once
// The end of a case: the line-up, the criminal and the jail, the stamps, the laboratory and the shirts.

#include <string>

#include "canvas.h"
#include "pack_context.h"

namespace pack {

// The two people a case's line-up shows; the guilty one reappears as the criminal.
char32_t suspectFace(int caseNumber, int suspect);

void paintLineUpWall(Canvas& canvas);
void paintArrestPopup(Canvas& canvas, const PackContext& pack, int caseNumber);
void paintSuspect(Canvas& canvas, const PackContext& pack, int caseNumber, int suspect);
void paintCriminal(Canvas& canvas, const PackContext& pack, int caseNumber);
void paintJailBackground(Canvas& canvas);
void paintJailBars(Canvas& canvas);
void paintStamp(Canvas& canvas, const PackContext& pack, const std::string& words, std::uint32_t color);
void paintLabBackground(Canvas& canvas);
void paintMicroscopeView(Canvas& canvas, const PackContext& pack);
void paintScanLine(Canvas& canvas);
void paintHair(Canvas& canvas);
void paintShirt(Canvas& canvas, int number);

}  // namespace pack
