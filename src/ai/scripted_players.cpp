/*
 * Decides each frame's key presses for a scripted player from the match as it stands. decide is
 * the entry point. It rebuilds the walk map when the level changes and lets go of every key while
 * the soldier is dead. Otherwise it tries, in order: stepping aside (dodger only), firing along a
 * clear line, squaring up, and walking. The camper walks back to where it last appeared; the
 * dodger walks toward the enemy. hold keeps held_ matched to the keys actually down, and stepped
 * tries a move on a copy of the state using the game's own movement.
 */
#include "ai/scripted_players.h"

#include <cstdlib>

#include "ai/lines.h"
#include "match/controls.h"
#include "match/movement.h"

namespace ai {
namespace {

using match::Dir;
using match::MatchState;
using match::Soldier;

// Order matters: walkTo keeps the first of equally good steps, so Up wins ties over Down, Left and
// Right.
constexpr Dir kDirs[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};

match::Action actionOf(Dir d) {
    switch (d) {
        case Dir::Up: return match::Action::Up;
        case Dir::Down: return match::Action::Down;
        case Dir::Left: return match::Action::Left;
        default: return match::Action::Right;
    }
}

Place placeOf(const Soldier& s) { return {s.soldierX, s.soldierY}; }

// Only one shot at a time: a shot still in flight, a reload or an empty magazine each stops
// firing.
bool canFire(const Soldier& s) { return !s.dead && !s.shotActive && !s.reloading && s.cartridges > 0; }

// Where one step in d takes the soldier, by the game's own movement rule.
Place stepped(const match::Match& m, int player, Dir d) {
    // A copy, so trying a step never moves the real soldier.
    MatchState st = m.state();
    Soldier& s = st.player(player);
    s.moveV = match::isVertical(d) ? d : Dir::None;
    s.moveH = match::isVertical(d) ? Dir::None : d;
    match::moveSoldier(st, m.level(), player);
    return placeOf(s);
}

}  // namespace

// Pushes only changes: it releases the old key, then presses the new one, so a key stays down
// across frames; std::nullopt releases it.
void ScriptedPlayer::hold(match::PlayerInput& out, std::optional<Dir> d) {
    if (held_ == d) return;
    if (held_) out.push(actionOf(*held_), false);
    if (d) out.push(actionOf(*d), true);
    held_ = d;
}

bool ScriptedPlayer::fireIfInLine(const MatchState& st, match::PlayerInput& out) {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    if (enemy.dead || !canFire(me)) return false;
    const std::optional<Dir> d = laneTowards(me, enemy);
    if (!d || !map_->clearShot(placeOf(me), placeOf(enemy), match::isVertical(*d))) return false;
    // Fire goes out the way the soldier faces. If it faces elsewhere or a key is down, the held
    // key is released and d tapped, and held_ is cleared so a later hold presses again.
    if (me.facing != *d || held_) {
        if (held_) out.push(actionOf(*held_), false);
        held_.reset();
        out.push(actionOf(*d), true);
        out.push(actionOf(*d), false);
    }
    out.push(match::Action::Fire, true);
    return true;
}

// Out of a coming shot's lane: to the side nearer the lane's edge, or the other one when
// a wall stands there. The way once chosen is kept until the shot has passed.
std::optional<Dir> ScriptedPlayer::stepAside(const match::Match& m) {
    const MatchState& st = m.state();
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    if (!shotComing(enemy, me, 3)) {
        aside_.reset();
        return std::nullopt;
    }
    // The kept way is reused only while it still moves the soldier; once blocked, a side is chosen
    // afresh.
    if (aside_ && stepped(m, player_, *aside_) != placeOf(me)) return aside_;
    const bool vertical = match::isVertical(enemy.shotDir);
    const float lane = vertical ? enemy.shotX + match::kShotShort / 2.0f : enemy.shotY + match::kShotShort / 2.0f;
    const float middle = (vertical ? float(me.soldierX) : float(me.soldierY)) + match::kSoldierW / 2.0f;
    const Dir toLow = vertical ? Dir::Left : Dir::Up, toHigh = vertical ? Dir::Right : Dir::Down;
    // A lane centre past the soldier's middle means the low side (Left or Up) is the nearer way
    // out, and the high side otherwise.
    const Dir first = lane > middle ? toLow : toHigh, second = first == toLow ? toHigh : toLow;
    for (Dir d : {first, second})
        if (stepped(m, player_, d) != placeOf(me)) return aside_ = d;
    // Both sides blocked: it keeps the nearer side anyway, as a choice to hold.
    return aside_ = first;
}

// The lanes are not the same both ways: the gun is held a little high, so an enemy a few
// pixels lower than it may hit it while its own shot passes over him. It sees that line
// as the rules draw it and steps across toward him until its own lane meets him.
std::optional<Dir> ScriptedPlayer::squareUp(const MatchState& st) const {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    // Acts only when it has no lane to him yet he has a clear one to it.
    if (enemy.dead || !canFire(me) || laneTowards(me, enemy)) return std::nullopt;
    const std::optional<Dir> his = laneTowards(enemy, me);
    if (!his || !map_->clearShot(placeOf(enemy), placeOf(me), match::isVertical(*his))) return std::nullopt;
    if (match::isVertical(*his)) return enemy.soldierX > me.soldierX ? Dir::Right : Dir::Left;
    return enemy.soldierY > me.soldierY ? Dir::Down : Dir::Up;
}

std::optional<Dir> ScriptedPlayer::walkTo(const match::Match& m, bool towardEnemy) {
    const MatchState& st = m.state();
    const Soldier& me = st.player(player_);
    const Place here = placeOf(me);
    const Place target = towardEnemy ? placeOf(st.other(player_)) : anchor_;
    // The goal is a box of 60 px around the enemy, or 6 px around the anchor.
    const int near = towardEnemy ? 60 : 6;
    // The map is spread again when the target has drifted more than 20 px (Manhattan) from the
    // last goal, or every 10 frames.
    if (std::abs(target.x - goal_.x) + std::abs(target.y - goal_.y) > 20 || st.frame >= replanAt_) {
        goal_ = target;
        replanAt_ = st.frame + 10;
        map_->spread([target, near](Place p) { return std::abs(p.x - target.x) <= near && std::abs(p.y - target.y) <= near; },
                     here, {{target.x - near, target.y - near, target.x + near, target.y + near}});
    }
    const int now = map_->distance(here);
    if (now == 0) return std::nullopt;
    std::optional<Dir> best;
    int bestDistance = now;
    for (Dir d : kDirs) {
        const Place q = stepped(m, player_, d);
        if (q == here) continue;
        // Only a strictly nearer step is taken; with none, std::nullopt makes hold release every
        // key.
        if (const int dist = map_->distance(q); dist < bestDistance) bestDistance = dist, best = d;
    }
    return best;
}

match::PlayerInput ScriptedPlayer::decide(const match::Match& m) {
    match::PlayerInput out;
    const MatchState& st = m.state();
    if (st.matchOver) return out;
    if (!map_ || mapLevel_ != &m.level()) {
        map_ = std::make_unique<WalkMap>(m.level());
        mapLevel_ = &m.level();
    }
    const Soldier& me = st.player(player_);
    // If the game no longer shows this key held, held_ is dropped so the next hold presses it
    // anew.
    if (held_ && match::heldDirection(me) != *held_) held_.reset();
    if (me.dead) {
        hold(out, std::nullopt);
        wasDead_ = true;
        return out;
    }
    // wasDead_ starts true, so the first live frame and each one after a respawn set the anchor to
    // where it appeared.
    if (wasDead_) anchor_ = placeOf(me), wasDead_ = false;
    if (kind_ == Kind::Dodger)
        if (auto d = stepAside(m)) {
            hold(out, d);
            return out;
        }
    if (fireIfInLine(st, out)) return out;
    if (auto d = squareUp(st)) {
        hold(out, d);
        return out;
    }
    hold(out, walkTo(m, kind_ == Kind::Dodger));
    return out;
}

}  // namespace ai
