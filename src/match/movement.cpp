/*
 * Moves one soldier a single step per frame. heldDirection picks the axis, and the step is blocked
 * if the other soldier is in the way or a solid level object is met. Touching a "b" object on the
 * way collects the guided-shot pickup. holdInField then clamps the soldier to the field.
 * touchesObject is the strict-inequality contact test that the flags and home zones also use
 * through inContact.
 */
#include "match/movement.h"

#include "match/geometry.h"

namespace match {
namespace {

constexpr int W = kSoldierW, H = kSoldierH;

// Walks the object table for one step. Returns false when a solid object cancels it;
// "b" objects met before that still hand over the pickup.
bool objectsLetPass(MatchState& state, const Level& level, Soldier& mover, Dir dir) {
    // The bound is inclusive, so lastObject() is the last valid index and not a count.
    for (int i = 0; i <= level.lastObject(); ++i) {
        const LevelObject& o = level.objects[i];
        if (!touchesObject(dir, mover.soldierX, mover.soldierY, o.left, o.top, o.width, o.height))
            continue;
        if (o.tag != 'b') return false;
        // The pickup goes to the soldier only while it is shown, but touching any "b" object hides
        // it either way.
        if (state.pickupShown) mover.hasPickup = true;
        state.pickupShown = false;
    }
    return true;
}

void takeStep(Soldier& s, Dir dir) {
    constexpr int speed = kSoldierSpeed;
    // This only moves the soldier; it may end up outside the field until holdInField clamps him
    // back.
    if (dir == Dir::Up) s.soldierY = std::int16_t(s.soldierY - speed);
    else if (dir == Dir::Down) s.soldierY = std::int16_t(s.soldierY + speed);
    else if (dir == Dir::Left) s.soldierX = std::int16_t(s.soldierX - speed);
    else s.soldierX = std::int16_t(s.soldierX + speed);
}

void holdInField(Soldier& s, Dir dir) {
    if (dir == Dir::Up && s.soldierY < 0) s.soldierY = 0;
    // The bottom bound keeps the whole sprite inside: with kFieldH 533, the highest allowed y is
    // 533 - H.
    if (dir == Dir::Down && s.soldierY > kFieldH - H) s.soldierY = kFieldH - H;
    if (dir == Dir::Left && s.soldierX < 0) s.soldierX = 0;
    if (dir == Dir::Right && s.soldierX + W > kFieldW) s.soldierX = kFieldW - W;
}

}  // namespace

Dir heldDirection(const Soldier& s) { return s.moveV != Dir::None ? s.moveV : s.moveH; }

bool touchesObject(Dir dir, int x, int y, int l, int t, int w, int h) {
    switch (dir) {
        // Moving up means the soldier's top edge y lies strictly inside the object's rows, and x
        // lies strictly between l - W + 3 and l + w - 3.
        case Dir::Up: return t < y && y < t + h && l - W + 3 < x && x < l + w - 3;
        case Dir::Down: return y < t && t < y + H && l - W + 3 < x && x < l + w - 3;
        case Dir::Left: return t - H + 3 < y && y < t + h - 3 && l < x && x < l + w + 3;
        case Dir::Right: return t - H + 3 < y && y < t + h - 3 && l - W < x && x < l + w - 3;
        case Dir::None: break;
    }
    return false;
}

bool inContact(const Soldier& s, int left, int top, int w, int h) {
    return touchesObject(heldDirection(s), s.soldierX, s.soldierY, left, top, w, h);
}

bool soldierInTheWay(Dir dir, int x, int y, int xo, int yo) {
    return touchesObject(dir, x, y, xo, yo, W, H);
}

void moveSoldier(MatchState& state, const Level& level, int player) {
    Soldier& mover = state.player(player);
    const Soldier& other = state.other(player);
    if (mover.dead) return;
    const Dir dir = heldDirection(mover);
    if (dir == Dir::None) return;

    // A soldier steering his guided shot stands still, unless nobody is left to hide from.
    const bool gateOpen =
        other.dead ||
        (!mover.guided &&
         !soldierInTheWay(dir, mover.soldierX, mover.soldierY, other.soldierX, other.soldierY));
    if (gateOpen) {
        if (!objectsLetPass(state, level, mover, dir)) return;  // no step and no bound either
        takeStep(mover, dir);
    }
    // This also runs when the gate is closed, so a stopped soldier is still clamped on the held
    // axis.
    holdInField(mover, dir);
}

}  // namespace match
