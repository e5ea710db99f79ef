// The match's pictures under the game's own names (bl: sprite on black, wh: mask, white
// where the background shows; n/d/l/r: facing up/down/left/right; 2: the yellow soldier).
// Loaded once per program by whoever draws matches, never part of a match.
#pragma once
#include "platform/surface.h"

namespace play {

using platform::Surface;

struct MatchArt {
    Surface vojbln, vojbld, vojbll, vojblr;
    Surface vojwhn, vojwhd, vojwhl, vojwhr;
    Surface voj2bln, voj2bld, voj2bll, voj2blr;
    Surface voj2whn, voj2whd, voj2whl, voj2whr;
    Surface strelabl, strelawh;    // horizontal shot 10 x 5
    Surface strelabln, strelawhn;  // vertical shot 5 x 10
    Surface hrob, hrob2, hrobm;  // the graves in each side's colour (blue, yellow), one mask
    Surface vlajka, vlajka2, vlajkam;
    Surface plochm, plochmm, plochaz, plochazm;
    Surface zav, zmask;
    Surface rizen;
    Surface mrak;
};

// Loads every picture from the art embedded in the program ("sprites/<name>.png"). A
// picture that cannot be had (no picture decoding installed, a damaged build) is a fault
// the program cannot play on: it throws std::runtime_error naming the picture.
MatchArt loadMatchArt();

// The painted grave in a side's colour: each pixel keeps its lightness and takes the
// colour's hue; black (the transparent part) stays black.
Surface tintedGrave(const Surface& grave, platform::Pixel colour);

}  // namespace play
