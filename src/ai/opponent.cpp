#include "ai/opponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "match/clock_schedule.h"
#include "match/controls.h"
#include "match/geometry.h"
#include "match/movement.h"

namespace ai {
namespace {

using match::Dir;
using match::MatchState;
using match::Soldier;

constexpr Dir kDirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
constexpr int kShotFlight = 36;  // frames: a straight shot crosses the field in 32
constexpr int kSureRange = 150;  // px: a shot this short arrives before he can step aside

match::Action actionOf(Dir d) {
    switch (d) {
        case Dir::Up: return match::Action::Up;
        case Dir::Down: return match::Action::Down;
        case Dir::Left: return match::Action::Left;
        default: return match::Action::Right;
    }
}

Place placeOf(const Soldier& s) { return {s.soldierX, s.soldierY}; }

bool canFire(const Soldier& s) {
    return !s.dead && !s.shotActive && !s.reloading && s.cartridges > 0;
}

struct Rect {
    int left, top, width, height;
};

// A soldier at p touches the rectangle (with a step to spare): walking on into it from
// there makes contact by the game's rule.
bool nextTo(Place p, Rect r) {
    constexpr int m = 4;
    return p.x - m < r.left + r.width && r.left < p.x + match::kSoldierW + m &&
           p.y - m < r.top + r.height && r.top < p.y + match::kSoldierH + m;
}

// A rough count of pixels walked from a soldier at p to the middle of r.
int walkOf(Place p, Rect r) {
    return std::abs(r.left + r.width / 2 - p.x - match::kSoldierW / 2) +
           std::abs(r.top + r.height / 2 - p.y - match::kSoldierH / 2);
}

Dir towards(Place p, Rect r) {
    const int dx = r.left + r.width / 2 - (p.x + match::kSoldierW / 2);
    const int dy = r.top + r.height / 2 - (p.y + match::kSoldierH / 2);
    if (std::abs(dx) > std::abs(dy)) return dx < 0 ? Dir::Left : Dir::Right;
    return dy < 0 ? Dir::Up : Dir::Down;
}

// The own flag counts as home anywhere in its home box, as the capture rule reads it.
bool ownFlagHome(const MatchState& st, int player) {
    if (player == 1) return st.blueFlagX < match::kZoneSize && st.blueFlagY > match::kBlueZoneY;
    return st.yellowFlagX + match::kFlagW > match::kYellowZoneX && st.yellowFlagY < match::kZoneSize;
}
Rect ownFlag(const MatchState& st, int player) {
    return player == 1 ? Rect{st.blueFlagX, st.blueFlagY, match::kFlagW, match::kFlagH}
                       : Rect{st.yellowFlagX, st.yellowFlagY, match::kFlagW, match::kFlagH};
}
Rect enemyFlag(const MatchState& st, int player) { return ownFlag(st, player == 1 ? 2 : 1); }
Rect ownZone(int player) {
    return player == 1 ? Rect{match::kBlueZoneX, match::kBlueZoneY, match::kZoneSize, match::kZoneSize}
                       : Rect{match::kYellowZoneX, match::kYellowZoneY, match::kZoneSize, match::kZoneSize};
}

}  // namespace

Skill skillOf(Difficulty d) {
    switch (d) {
        case Difficulty::Easy: return {12, 25, 25, 35, false, 30, 60, 14};
        case Difficulty::Medium: return {7, 15, 85, 70, true, 10, 20, 22};
        case Difficulty::Hard: break;
    }
    return {4, 8, 100, 100, true, 0, 0, 24};
}

Opponent::Opponent(Difficulty difficulty, std::uint64_t seed, int player)
    : difficulty_(difficulty), skill_(skillOf(difficulty)), player_(player == 1 ? 1 : 2),
      random_(seed) {}

void Opponent::prepare(const match::Level& level) {
    if (map_ && mapLevel_ == &level) return;
    map_ = std::make_unique<WalkMap>(level);
    mapLevel_ = &level;
}

// ---- what it sees ------------------------------------------------------------------------

void Opponent::remember(const MatchState& now) {
    for (int i = kMemory - 1; i > 0; --i) seen_[std::size_t(i)] = seen_[std::size_t(i - 1)];
    seen_[0] = now.other(player_);
    if (seenCount_ < kMemory) ++seenCount_;
}

void Opponent::perceive(const match::Match& m) {
    seenMatch_ = m;
    const int age = std::min(skill_.reactionFrames, seenCount_ - 1);
    seenMatch_.state().other(player_) = seen_[std::size_t(age)];
    base_ = seenMatch_.save();
    trial_ = seenMatch_;
}

// ---- trial runs on copies ------------------------------------------------------------------

bool Opponent::killsWith(Dir d, std::optional<Dir> enemyHolds) {
    trial_.load(base_);
    MatchState& st = trial_.state();
    if (enemyHolds) {
        Soldier& enemy = st.other(player_);
        enemy.moveV = enemy.moveH = Dir::None;
        if (*enemyHolds != Dir::None) {
            // What it sees of him is a moment old: he may have started that way already.
            const int him = player_ == 1 ? 2 : 1;
            match::steer(st, him, *enemyHolds);
            // (Not one who has stood on one spot as long as it remembers him.)
            const int lead = enemyStood() ? 0 : skill_.reactionFrames;
            for (int i = 0; i < lead; ++i) match::moveSoldier(st, *mapLevel_, him);
        }
    }
    match::FrameInput in = match::ClockSchedule::ticksFor(st.frame + 1);
    in.of(player_).push(actionOf(d), true);
    in.of(player_).push(actionOf(d), false);
    in.of(player_).push(match::Action::Fire, true);
    trial_.advance(in);
    for (int i = 1; i < kShotFlight && st.player(player_).shotActive; ++i) {
        if (st.other(player_).dead) break;
        trial_.advance(match::ClockSchedule::ticksFor(st.frame + 1));
    }
    return st.other(player_).dead && !st.player(player_).dead;
}

bool Opponent::survives(std::optional<Dir> hold, int frames) {
    trial_.load(base_);
    MatchState& st = trial_.state();
    Soldier& me = st.player(player_);
    me.moveV = me.moveH = Dir::None;
    if (hold) match::steer(st, player_, *hold);
    for (int i = 0; i < frames && !st.player(player_).dead; ++i)
        trial_.advance(match::ClockSchedule::ticksFor(st.frame + 1));
    return !st.player(player_).dead;
}

std::optional<Dir> Opponent::shotThatKills(const MatchState& st) {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    if (!canFire(me) || enemy.dead) return std::nullopt;
    const int dx = enemy.soldierX - me.soldierX, dy = enemy.soldierY - me.soldierY;
    constexpr int kNear = 45;  // the shot's lane and a few steps of his either way
    const bool sure = st.mode.sniper && skill_.surePerSniper;
    for (Dir d : kDirs) {
        const bool inLine = match::isVertical(d) ? std::abs(dx) <= kNear && (d == Dir::Up) == (dy < 0)
                                                 : std::abs(dy) <= kNear && (d == Dir::Left) == (dx < 0);
        if (!inLine) continue;
        if (killsWith(d, std::nullopt) && (!sure || killsAnyway(d))) return d;
    }
    return std::nullopt;
}

bool Opponent::enemyStood() const {
    if (seenCount_ < kMemory) return false;
    for (const Soldier& s : seen_)
        if (s.dead || s.soldierX != seen_[0].soldierX || s.soldierY != seen_[0].soldierY) return false;
    return true;
}

// A sure shot: it kills whatever the enemy does next, stopping or stepping out of its
// lane either way (the ways he could get away from it).
bool Opponent::killsAnyway(Dir d) {
    const Dir across[2] = {match::isVertical(d) ? Dir::Left : Dir::Up, match::isVertical(d) ? Dir::Right : Dir::Down};
    return killsWith(d, Dir::None) && killsWith(d, across[0]) && killsWith(d, across[1]);
}

std::optional<std::optional<Dir>> Opponent::dodge(std::optional<Dir> wanted) {
    if (survives(wanted, skill_.dodgeLook)) return std::nullopt;
    std::array<std::optional<Dir>, 5> ways{std::nullopt, Dir::Up, Dir::Down, Dir::Left, Dir::Right};
    for (std::size_t i = ways.size() - 1; i > 0; --i) std::swap(ways[i], ways[std::size_t(roll(int(i) + 1))]);
    for (const auto& w : ways)
        if (w != wanted && survives(w, skill_.dodgeLook)) return w;
    return std::nullopt;
}

// ---- where to go -----------------------------------------------------------------------------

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
    if (me.hasFlag) {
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
    // shot is ready, taking him out first pays (the easy player does not think of it).
    if (!enemy.dead && canFire(me) && !easy && walkOf(placeOf(me), {enemy.soldierX, enemy.soldierY, 0, 0}) < 250)
        return Plan::Hunt;
    if (!ownFlagHome(st, player_)) return Plan::ReturnFlag;
    if (pickupNear && (plan_ == Plan::Pickup || roll(3) == 0)) return Plan::Pickup;
    return Plan::TakeFlag;
}

// The places from which a straight shot at a soldier at e flies clear: at least a few
// steps away, at most `range` pixels, and off his line by at most `slack` pixels.
void Opponent::spreadLinesOf(Place e, Place from, int range, int slack) {
    const WalkMap& map = *map_;
    map_->spread(
        [e, &map, range, slack](Place p) {
            const int dx = std::abs(p.x - e.x), dy = std::abs(p.y - e.y);
            if (dx <= slack && dy >= 60 && dy <= range) return map.clearShot(p, e, true);
            if (dy <= slack && dx >= 60 && dx <= range) return map.clearShot(p, e, false);
            return false;
        },
        from, {{e.x - slack, e.y - range, e.x + slack, e.y + range}, {e.x - range, e.y - slack, e.x + range, e.y + slack}});
}

void Opponent::spreadGoal(const MatchState& st) {
    const int me = player_;
    const Place from = placeOf(st.player(me));
    auto touching = [this, from](Rect r) {
        map_->spread([r](Place p) { return nextTo(p, r); }, from,
                     {{r.left - match::kSoldierW - 6, r.top - match::kSoldierH - 6, r.left + r.width + 6,
                       r.top + r.height + 6}});
    };
    switch (plan_) {
        case Plan::Hunt: {
            const Place e = placeOf(st.other(me));
            goalEnemy_ = e;
            // A sure sniper shot needs a short flight down the middle of his lane, too
            // short for him to step out of it: such a player closes in first, where the
            // level lets him.
            const bool close = st.mode.sniper && skill_.surePerSniper;
            if (close) spreadLinesOf(e, from, kSureRange, 3);
            if (!close || !map_->anyGoal()) spreadLinesOf(e, from, match::kFieldW, 12);
            break;
        }
        case Plan::TakeFlag: touching(enemyFlag(st, me)); break;
        case Plan::CarryHome: touching(ownZone(me)); break;
        case Plan::ReturnFlag: touching(ownFlag(st, me)); break;
        case Plan::Pickup: {
            const match::LevelObject& o = mapLevel_->objects[match::kPickupObject];
            touching({o.left, o.top, o.width, o.height});
            break;
        }
        case Plan::Wander: {
            for (int tries = 0; tries < 20; ++tries) {
                const int cell = roll(map_->columns() * map_->rows());
                if (!map_->free(cell)) continue;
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
            case Plan::TakeFlag: return towards(here, enemyFlag(st, player_));
            case Plan::CarryHome: return towards(here, ownZone(player_));
            case Plan::ReturnFlag: return towards(here, ownFlag(st, player_));
            case Plan::Pickup: {
                const match::LevelObject& o = mapLevel_->objects[match::kPickupObject];
                return towards(here, {o.left, o.top, o.width, o.height});
            }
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

std::optional<Dir> Opponent::steerGuided(const MatchState& st) const {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    if (enemy.dead) return std::nullopt;
    const float tx = enemy.soldierX + (match::kSoldierW - match::kShotShort) / 2.0f;
    const float ty = enemy.soldierY + (match::kSoldierH - match::kShotShort) / 2.0f;
    // On along its line while the target is still ahead, across when level with it.
    constexpr float kLevel = 8;
    const float dx = tx - me.shotX, dy = ty - me.shotY;
    const bool horizontal = match::isHorizontal(me.facing);
    const float along = horizontal ? dx : dy, across = horizontal ? dy : dx;
    const bool ahead = horizontal ? (me.facing == Dir::Right) == (dx > 0) : (me.facing == Dir::Down) == (dy > 0);
    auto toward = [&](bool h) { return h ? (dx < 0 ? Dir::Left : Dir::Right) : (dy < 0 ? Dir::Up : Dir::Down); };
    if (std::fabs(along) > kLevel && ahead) return toward(horizontal);
    if (std::fabs(across) > kLevel) return toward(!horizontal);
    return toward(horizontal);
}

// ---- keys ------------------------------------------------------------------------------------

void Opponent::hold(match::PlayerInput& out, std::optional<Dir> d) {
    if (held_ == d) return;
    if (held_) out.push(actionOf(*held_), false);
    if (d) out.push(actionOf(*d), true);
    held_ = d;
}

void Opponent::face(match::PlayerInput& out, Dir d) {
    if (held_) out.push(actionOf(*held_), false);
    out.push(actionOf(d), true);
    out.push(actionOf(d), false);
    held_.reset();
}

void Opponent::fire(match::PlayerInput& out) { out.push(match::Action::Fire, true); }

// ---- one frame -------------------------------------------------------------------------------

match::PlayerInput Opponent::decide(const match::Match& m) {
    match::PlayerInput out;
    const MatchState& st = m.state();
    remember(st);
    if (st.matchOver) return out;
    prepare(m.level());
    const Soldier& me = st.player(player_);
    // A revival lays the soldier out with no key held: the keys it holds must say so too.
    if (held_ && match::heldDirection(me) != *held_) held_.reset();
    if (me.dead) {
        hold(out, std::nullopt);
        stillFrames_ = 0;
        return out;
    }
    stillFrames_ = placeOf(me) == lastPlace_ ? stillFrames_ + 1 : 0;
    lastPlace_ = placeOf(me);
    // Whether the shot that has just ended hit is seen only as late as the enemy is: no
    // new shot before then at an enemy who may already lie dead.
    if (shotFlying_ && !me.shotActive) nextShotAt_ = std::max(nextShotAt_, st.frame + skill_.reactionFrames + 1);
    shotFlying_ = me.shotActive;

    perceive(m);
    const MatchState& seen = seenMatch_.state();
    const Soldier& enemy = seen.other(player_);

    if (me.shotActive && me.guided) {
        if (auto d = steerGuided(seen); d && *d != me.facing) face(out, *d);
        else hold(out, std::nullopt);
        return out;
    }
    const int dx = enemy.soldierX - me.soldierX, dy = enemy.soldierY - me.soldierY;
    // A guided shot holds its shooter still while it flies: only when it is worth it.
    const bool worthGuiding = !st.mode.ctf || enemy.hasFlag || std::abs(dx) + std::abs(dy) < 400;
    if (me.hasPickup && canFire(me) && !enemy.dead && worthGuiding && roll(100) < skill_.firePercent) {
        face(out, std::abs(dx) > std::abs(dy) ? (dx < 0 ? Dir::Left : Dir::Right)
                                              : (dy < 0 ? Dir::Up : Dir::Down));
        fire(out);
        return out;
    }
    if (!me.hasPickup && st.frame >= nextShotAt_) {
        if (auto d = shotThatKills(seen); d && roll(100) < skill_.firePercent) {
            face(out, *d);
            fire(out);
            // A shot at close range may hit in the frame it leaves: the next one waits at
            // least until that could be seen.
            nextShotAt_ = st.frame + std::max(skill_.shotPause, skill_.reactionFrames + 2);
            return out;
        }
    }

    // Standing still for long is what a beginner does, never this player.
    if (stillFrames_ > 75 && plan_ != Plan::Wander) {
        plan_ = Plan::Wander;
        planUntil_ = st.frame + 75;
        replanAt_ = st.frame;
    }
    const bool enemyMoved = std::abs(enemy.soldierX - goalEnemy_.x) + std::abs(enemy.soldierY - goalEnemy_.y) > 30;
    const bool pickupChanged = seen.pickupShown != pickupSeen_;
    pickupSeen_ = seen.pickupShown;
    if (st.frame >= replanAt_ || (plan_ == Plan::Hunt && enemyMoved) || pickupChanged) {
        const Plan was = plan_;
        choosePlan(seen);
        if (plan_ != Plan::Wander || was != Plan::Wander || st.frame >= replanAt_) spreadGoal(seen);
        replanAt_ = st.frame + skill_.replanEvery;
    }
    std::optional<Dir> dir = walkDirection(st);
    if (!dir && plan_ != Plan::Hunt && map_->distance(placeOf(me)) != 0) {
        // Nothing brings it nearer (the other soldier in the way, a corner the map reads
        // differently): a few steps anywhere, then on.
        if (st.frame >= jiggleUntil_) {
            jiggle_ = kDirs[roll(4)];
            jiggleUntil_ = st.frame + 6;
        }
        dir = jiggle_;
    }
    if (enemy.shotActive && roll(100) < skill_.dodgePercent)
        if (auto way = dodge(dir)) dir = *way;
    hold(out, dir);
    return out;
}

}  // namespace ai
