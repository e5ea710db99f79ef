// The places the computer player goes for, as the rules draw them: the flags, the home
// zones, touching a rectangle, and the rough walk to it; shared by its files.
#pragma once
#include <cstdlib>

#include "ai/walk_map.h"
#include "match/geometry.h"
#include "match/input.h"
#include "match/match_state.h"

namespace ai::opponent_places {

using match::Dir;
using match::MatchState;
using match::Soldier;

constexpr Dir kDirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
constexpr int kSureRange = 150;  // px: a shot this short arrives before he can step aside

inline match::Action actionOf(Dir d) {
    switch (d) {
        case Dir::Up: return match::Action::Up;
        case Dir::Down: return match::Action::Down;
        case Dir::Left: return match::Action::Left;
        default: return match::Action::Right;
    }
}

inline Place placeOf(const Soldier& s) { return {s.soldierX, s.soldierY}; }

inline bool canFire(const Soldier& s) {
    return !s.dead && !s.shotActive && !s.reloading && s.cartridges > 0;
}

struct Rect {
    int left, top, width, height;
};

// A soldier at p touches the rectangle (with a step to spare): walking on into it from
// there makes contact by the game's rule.
inline bool nextTo(Place p, Rect r) {
    constexpr int m = 4;
    return p.x - m < r.left + r.width && r.left < p.x + match::kSoldierW + m &&
           p.y - m < r.top + r.height && r.top < p.y + match::kSoldierH + m;
}

// A rough count of pixels walked from a soldier at p to the middle of r.
inline int walkOf(Place p, Rect r) {
    return std::abs(r.left + r.width / 2 - p.x - match::kSoldierW / 2) +
           std::abs(r.top + r.height / 2 - p.y - match::kSoldierH / 2);
}

inline Dir towards(Place p, Rect r) {
    const int dx = r.left + r.width / 2 - (p.x + match::kSoldierW / 2);
    const int dy = r.top + r.height / 2 - (p.y + match::kSoldierH / 2);
    if (std::abs(dx) > std::abs(dy)) return dx < 0 ? Dir::Left : Dir::Right;
    return dy < 0 ? Dir::Up : Dir::Down;
}

// The own flag counts as home anywhere in its home box, as the capture rule reads it.
inline bool ownFlagHome(const MatchState& st, int player) {
    if (player == 1) return st.blueFlagX < match::kZoneSize && st.blueFlagY > match::kBlueZoneY;
    return st.yellowFlagX + match::kFlagW > match::kYellowZoneX && st.yellowFlagY < match::kZoneSize;
}
inline Rect ownFlag(const MatchState& st, int player) {
    return player == 1 ? Rect{st.blueFlagX, st.blueFlagY, match::kFlagW, match::kFlagH}
                       : Rect{st.yellowFlagX, st.yellowFlagY, match::kFlagW, match::kFlagH};
}
inline Rect enemyFlag(const MatchState& st, int player) { return ownFlag(st, player == 1 ? 2 : 1); }
inline Rect ownZone(int player) {
    return player == 1 ? Rect{match::kBlueZoneX, match::kBlueZoneY, match::kZoneSize, match::kZoneSize}
                       : Rect{match::kYellowZoneX, match::kYellowZoneY, match::kZoneSize, match::kZoneSize};
}

}  // namespace ai::opponent_places
