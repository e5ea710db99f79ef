// The flight of a shot: one straight step per frame; a guided shot follows its shooter's
// facing at a slower pace.
#pragma once
#include "match/match_state.h"

namespace match {

void flyShot(MatchState& state, int player);

}  // namespace match
