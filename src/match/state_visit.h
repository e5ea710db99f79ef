// One walk over every field of the match state, in a fixed order and in named groups.
// The checksum, the per-group hashes a replay keeps and the text dump for diagnosis all
// take their fields from here, so a field added to the state and to this walk reaches all
// three, and a field left out of it is missed by all three alike (the tests compare the
// walk with the state's size).
#pragma once
#include <array>

#include "match/match_state.h"

namespace match {

constexpr int kStateGroups = 14;
inline constexpr std::array<const char*, kStateGroups> kStateGroupNames = {
    "blue position", "blue shot", "blue state", "blue score", "blue ammunition",
    "yellow position", "yellow shot", "yellow state", "yellow score", "yellow ammunition",
    "flags", "clouds", "clock and pickup", "random generator",
};

// f.group(index) starts a group; f(name, value) is one field (an integer type, bool,
// float or Dir).
template <typename F>
void visitSoldier(const Soldier& s, int base, F& f) {
    f.group(base + 0);
    f("x", s.soldierX), f("y", s.soldierY), f("moveV", s.moveV), f("moveH", s.moveH);
    f("facing", s.facing);
    f.group(base + 1);
    f("shotActive", s.shotActive), f("shotX", s.shotX), f("shotY", s.shotY);
    f("shotDir", s.shotDir), f("shotSpeed", s.shotSpeed);
    f.group(base + 2);
    f("guided", s.guided), f("hasPickup", s.hasPickup), f("dead", s.dead);
    f("deathTimer", s.deathTimer), f("hasFlag", s.hasFlag);
    f.group(base + 3);
    f("score", s.score), f("shotsFired", s.shotsFired), f("shownScore", s.shownScore);
    f("scoreShown", s.scoreShown);
    f.group(base + 4);
    f("cartridges", s.cartridges), f("reloading", s.reloading), f("reloadShown", s.reloadShown);
}

template <typename F>
void visit(const MatchState& st, F& f) {
    visitSoldier(st.player(1), 0, f);
    visitSoldier(st.player(2), 5, f);
    f.group(10);
    f("blueFlagX", st.blueFlagX), f("blueFlagY", st.blueFlagY);
    f("yellowFlagX", st.yellowFlagX), f("yellowFlagY", st.yellowFlagY);
    f("inBlueZone", st.inBlueZone), f("inYellowZone", st.inYellowZone);
    f.group(11);
    f("cloud1X", st.cloudX[0]), f("cloud2X", st.cloudX[1]), f("cloud3X", st.cloudX[2]);
    f.group(12);
    f("frame", st.frame), f("secondsLeft", st.secondsLeft), f("matchOver", st.matchOver);
    f("pickupShown", st.pickupShown);
    f("sniper", st.mode.sniper), f("ctf", st.mode.ctf), f("guidedMode", st.mode.guided);
    f("clouds", st.mode.clouds);
    f.group(13);
    f("random", st.random.state());
}

}  // namespace match
