// Hits and deaths: whether a flying shot strikes a soldier, is stopped by a level object
// or leaves the field, and what a death does.
#pragma once
#include "match/game_event.h"
#include "match/level.h"
#include "match/match_state.h"

namespace match {

// Tests the shooter's shot against the target soldier, then the level objects 1..
// objectCount, then the field edges; the first that stops the shot ends it. A death of
// the target scores for the target's opponent (outside ctf mode), whoever fired.
void testShotHit(MatchState& state, const Level& level, int shooter, int target, Events& events);

// Reports the death and lays the soldier down; nothing else changes at that moment.
void killSoldier(MatchState& state, int player, Events& events);

}  // namespace match
