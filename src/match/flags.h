// Ctf mode's home zones and flags: the contact test, captures, taking and returning flags.
// Sides are the texts "1" (blue) and "2" (yellow).
#pragma once
#include <string>

#include "match/match_state.h"

namespace match {

// Whether the soldier, by the way he is moving, is in contact with the rectangle. A
// soldier who holds no movement key touches nothing. All inequalities are strict.
bool inContact(const Soldier& soldier, int rx, int ry, int rw, int rh);

// Records the side's zone contacts in inBlueZone/inYellowZone and scores a capture when
// the carrier reaches his zone with his own flag inside its home box.
void checkCapture(MatchState& state, const std::string& side);

// Takes the enemy flag, or sends the own flag home, on contact.
void checkFlagTouch(MatchState& state, const std::string& side);

}  // namespace match
