// What the steering and fire keys do to a soldier, as plain rules; the game screen maps
// key codes to them (arrows and Delete for player 1, W A S D and Tab for player 2).
#pragma once
#include <string>

#include "match/match_state.h"

namespace match {

// A press of a steering key ("up", "down", "left", "right"): the movement request on that
// axis, the other axis cleared, the facing and the soldier pictures. Works for a dead
// soldier too; a guided shot follows the new facing in the next frame.
void steer(MatchState& state, int player, const std::string& direction);

// Release of a steering key: empties the request of that key's axis, whichever key of the
// axis it was. Facing and pictures stay.
void release(MatchState& state, int player, const std::string& direction);

// A press of the fire key: the ammunition check ("nema" when empty or refilling), then a
// shot from the soldier in his facing when none of his is in flight and he is alive.
void fire(MatchState& state, int player);

// The soldier pictures of a player for a facing.
void useSoldierPictures(MatchState& state, int player, const std::string& facing);

}  // namespace match
