// The picture catalogue of the game screen, filled from the art embedded in the program.
#pragma once
#include "match/match_state.h"

namespace match {

// Loads every picture of the catalogue from "sprites/<name>.png". A missing picture is a
// build fault: it is logged and stays empty, so it draws nothing.
void loadSpriteSet(SpriteSet& set);

}  // namespace match
