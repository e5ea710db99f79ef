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
        // Easy takes its time: it sees late, shoots seldom and lets a soldier who has just
        // come back get his bearings for a second.
        case Difficulty::Easy: return {15, 25, 25, 30, false, 30, 75, 12, 0, 50};
        case Difficulty::Medium: return {7, 15, 95, 70, true, 10, 25, 24, 325, 15};
        case Difficulty::Hard: break;
    }
    return {4, 8, 100, 100, true, 0, 0, 24, 275, 0};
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
    Soldier enemy = seen_[std::size_t(age)];
    // A straight shot goes where it must: one it has seen leave is further on by now,
    // as anyone who saw it fired knows.
    const Soldier& now = m.state().other(player_);
    if (enemy.shotActive && !enemy.guided && now.shotActive && !now.guided && now.shotDir == enemy.shotDir &&
        (match::isVertical(now.shotDir) ? now.shotX == enemy.shotX : now.shotY == enemy.shotY)) {
        enemy.shotX = now.shotX;
        enemy.shotY = now.shotY;
    }
    seenMatch_.state().other(player_) = enemy;
    base_ = seenMatch_.save();
    trial_ = seenMatch_;
}

// ---- trial runs on copies ------------------------------------------------------------------

bool Opponent::killsWith(Dir d, std::optional<Dir> enemyHolds, bool lead) {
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
            const int ahead = lead && !enemyStood() ? skill_.reactionFrames : 0;
            for (int i = 0; i < ahead; ++i) match::moveSoldier(st, *mapLevel_, him);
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

std::optional<Dir> Opponent::shotThatKills(const MatchState& st, bool cornered) {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    if (!canFire(me) || enemy.dead) return std::nullopt;
    const int dx = enemy.soldierX - me.soldierX, dy = enemy.soldierY - me.soldierY;
    constexpr int kNear = 45;  // the shot's lane and a few steps of his either way
    // The better players fire only when he cannot get out of the line before the shot
    // is there; easy, in sniper mode, at least when he keeps on or stops.
    // Cornered in his line with no way out, any shot that may kill is better than none.
    const bool sure = skill_.surePerSniper && (st.mode.sniper || skill_.dangerRange > 0) && !cornered;
    const bool careful = st.mode.sniper && !sure && !cornered;
    for (Dir d : kDirs) {
        const bool inLine = match::isVertical(d) ? std::abs(dx) <= kNear && (d == Dir::Up) == (dy < 0)
                                                 : std::abs(dy) <= kNear && (d == Dir::Left) == (dx < 0);
        if (!inLine) continue;
        // In sniper mode a miss costs the score itself: there it also allows for the head
        // start its late view gives him.
        if (killsWith(d, std::nullopt) && (!sure || killsAnyway(d, st.mode.sniper)) &&
            (!careful || killsWith(d, Dir::None)))
            return d;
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
bool Opponent::killsAnyway(Dir d, bool lead) {
    const Dir across[2] = {match::isVertical(d) ? Dir::Left : Dir::Up, match::isVertical(d) ? Dir::Right : Dir::Down};
    return killsWith(d, Dir::None, lead) && killsWith(d, across[0], lead) && killsWith(d, across[1], lead);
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
    const int toEnemy = walkOf(placeOf(me), {enemy.soldierX, enemy.soldierY, 0, 0});
    if (me.hasFlag) {
        // One who stands in its way home is shot first (a dead enemy is no wall).
        if (!enemy.dead && canFire(me) && toEnemy < 120) return Plan::Hunt;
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
    if (!enemy.dead && canFire(me) && !easy && toEnemy < 250)
        return Plan::Hunt;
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
    const bool sure = skill_.surePerSniper && (st.mode.sniper || skill_.dangerRange > 0);
    // (In ctf one who is close is taken on: he stands between it and the flags.)
    const bool close = std::abs(e.x - from.x) + std::abs(e.y - from.y) < 120;
    const bool wary = skill_.dangerRange > 0 && !(st.mode.ctf && close) && !enemy.reloading &&
                      enemy.cartridges > 0 && enemyFightsBack(st);
    if (wary) {
        markDanger(e, skill_.dangerRange);
        if (spreadLinesOf(e, from, match::kFieldW, 12, skill_.dangerRange)) return;
        map_->clearAvoided();
    }
    if (sure && spreadLinesOf(e, from, kSureRange, 3)) return;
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
                          enemyFightsBack(st) && enemyStood();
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
            // enemy too.
            const Soldier& enemy = st.other(me);
            if (skill_.dangerRange > 0 && !st.mode.ctf && !enemy.dead && !enemy.reloading && enemy.cartridges > 0 &&
                enemyFightsBack(st))
                markDanger(placeOf(enemy), skill_.dangerRange);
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

// What it learns of the enemy from what it sees: whether he shoots back, and when he
// came back to life.
void Opponent::noteEnemy(const MatchState& seen) {
    const Soldier& enemy = seen.other(player_);
    if (enemy.shotsFired > enemyShots_) enemyFiredAt_ = seen.frame;
    enemyShots_ = enemy.shotsFired;
    if (enemyWasDead_ && !enemy.dead) graceUntil_ = seen.frame + skill_.reviveGrace;
    enemyWasDead_ = enemy.dead;
}

void Opponent::noteDeath(const Soldier& me) {
    for (int i = kDeaths - 1; i > 0; --i) deaths_[std::size_t(i)] = deaths_[std::size_t(i - 1)];
    deaths_[0] = placeOf(me);
    deathCount_ = std::min(deathCount_ + 1, kDeaths);
}

// A shot when one is worth it: the guided one when it can fly, a straight one when it
// kills. True when it fired.
bool Opponent::shoot(const MatchState& st, const MatchState& seen, match::PlayerInput& out) {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = seen.other(player_);
    if (st.frame < graceUntil_ || enemy.dead || !canFire(me)) return false;
    if (me.hasPickup) {
        const int far = std::abs(enemy.soldierX - me.soldierX) + std::abs(enemy.soldierY - me.soldierY);
        // A guided shot holds its shooter still while it flies: only when it is worth it.
        const bool worthGuiding = !st.mode.ctf || enemy.hasFlag || far < 400;
        if (!worthGuiding || roll(100) >= skill_.firePercent) return false;
        const std::optional<Dir> d = guidedDirection(seen);
        if (!d) return false;
        face(out, *d);
        fire(out);
        return true;
    }
    if (st.frame < nextShotAt_) return false;
    const bool cornered = exposed(seen) && !survives(dodge(seen, std::nullopt, true).value_or(std::nullopt),
                                                     skill_.dodgeLook, true);
    const std::optional<Dir> d = shotThatKills(seen, cornered);
    if (!d || roll(100) >= skill_.firePercent) return false;
    face(out, *d);
    fire(out);
    // A shot at close range may hit in the frame it leaves: the next one waits at least
    // until that could be seen.
    nextShotAt_ = st.frame + std::max(skill_.shotPause, skill_.reactionFrames + 2);
    return true;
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

// Out of the way of a shot it has seen coming (whether it sees one at all is part of its
// level), or out of the near line of an armed enemy who would fire the moment it showed.
std::optional<Dir> Opponent::keepAlive(const MatchState& seen, std::optional<Dir> dir) {
    const Soldier& enemy = seen.other(player_);
    bool shotThreat = false;
    if (enemy.shotActive) {
        if (enemy.shotsFired != noticedShot_) {
            noticedShot_ = enemy.shotsFired;
            noticed_ = roll(100) < skill_.dodgePercent;
        }
        shotThreat = noticed_;
    }
    const bool open = !shotThreat && exposed(seen);
    if (!shotThreat && !open) {
        dodgeWay_.reset();
        return dir;
    }
    const bool wasDodging = dodgeWay_.has_value();
    auto way = dodge(seen, dir, open);
    if (!wasDodging && dodgeWay_) {
        for (int i = kDodges - 1; i > 0; --i) dodged_[std::size_t(i)] = dodged_[std::size_t(i - 1)];
        dodged_[0] = placeOf(seen.player(player_));
    }
    return way ? *way : dir;
}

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
        if (!wasDead_) noteDeath(me);
        wasDead_ = true;
        hold(out, std::nullopt);
        stillFrames_ = 0;
        dodgeWay_.reset();
        return out;
    }
    wasDead_ = false;
    stillFrames_ = placeOf(me) == lastPlace_ ? stillFrames_ + 1 : 0;
    lastPlace_ = placeOf(me);
    // Whether the shot that has just ended hit is seen only as late as the enemy is: no
    // new shot before then at an enemy who may already lie dead.
    if (shotFlying_ && !me.shotActive) nextShotAt_ = std::max(nextShotAt_, st.frame + skill_.reactionFrames + 1);
    shotFlying_ = me.shotActive;

    perceive(m);
    const MatchState& seen = seenMatch_.state();
    noteEnemy(seen);
    if (me.shotActive && me.guided) {
        if (auto d = steerGuided(seen); d && *d != me.facing) face(out, *d);
        else hold(out, std::nullopt);
        return out;
    }
    if (shoot(st, seen, out)) return out;
    hold(out, keepAlive(seen, walk(st, seen)));
    return out;
}

}  // namespace ai
