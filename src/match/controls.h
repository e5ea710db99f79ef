// What the steering and fire keys do to a soldier, as plain rules; the driver maps keys
// and controllers to them.
#pragma once
#include "match/game_event.h"
#include "match/match_state.h"

namespace match {

// A press of a steering key: the movement request on that axis, the other axis cleared,
// and the facing. Works for a dead soldier too; a guided shot follows the new facing in
// the next frame. Dir::None asks nothing.
void steer(MatchState& state, int player, Dir direction);

// Release of a steering key: empties the request of that key's axis, whichever key of the
// axis it was. The facing stays.
void release(MatchState& state, int player, Dir direction);

// A press of the fire key: the ammunition check (Empty when empty or refilling), then a
// shot from the soldier in his facing when none of his is in flight and he is alive.
void fire(MatchState& state, int player, Events& events);

// The shot's place as it leaves the gun, from the soldier's middle pushed out in its
// direction (8 px beyond the left edge, 3 beyond the right: the offsets are not symmetric).
void placeShot(Soldier& s);

}  // namespace match
