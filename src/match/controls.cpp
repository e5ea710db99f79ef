/*
 * Turns key presses into soldier state. steer and release set the per-axis movement requests and
 * the facing. fire checks the ammunition, then launches a shot placed by placeShot.
 */
#include "match/controls.h"

#include <cstdint>

#include "match/ammunition.h"
#include "match/geometry.h"

namespace match {

void placeShot(Soldier& s) {
    s.shotX = float(s.soldierX) + kSoldierW / 2.0f - kShotShort / 2.0f;
    s.shotY = float(s.soldierY) + kSoldierH / 2.0f;
    // The offsets from the soldier's centre are up 25 px, down 10, left 25 and right 15, and a
    // horizontal shot also rises 4 px.
    if (isVertical(s.shotDir)) {
        s.shotY += s.shotDir == Dir::Up ? -25.0f : 10.0f;
    } else {
        s.shotX += s.shotDir == Dir::Left ? -25.0f : 15.0f;
        s.shotY -= 4.0f;
    }
}

void steer(MatchState& state, int player, Dir direction) {
    if (direction == Dir::None) return;
    Soldier& s = state.player(player);
    // One axis at a time: the latest press decides.
    const bool vertical = isVertical(direction);
    s.moveV = vertical ? direction : Dir::None;
    s.moveH = vertical ? Dir::None : direction;
    s.facing = direction;
}

void release(MatchState& state, int player, Dir direction) {
    Soldier& s = state.player(player);
    if (isVertical(direction)) s.moveV = Dir::None;
    else if (isHorizontal(direction)) s.moveH = Dir::None;
}

void fire(MatchState& state, int player, Events& events) {
    // The ammunition check comes before the in-flight and dead checks. So an empty magazine
    // reports Empty and starts reloading even when no shot could be fired anyway.
    if (!ammunitionAllowsShot(state, player, events)) return;
    Soldier& s = state.player(player);
    if (s.shotActive || s.dead) return;  // ignored, and it costs nothing
    if (s.hasPickup) {
        // A held pickup is used up by this shot, which becomes guided.
        s.hasPickup = false;
        s.guided = true;
    }
    spendCartridge(state, player);
    s.shotDir = s.facing;
    placeShot(s);
    s.shotActive = true;
    if (s.shotsFired < INT16_MAX) ++s.shotsFired;  // a counter that stops, never wraps
    events.push_back({state.frame, EventKind::Shot, std::uint8_t(player)});
}

}  // namespace match
