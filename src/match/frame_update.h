// One frame of the match's rules: the two the game performs before drawing, then the
// advance, in the order that settles every tie: blue moves and shoots first, and each
// shot is tested against its enemy before its own shooter.
#pragma once
#include "match/game_event.h"
#include "match/level.h"
#include "match/match_state.h"

namespace match {

// The drawing step's rules, which run whether or not the frame is painted: a carried flag
// rides on its carrier (ctf), and a cloud past the right edge is set back far to the left
// (clouds on).
void prepareFrame(MatchState& state);

void updateFrame(MatchState& state, const Level& level, Events& events);

}  // namespace match
