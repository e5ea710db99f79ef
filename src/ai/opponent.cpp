#include "ai/opponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/lines.h"
#include "ai/opponent_places.h"
#include "match/clock_schedule.h"
#include "match/controls.h"
#include "match/geometry.h"
#include "match/movement.h"

namespace ai {
namespace {

using match::Dir;
using match::MatchState;
using match::Soldier;
using namespace opponent_places;

constexpr int kShotFlight = 36;  // frames: a straight shot crosses the field in 32
constexpr int kGuidedSniperRange = 250;  // px walked
constexpr int kCloseRange = 130;  // px walked: a shot arrives in 5 frames, before a late eye sees it
constexpr int kSeesAShotAfter = 6;  // frames: a quick player's eye

}  // namespace

Skill skillOf(Difficulty d) {
    switch (d) {
        // Easy plays as a beginner and takes its time: it sees late, gets its bearings after
        // coming back, turns and aims before it fires, sees the enemy some pixels off where
        // he stands, and lets a soldier who has just come back get his bearings for a
        // second. Medium sees as a casual player does, some 180 ms late; hard as a quick one.
        case Difficulty::Easy: return {15, 25, 25, 30, 0, 30, 75, 12, 0, 50, false, 40, 24, 60};
        case Difficulty::Medium: return {9, 15, 95, 70, 1, 10, 25, 24, 325, 15, false, 0, 0, 0};
        case Difficulty::Hard: break;
    }
    return {4, 8, 100, 100, 2, 0, 0, 24, 275, 0, true, 0, 0, 0};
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

bool Opponent::killsWith(Dir d, std::optional<Dir> enemyHolds, bool lead, int late) {
    trial_.load(base_);
    MatchState& st = trial_.state();
    const int him = player_ == 1 ? 2 : 1;
    if (enemyHolds && late == 0) {
        Soldier& enemy = st.other(player_);
        enemy.moveV = enemy.moveH = Dir::None;
        if (*enemyHolds != Dir::None) {
            // What it sees of him is a moment old: he may have started that way already.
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
        if (enemyHolds && i == late) {
            // He has seen it coming only now.
            Soldier& enemy = st.other(player_);
            enemy.moveV = enemy.moveH = Dir::None;
            match::steer(st, him, *enemyHolds);
        }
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
    // Easy has no such care: it fires at one who is about in line, and misses often.
    // Close in, one who fires back at once wins by the frames medium is late: for it any
    // shot that may kill is better than a sure one later (in classic: a miss costs the
    // score in sniper, and in ctf medium runs for the flags rather than duels). Hard sees
    // soon enough to wait for the sure one.
    const bool close = skill_.care == 1 && !st.mode.sniper && !st.mode.ctf && std::abs(dx) + std::abs(dy) < kCloseRange;
    const bool sure = skill_.care >= 1 && (st.mode.sniper || skill_.dangerRange > 0) && !cornered &&
                      !(st.mode.sniper && hasty_) && !close;
    const bool careful = st.mode.sniper && skill_.care >= 1 && !sure && !cornered;
    // In classic, one who has stood on one spot as long as it remembers him keeps guard
    // there: he is shot from afar too, where a shot he answers can be stepped out of.
    // Hard learns from its misses: one who stepped out of such shots twice is no camper.
    const bool stillTarget = skill_.care >= 1 && !st.mode.sniper && !st.mode.ctf && enemyStood() &&
                             (skill_.care < 2 || missed_[kStillShot] < 2);
    for (Dir d : kDirs) {
        const bool inLine = match::isVertical(d) ? std::abs(dx) <= kNear && (d == Dir::Up) == (dy < 0)
                                                 : std::abs(dy) <= kNear && (d == Dir::Left) == (dx < 0);
        if (!inLine) continue;
        if (skill_.aimSlack > 0) {
            // It fires where it believes him to be, which is some pixels off.
            const Place believed{enemy.soldierX + aimError_.x, enemy.soldierY + aimError_.y};
            if (depthInLane(me.soldierX, me.soldierY, believed.x, believed.y, match::isVertical(d)) >= 0 &&
                map_->clearShot(placeOf(me), placeOf(enemy), match::isVertical(d)))
                return d;
            continue;
        }
        // In sniper mode a miss costs the score itself: there it also allows for the head
        // start its late view gives him.
        if (killsWith(d, std::nullopt) && (!sure || stillTarget || killsAnyway(d, st.mode.sniper)) &&
            (!careful || killsWith(d, Dir::None))) {
            hope_ = stillTarget ? kStillShot : 0;
            return d;
        }
        // Hard knows a player sees a shot some frames after it leaves: at a carrier, whose
        // fall sends its flag home, one that kills him stepping aside only then is worth
        // it, until he steps out of one (he sees at once).
        if (sure && skill_.care >= 2 && enemy.hasFlag && missed_[kLateShot] < 1 &&
            killsWith(d, std::nullopt) && killsAnyway(d, false, kSeesAShotAfter)) {
            hope_ = kLateShot;
            return d;
        }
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
bool Opponent::killsAnyway(Dir d, bool lead, int late) {
    const Dir across[2] = {match::isVertical(d) ? Dir::Left : Dir::Up, match::isVertical(d) ? Dir::Right : Dir::Down};
    return killsWith(d, Dir::None, lead, late) && killsWith(d, across[0], lead, late) &&
           killsWith(d, across[1], lead, late);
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
    if (enemy.dead) verdictAt_ = 0;  // the hopeful shot hit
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
    if (enemy.dead) aimUntil_ = 0;
    if (st.frame < graceUntil_ || enemy.dead || !canFire(me)) return false;
    if (aimUntil_ > 0) return takeAim(st, out);
    if (me.hasPickup) {
        const int far = std::abs(enemy.soldierX - me.soldierX) + std::abs(enemy.soldierY - me.soldierY);
        // A guided shot holds its shooter still while it flies: only when it is worth it.
        // In sniper a miss costs the score: the careful levels steer one only at an enemy
        // near enough that walls seldom stand between.
        const bool worthGuiding = st.mode.ctf ? enemy.hasFlag || far < 400
                                              : !st.mode.sniper || skill_.care == 0 || far < kGuidedSniperRange;
        if (!worthGuiding || roll(100) >= skill_.firePercent) return false;
        const std::optional<Dir> d = guidedDirection(seen);
        if (!d) return false;
        face(out, *d);
        fire(out);
        return true;
    }
    if (st.frame < nextShotAt_) return false;
    hope_ = 0;
    const bool cornered = exposed(seen) && !survives(dodge(seen, std::nullopt, true).value_or(std::nullopt),
                                                     skill_.dodgeLook, true);
    const std::optional<Dir> d = shotThatKills(seen, cornered);
    if (!d || roll(100) >= skill_.firePercent) return false;
    if (skill_.aimFrames > 0) {
        // A beginner turns first and takes his time to aim, standing.
        aimDir_ = *d;
        aimUntil_ = st.frame + skill_.aimFrames / 2 + roll(skill_.aimFrames);
        face(out, *d);
        return true;
    }
    hopeFlying_ = hope_;
    face(out, *d);
    fire(out);
    newAimError();
    // Medium often takes the next sniper shot without waiting for a sure one.
    hasty_ = skill_.care == 1 && roll(3) != 0;
    // A shot at close range may hit in the frame it leaves: the next one waits at least
    // until that could be seen.
    nextShotAt_ = st.frame + std::max(skill_.shotPause, skill_.reactionFrames + 2);
    return true;
}

// Aiming: it stands, turned to the enemy, until the shot leaves (he may have gone by
// then: it fires anyway). True while it is busy so.
bool Opponent::takeAim(const MatchState& st, match::PlayerInput& out) {
    if (!canFire(st.player(player_))) {
        aimUntil_ = 0;
        return false;
    }
    if (st.frame < aimUntil_) {
        hold(out, std::nullopt);
        return true;
    }
    aimUntil_ = 0;
    face(out, aimDir_);
    fire(out);
    newAimError();
    nextShotAt_ = st.frame + std::max(skill_.shotPause, skill_.reactionFrames + 2);
    return true;
}

void Opponent::newAimError() {
    const int s = skill_.aimSlack;
    if (s > 0) aimError_ = {roll(2 * s + 1) - s, roll(2 * s + 1) - s};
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
        aimUntil_ = 0;
        recentCount_ = 0;
        dodgeWay_.reset();
        return out;
    }
    if (wasDead_) settleUntil_ = st.frame + skill_.bearings;
    wasDead_ = false;
    if (skill_.care < 2) noteDither(me, st.frame);
    stillFrames_ = placeOf(me) == lastPlace_ ? stillFrames_ + 1 : 0;
    lastPlace_ = placeOf(me);
    // Whether the shot that has just ended hit is seen only as late as the enemy is: no
    // new shot before then at an enemy who may already lie dead.
    if (shotFlying_ && !me.shotActive) {
        nextShotAt_ = std::max(nextShotAt_, st.frame + skill_.reactionFrames + 1);
        if (hopeFlying_ != 0) verdictAt_ = st.frame + skill_.reactionFrames + 2, verdictOn_ = hopeFlying_;
        hopeFlying_ = 0;
    }
    if (verdictAt_ > 0 && st.frame >= verdictAt_) {
        // He is seen alive after a hopeful shot: he stepped out of it.
        verdictAt_ = 0;
        ++missed_[std::size_t(verdictOn_)];
    }
    shotFlying_ = me.shotActive;

    perceive(m);
    const MatchState& seen = seenMatch_.state();
    noteEnemy(seen);
    if (st.frame < settleUntil_) {
        // Just come back to life, it gets its bearings first.
        hold(out, std::nullopt);
        return out;
    }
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
