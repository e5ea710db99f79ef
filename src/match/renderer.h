// Composes one picture of the match into the play surface `pic`, from the level's
// background up through the soldiers, the overlay, the shots and the clouds.
#pragma once
#include "match/match_state.h"

namespace match {

// Paints the state the last update left, after the drawing step's rules (prepareFrame) have
// run. It reads the state and writes only pixels; `pic` becomes 799 x 533. Showing the
// frame on screen is the caller's step.
void drawFrame(const MatchState& state, Surface& pic);

// Nearest integer, halves upwards, as shots and clouds are placed when drawn.
int roundToPixel(float v);

}  // namespace match
