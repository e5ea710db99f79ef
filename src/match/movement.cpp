#include "match/movement.h"

#include <algorithm>

#include "match/geometry.h"

namespace match {
namespace {

constexpr int W = kSoldierW, H = kSoldierH;

std::string chosenDirection(const Soldier& s) {
    // A vertical request wins, so at most one axis moves per frame.
    if (s.moveV == "up") return "up";
    if (s.moveV == "down") return "down";
    if (s.moveH == "left") return "left";
    if (s.moveH == "right") return "right";
    return {};
}

// Walks the object table for one step. Returns false when a solid object cancels it;
// "b" objects met before that still hand over the pickup.
bool objectsLetPass(MatchState& state, Soldier& mover, const std::string& dir) {
    const int last = std::min<int>(state.objectCount, kObjectCapacity - 1);
    for (int i = 0; i <= last; ++i) {
        const LevelObject& o = state.objects[i];
        if (!touchesObject(dir, mover.soldierX, mover.soldierY, o.left, o.top, o.width, o.height))
            continue;
        if (o.tag != 'b') return false;
        if (state.pickupShown) mover.hasPickup = true;
        state.pickupShown = false;
    }
    return true;
}

void takeStep(Soldier& s, const std::string& dir, int speed) {
    if (dir == "up") s.soldierY = std::int16_t(s.soldierY - speed);
    else if (dir == "down") s.soldierY = std::int16_t(s.soldierY + speed);
    else if (dir == "left") s.soldierX = std::int16_t(s.soldierX - speed);
    else s.soldierX = std::int16_t(s.soldierX + speed);
}

void holdInField(Soldier& s, const std::string& dir) {
    if (dir == "up" && s.soldierY < 0) s.soldierY = 0;
    if (dir == "down" && s.soldierY > kFieldH - H) s.soldierY = kFieldH - H;
    if (dir == "left" && s.soldierX < 0) s.soldierX = 0;
    if (dir == "right" && s.soldierX + W > kFieldW) s.soldierX = kFieldW - W;
}

}  // namespace

bool touchesObject(const std::string& dir, int x, int y, int l, int t, int w, int h) {
    if (dir == "up") return t < y && y < t + h && l - W + 3 < x && x < l + w - 3;
    if (dir == "down") return y < t && t < y + H && l - W + 3 < x && x < l + w - 3;
    if (dir == "left") return t - H + 3 < y && y < t + h - 3 && l < x && x < l + w + 3;
    if (dir == "right") return t - H + 3 < y && y < t + h - 3 && l - W < x && x < l + w - 3;
    return false;
}

bool soldierInTheWay(const std::string& dir, int x, int y, int xo, int yo) {
    if (dir == "up") return yo < y && y < yo + H && xo - W + 3 < x && x < xo + W - 3;
    if (dir == "down") return y < yo && yo < y + H && xo - W + 3 < x && x < xo + W - 3;
    if (dir == "left") return yo - H + 3 < y && y < yo + H - 3 && xo < x && x < xo + W + 3;
    if (dir == "right") return yo - H + 3 < y && y < yo + H - 3 && xo - W < x && x < xo + W - 3;
    return false;
}

void moveSoldier(MatchState& state, int player) {
    Soldier& mover = state.player(player);
    const Soldier& other = state.other(player);
    if (mover.dead) return;
    const std::string dir = chosenDirection(mover);
    if (dir.empty()) return;

    // A soldier steering his guided shot stands still, unless nobody is left to hide from.
    const bool gateOpen =
        other.dead ||
        (!mover.guided &&
         !soldierInTheWay(dir, mover.soldierX, mover.soldierY, other.soldierX, other.soldierY));
    if (gateOpen) {
        if (!objectsLetPass(state, mover, dir)) return;  // no step and no bound either
        takeStep(mover, dir, state.soldierSpeed);
    }
    holdInField(mover, dir);
}

}  // namespace match
