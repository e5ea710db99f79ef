// One frame's advance of the match, in the order that settles every tie: blue moves and
// shoots first, and each shot is tested against its enemy before its own shooter.
#pragma once
#include "match/match_state.h"

namespace match {

void updateFrame(MatchState& state);

}  // namespace match
