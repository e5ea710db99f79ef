// The magazines: five cartridges each. An empty magazine refills one cartridge per tick
// of the reload clock, and reads "nabíjím" on the HUD while it does.
#pragma once
#include "match/game_event.h"
#include "match/match_state.h"

namespace match {

extern const char* const kReloadingText;  // "nabíjím", shown on a bar while it refills

// The fire check: when the magazine is empty or refilling, marks the player as
// reloading, reports Empty and returns false. True means a shot may be fired.
bool ammunitionAllowsShot(MatchState& state, int player, Events& events);

// Takes one cartridge (only called for a shot that is actually fired).
void spendCartridge(MatchState& state, int player);

// The reload clock's tick: one cartridge back into each magazine that is refilling, blue
// first.
void reloadTick(MatchState& state);

// A revived soldier's magazine: full at once, refill over.
void refillOnRevival(MatchState& state, int player);

}  // namespace match
