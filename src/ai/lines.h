// Lines of fire as the shot rules draw them: where a straight shot leaves a soldier and
// whom it meets on the way. The computer and the scripted players of the tournaments read
// them to tell who can hit whom.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "match/direction.h"
#include "match/geometry.h"
#include "match/match_state.h"

namespace ai {

// The shot's point leaves the soldier's middle: across a vertical shot it lies 17 px
// right of his left edge, across a horizontal one 15.5 px below his top edge (the gun is
// held a little high). A soldier is hit when that point falls in his 35-px box.
constexpr float kShotAcrossV = match::kSoldierW / 2.0f - match::kShotShort / 2.0f;
constexpr float kShotAcrossH = match::kSoldierH / 2.0f - 4.0f;
constexpr int kHitBox = match::kSoldierW - match::kShotShort;  // 34: the box's far edge

// How far a target at (tx, ty) lies inside the lane of a shot from (sx, sy) fired along
// `vertical` or across; negative when outside. 0 means on the lane's very edge.
inline float depthInLane(int sx, int sy, int tx, int ty, bool vertical) {
    const float point = vertical ? float(sx) + kShotAcrossV : float(sy) + kShotAcrossH;
    const float low = float(vertical ? tx : ty), high = low + float(kHitBox);
    return std::min(point - low, high - point);
}

// The direction of a straight shot from s that would meet t standing where he stands
// (walls aside), if any.
inline std::optional<match::Dir> laneTowards(const match::Soldier& s, const match::Soldier& t) {
    using match::Dir;
    if (depthInLane(s.soldierX, s.soldierY, t.soldierX, t.soldierY, true) >= 0)
        return t.soldierY < s.soldierY ? Dir::Up : Dir::Down;
    if (depthInLane(s.soldierX, s.soldierY, t.soldierX, t.soldierY, false) >= 0)
        return t.soldierX < s.soldierX ? Dir::Left : Dir::Right;
    return std::nullopt;
}

// Whether a straight shot in flight is on its way to the soldier: in his lane and not yet
// past him. `margin` widens the lane on both sides.
inline bool shotComing(const match::Soldier& shooter, const match::Soldier& target, float margin = 0) {
    using match::Dir;
    if (!shooter.shotActive || target.dead) return false;
    const float x = float(target.soldierX), y = float(target.soldierY);
    switch (shooter.shotDir) {
        case Dir::Up: return std::abs(shooter.shotX - x - kHitBox / 2.0f) <= kHitBox / 2.0f + margin && shooter.shotY > y;
        case Dir::Down: return std::abs(shooter.shotX - x - kHitBox / 2.0f) <= kHitBox / 2.0f + margin && shooter.shotY < y + kHitBox;
        case Dir::Left: return std::abs(shooter.shotY - y - kHitBox / 2.0f) <= kHitBox / 2.0f + margin && shooter.shotX > x;
        case Dir::Right: return std::abs(shooter.shotY - y - kHitBox / 2.0f) <= kHitBox / 2.0f + margin && shooter.shotX < x + kHitBox;
        case Dir::None: break;
    }
    return false;
}

}  // namespace ai
