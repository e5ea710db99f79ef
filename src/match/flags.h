// Ctf mode's home zones and flags: captures, taking and returning flags. Players are 1
// (blue) and 2 (yellow).
#pragma once
#include "match/game_event.h"
#include "match/match_state.h"

namespace match {

// Records the player's zone contacts in inBlueZone/inYellowZone and scores a capture when
// the carrier reaches his zone with his own flag inside its home box.
void checkCapture(MatchState& state, int player, Events& events);

// Takes the enemy flag, or sends the own flag home, on contact.
void checkFlagTouch(MatchState& state, int player, Events& events);

}  // namespace match
