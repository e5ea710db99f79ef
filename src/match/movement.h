// Soldier movement: one step per frame along the held axis, gated by the other soldier and
// the level objects, collecting the guided-shot pickup on the way, held inside the field.
#pragma once
#include <string>

#include "match/match_state.h"

namespace match {

// The step of the player's soldier (1 blue, 2 yellow) for this frame.
void moveSoldier(MatchState& state, int player);

// Whether a soldier at (x, y) moving in `direction` runs into the rectangle (left, top,
// w, h). The margins differ by direction: moving along one axis a sideways overlap of up
// to 3 pixels is forgiven. All inequalities are strict.
bool touchesObject(const std::string& direction, int x, int y, int left, int top, int w, int h);

// Whether the other soldier at (xo, yo) stands in the way of a step in `direction`.
bool soldierInTheWay(const std::string& direction, int x, int y, int xo, int yo);

}  // namespace match
