// Where the computer player goes: its plan (hunt, a flag, home, the pickup, a stroll), the
// map spread from that plan's goals, and the step of each frame that brings it nearer.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "ai/opponent.h"
#include "ai/opponent_places.h"
#include "match/movement.h"

namespace ai {
namespace {

using match::Dir;
using match::MatchState;
using match::Soldier;
using namespace opponent_places;

constexpr int kLosesHisWay = 25;  // per cent of easy's plans in ctf that are a stroll instead

}  // namespace

void Opponent::choosePlan(const MatchState& st) {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    if (plan_ == Plan::Wander && st.frame < planUntil_) return;
    const match::LevelObject& pickup = mapLevel_->objects[match::kPickupObject];
    const int toPickup = std::abs(pickup.left - me.soldierX) + std::abs(pickup.top - me.soldierY);
    // In ctf the flags come first: a pickup only when it lies on the way.
    const bool pickupNear = st.mode.guided && st.pickupShown && !me.hasPickup && pickup.width > 0 &&
                            (!st.mode.ctf || toPickup < 250);
    if (st.mode.ctf) {
        plan_ = ctfPlan(st, pickupNear);
        // A beginner loses his way now and then (not with the flag in his hands).
        if (difficulty_ == Difficulty::Easy && !me.hasFlag && roll(100) < kLosesHisWay) {
            plan_ = Plan::Wander;
            planUntil_ = st.frame + 50 + roll(50);
        }
        return;
    }
    if (!canFire(me) && !me.shotActive) plan_ = Plan::Wander;  // reloading: keep moving, keep away
    else if (enemy.dead) plan_ = pickupNear ? Plan::Pickup : Plan::Wander;
    else if (pickupNear && (plan_ == Plan::Pickup || roll(2) == 0)) plan_ = Plan::Pickup;
    else if (roll(100) < skill_.wanderPercent) plan_ = Plan::Wander;
    else plan_ = Plan::Hunt;
    if (plan_ == Plan::Wander) planUntil_ = st.frame + 50 + roll(50);
}

Opponent::Plan Opponent::ctfPlan(const MatchState& st, bool pickupNear) {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    const bool easy = difficulty_ == Difficulty::Easy;
    // A fallen carrier lets go of the flag where he lies when he comes back: the better
    // players wait beside it to send it home at once. Easy hunts on.
    const bool carrierDown = enemy.hasFlag && enemy.dead && !easy;
    const int toEnemy = walkOf(placeOf(me), {enemy.soldierX, enemy.soldierY, 0, 0});
    if (me.hasFlag) {
        // One who comes at it on its way home is shot first (a dead enemy is no wall); one
        // who keeps guard on one spot is walked round.
        if (!enemy.dead && canFire(me) && toEnemy < 120 && (toEnemy < 90 || !enemyStood())) return Plan::Hunt;
        if (ownFlagHome(st, player_)) return Plan::CarryHome;
        return enemy.hasFlag && !carrierDown ? Plan::Hunt : Plan::ReturnFlag;
    }
    if (carrierDown) return Plan::ReturnFlag;
    if (enemy.hasFlag) {
        // While his own flag is away he cannot score: the better players take it first
        // when they reach it before he reaches home.
        const int mine = walkOf(placeOf(me), enemyFlag(st, player_));
        const int his = walkOf(placeOf(enemy), ownZone(player_ == 1 ? 2 : 1));
        return !easy && ownFlagHome(st, player_ == 1 ? 2 : 1) && mine < his ? Plan::TakeFlag : Plan::Hunt;
    }
    // A fallen enemy lies two seconds and comes back far away: when he is close and a
    // shot is ready, taking him out first pays. Only hard thinks of it; the others run
    // for the flag and shoot what comes their way.
    if (!enemy.dead && canFire(me) && skill_.care >= 2 && toEnemy < 250) return Plan::Hunt;
    if (!ownFlagHome(st, player_)) return Plan::ReturnFlag;
    if (pickupNear && (plan_ == Plan::Pickup || roll(3) == 0)) return Plan::Pickup;
    return Plan::TakeFlag;
}

// The places from which a straight shot at a soldier at e flies clear: at least `least`
// px away, at most `range`, and off his line by at most `slack`. Places near where it
// died lately, or had to step out of a shot, are left out while others remain: the next
// approach comes another way.
bool Opponent::spreadLinesOf(Place e, Place from, int range, int slack, int least, bool avoidDeaths) {
    const WalkMap& map = *map_;
    const int deaths = avoidDeaths ? kDeaths + kDodges : 0;
    std::array<Place, kDeaths + kDodges> died;
    for (int i = 0; i < kDeaths + kDodges; ++i)
        died[std::size_t(i)] = i < kDeaths ? (i < deathCount_ ? deaths_[std::size_t(i)] : Place{-999, -999})
                                           : dodged_[std::size_t(i - kDeaths)];
    map_->spread(
        [e, &map, range, slack, least, deaths, &died](Place p) {
            for (int i = 0; i < deaths; ++i)
                if (std::abs(p.x - died[std::size_t(i)].x) < 40 && std::abs(p.y - died[std::size_t(i)].y) < 40)
                    return false;
            const int dx = std::abs(p.x - e.x), dy = std::abs(p.y - e.y);
            if (dx <= slack && dy >= least && dy <= range) return map.clearShot(p, e, true);
            if (dy <= slack && dx >= least && dx <= range) return map.clearShot(p, e, false);
            return false;
        },
        from, {{e.x - slack, e.y - range, e.x + slack, e.y + range}, {e.x - range, e.y - slack, e.x + range, e.y + slack}});
    if (!map_->anyGoal() && deaths > 0) return spreadLinesOf(e, from, range, slack, least, false);
    return map_->anyGoal();
}

// Where to hunt from. Against an armed enemy who shoots back, the better players keep out
// of his near lines and show themselves only far off, where his shot can be seen coming
// and stepped out of: every shot he wastes so brings his magazine nearer empty. An enemy
// who cannot shoot, or never does, they walk up to, to a short line down the middle of
// his lane where his stepping aside comes too late.
void Opponent::spreadHunt(const MatchState& st, Place from) {
    const Soldier& enemy = st.other(player_);
    const Place e = placeOf(enemy);
    goalEnemy_ = e;
    map_->clearAvoided();
    const bool sure = skill_.care >= 1 && (st.mode.sniper || skill_.dangerRange > 0);
    const bool wary = skill_.dangerRange > 0 && st.frame >= boldUntil_ &&
                      !enemy.reloading &&
                      enemy.cartridges > 0 && enemyFightsBack(st);
    if (wary) {
        markDanger(e, skill_.dangerRange);
        if (spreadLinesOf(e, from, match::kFieldW, 12, skill_.dangerRange)) return;
        map_->clearAvoided();
    }
    if (sure && spreadLinesOf(e, from, kSureRange, 3)) return;
    // A poor aim walks to where it believes his line to be.
    const Place believed{e.x + aimError_.x, e.y + aimError_.y};
    if (skill_.aimSlack > 0 && spreadLinesOf(believed, from, match::kFieldW, 3)) return;
    spreadLinesOf(e, from, match::kFieldW, 12);
}

void Opponent::spreadGoal(const MatchState& st) {
    const int me = player_;
    const Place from = placeOf(st.player(me));
    // On the way to a flag, a zone or the pickup the better players go round the near
    // lines of an armed enemy who stands guard; when there is no such way (the flag lies
    // in his line), they deal with him first.
    auto touching = [this, from, &st](Rect r) {
        const Soldier& enemy = st.other(player_);
        const bool wary = skill_.dangerRange > 0 && !enemy.dead && !enemy.reloading && enemy.cartridges > 0 &&
                          enemyFightsBack(st) &&
                          (enemyStood() || st.frame < roundUntil_ || (st.mode.ctf && skill_.roundHunter));
        if (wary) markDanger(placeOf(enemy), skill_.dangerRange);
        map_->spread([r](Place p) { return nextTo(p, r); }, from,
                     {{r.left - match::kSoldierW - 6, r.top - match::kSoldierH - 6, r.left + r.width + 6,
                       r.top + r.height + 6}});
        if (wary && map_->distance(from) == WalkMap::kUnreached) {
            plan_ = Plan::Hunt;
            spreadHunt(st, from);
        }
    };
    map_->clearAvoided();
    switch (plan_) {
        case Plan::Hunt: spreadHunt(st, from); return;
        case Plan::TakeFlag: touching(enemyFlag(st, me)); break;
        case Plan::CarryHome: touching(ownZone(me)); break;
        case Plan::ReturnFlag: touching(ownFlag(st, me)); break;
        case Plan::Pickup: {
            const match::LevelObject& o = mapLevel_->objects[match::kPickupObject];
            touching({o.left, o.top, o.width, o.height});
            break;
        }
        case Plan::Wander: {
            // A stroll (while it reloads, say) keeps out of the near lines of an armed
            // enemy too; hard, unable to answer, out of all of them (a long shot it does
            // not see in time kills as well).
            const Soldier& enemy = st.other(me);
            const bool unarmed = !canFire(st.player(me)) && !st.player(me).shotActive;
            if (skill_.dangerRange > 0 && !st.mode.ctf && st.frame >= boldUntil_ && !enemy.dead &&
                !enemy.reloading && enemy.cartridges > 0 && enemyFightsBack(st))
                markDanger(placeOf(enemy), skill_.care >= 2 && unarmed ? match::kFieldW : skill_.dangerRange);
            for (int tries = 0; tries < 20; ++tries) {
                const int cell = roll(map_->columns() * map_->rows());
                if (!map_->free(cell) || map_->avoided(map_->placeOf(cell))) continue;
                wanderTo_ = map_->placeOf(cell);
                break;
            }
            const Place w = wanderTo_;
            map_->spread([w](Place p) { return std::abs(p.x - w.x) <= 3 && std::abs(p.y - w.y) <= 3; }, from,
                         {{w.x - 3, w.y - 3, w.x + 3, w.y + 3}});
            break;
        }
    }
}

std::optional<Dir> Opponent::walkDirection(const MatchState& st) {
    const Soldier& me = st.player(player_);
    const Place here = placeOf(me);
    const int now = map_->distance(here);
    if (now == 0) {
        switch (plan_) {
            case Plan::TakeFlag:
            case Plan::CarryHome:
            case Plan::ReturnFlag:
            case Plan::Pickup: return touchDirection(st, here);
            case Plan::Wander: replanAt_ = st.frame; return std::nullopt;
            case Plan::Hunt: return std::nullopt;  // in line: wait for the shot
        }
    }
    std::optional<Dir> best;
    int bestDistance = now;
    MatchState step;
    for (Dir d : kDirs) {
        step = st;
        Soldier& s = step.player(player_);
        s.moveV = match::isVertical(d) ? d : Dir::None;
        s.moveH = match::isVertical(d) ? Dir::None : d;
        match::moveSoldier(step, *mapLevel_, player_);
        const Place q = placeOf(s);
        if (q == here) continue;
        const int dist = map_->distance(q);
        if (dist < bestDistance) bestDistance = dist, best = d;
    }
    return best;
}

// The key that touches what the plan is after, by the contact rule the flags and zones
// use: the step taken first, then the contact tested where it ends. Standing over a flag
// that needs a step sideways to count, the sideways step is found too. Beside its own flag
// while the enemy who dropped it lies dead it waits: the flag cannot be sent home before he
// comes back.
std::optional<Dir> Opponent::touchDirection(const MatchState& st, Place here) const {
    Rect r{};
    switch (plan_) {
        case Plan::TakeFlag: r = enemyFlag(st, player_); break;
        case Plan::CarryHome: r = ownZone(player_); break;
        case Plan::ReturnFlag:
            if (st.other(player_).hasFlag && st.other(player_).dead) return std::nullopt;
            r = ownFlag(st, player_);
            break;
        default: {
            const match::LevelObject& o = mapLevel_->objects[match::kPickupObject];
            r = {o.left, o.top, o.width, o.height};
        }
    }
    std::optional<Dir> first = held_;
    for (Dir d : {first.value_or(Dir::None), Dir::Up, Dir::Down, Dir::Left, Dir::Right}) {
        if (d == Dir::None) continue;
        MatchState step = st;
        Soldier& s = step.player(player_);
        s.moveV = match::isVertical(d) ? d : Dir::None;
        s.moveH = match::isVertical(d) ? Dir::None : d;
        match::moveSoldier(step, *mapLevel_, player_);
        if (match::touchesObject(d, s.soldierX, s.soldierY, r.left, r.top, r.width, r.height)) return d;
    }
    return towards(here, r);
}

// The way a guided shot can leave: toward the enemy along an axis whose first stretch is
// free of walls (it flies slowly, and one that meets a wall at once is wasted).
std::optional<Dir> Opponent::guidedDirection(const MatchState& st) const {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    const int dx = enemy.soldierX - me.soldierX, dy = enemy.soldierY - me.soldierY;
    const Dir alongX = dx < 0 ? Dir::Left : Dir::Right, alongY = dy < 0 ? Dir::Up : Dir::Down;
    const Dir order[2] = {std::abs(dx) > std::abs(dy) ? alongX : alongY, std::abs(dx) > std::abs(dy) ? alongY : alongX};
    constexpr int kFirstStretch = 90;
    for (Dir d : order) {
        const bool vertical = match::isVertical(d);
        const int reach = std::min(kFirstStretch, std::max(std::abs(vertical ? dy : dx), 30));
        const Place to{me.soldierX + (vertical ? 0 : (d == Dir::Left ? -reach : reach)),
                       me.soldierY + (vertical ? (d == Dir::Up ? -reach : reach) : 0)};
        if (map_->clearShot(placeOf(me), to, vertical)) return d;
    }
    return std::nullopt;
}


// Where its plan takes it this frame.
std::optional<Dir> Opponent::walk(const MatchState& st, const MatchState& seen) {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = seen.other(player_);
    const bool waitingAtFlag = plan_ == Plan::ReturnFlag && enemy.hasFlag && enemy.dead;
    // Standing still for long is what a beginner does, never this player.
    if (stillFrames_ > 75 && plan_ != Plan::Wander && !waitingAtFlag) {
        plan_ = Plan::Wander;
        planUntil_ = st.frame + 75;
        replanAt_ = st.frame;
    }
    // Still as long again (kept out of every line, with nowhere to go): it stops keeping
    // away and goes for him, for a while.
    if (stillFrames_ > 150 && st.frame >= boldUntil_) {
        boldUntil_ = st.frame + 150;
        plan_ = Plan::Hunt;
        replanAt_ = st.frame;
    }
    const bool enemyMoved = std::abs(enemy.soldierX - goalEnemy_.x) + std::abs(enemy.soldierY - goalEnemy_.y) > 30;
    const bool pickupChanged = seen.pickupShown != pickupSeen_;
    pickupSeen_ = seen.pickupShown;
    const bool armed = !enemy.reloading && enemy.cartridges > 0;
    const bool armsChanged = armed != enemyArmed_;
    enemyArmed_ = armed;
    if (st.frame >= replanAt_ || (plan_ == Plan::Hunt && (enemyMoved || armsChanged)) || pickupChanged) {
        const Plan was = plan_;
        choosePlan(seen);
        if (plan_ != Plan::Wander || was != Plan::Wander || st.frame >= replanAt_) spreadGoal(seen);
        replanAt_ = st.frame + skill_.replanEvery;
    }
    std::optional<Dir> dir = walkDirection(st);
    const bool inTheWay = !enemy.dead && std::abs(enemy.soldierX - me.soldierX) < 80 &&
                          std::abs(enemy.soldierY - me.soldierY) < 80;
    if (!dir && plan_ != Plan::Hunt && !waitingAtFlag && inTheWay && map_->distance(placeOf(me)) != 0) {
        // The enemy stands in the way (on a bridge, in a door): he is dealt with first.
        plan_ = Plan::Hunt;
        spreadGoal(seen);
        replanAt_ = st.frame + 2 * skill_.replanEvery;
        dir = walkDirection(st);
    }
    if (!dir && plan_ != Plan::Hunt && !waitingAtFlag && map_->distance(placeOf(me)) != 0) {
        // Nothing brings it nearer (the other soldier in the way, a corner the map reads
        // differently): a few steps anywhere, then on.
        if (st.frame >= jiggleUntil_) {
            jiggle_ = kDirs[roll(4)];
            jiggleUntil_ = st.frame + 6;
        }
        dir = jiggle_;
    }
    return dir;
}


}  // namespace ai
