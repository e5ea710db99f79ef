// Composes one picture of the match into the play surface `pic`, from the level's
// background up through the soldiers, the overlay, the shots and the clouds.
#pragma once
#include "match/match_state.h"

namespace match {

// Draws the state the last update left. Besides drawing it performs two rules that the
// game keeps here: a carried flag is put on its carrier (ctf mode), and a cloud that has
// drifted off the right edge is set back far to the left (clouds on). Showing the frame
// on screen is the caller's step.
void drawFrame(MatchState& state);

// Nearest integer, halves upwards, as shots and clouds are placed when drawn.
int roundToPixel(float v);

}  // namespace match
