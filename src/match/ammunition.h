// The magazines: five cartridges each, held as the value of the HUD bars mnaboje (blue)
// and znaboje (yellow). An empty magazine refills one cartridge per Timer2 tick.
#pragma once
#include "match/match_state.h"

namespace match {

extern const char* const kReloadingText;  // "nabíjím", shown on a bar while it refills

// The fire check: when the magazine is empty or refilling, marks the player as
// reloading, plays "nema" and returns false. True means a shot may be fired.
bool ammunitionAllowsShot(MatchState& state, int player);

// Takes one cartridge (only called for a shot that is actually fired).
void spendCartridge(MatchState& state, int player);

// Timer2's tick: one cartridge back into each magazine that is refilling, blue first.
void reloadTick(MatchState& state);

// A revived soldier's magazine: full at once, refill over.
void refillOnRevival(MatchState& state, int player);

}  // namespace match
