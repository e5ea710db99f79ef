// Soldier movement: one step per frame along the held axis, gated by the other soldier and
// the level objects, collecting the guided-shot pickup on the way, held inside the field;
// and the one contact rule that movement, the flags and the home zones share.
#pragma once
#include "match/level.h"
#include "match/match_state.h"

namespace match {

// The direction a soldier walks this frame: a vertical request wins, so at most one axis
// moves per frame. None when no key is held.
Dir heldDirection(const Soldier& s);

// Whether a soldier at (x, y) moving in `direction` runs into the rectangle (left, top,
// w, h). The margins differ by direction: moving along one axis a sideways overlap of up
// to 3 pixels is forgiven. All inequalities are strict; None touches nothing.
bool touchesObject(Dir direction, int x, int y, int left, int top, int w, int h);

// The same test for the soldier as he is walking now (the flags and the home zones).
bool inContact(const Soldier& s, int left, int top, int w, int h);

// Whether the other soldier at (xo, yo) stands in the way of a step in `direction`.
bool soldierInTheWay(Dir direction, int x, int y, int xo, int yo);

// The step of the player's soldier (1 blue, 2 yellow) for this frame.
void moveSoldier(MatchState& state, const Level& level, int player);

}  // namespace match
