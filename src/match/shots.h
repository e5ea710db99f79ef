// The flight of a shot: one straight step per frame (a guided shot follows its shooter's
// facing at a slower pace), and the choice of the vertical or horizontal shot pictures.
#pragma once
#include "match/match_state.h"

namespace match {

void flyShot(MatchState& state, int player);

// Player 1 selects the blue record; any other number the yellow one.
void useVerticalShotPictures(MatchState& state, int player);
void useHorizontalShotPictures(MatchState& state, int player);

}  // namespace match
