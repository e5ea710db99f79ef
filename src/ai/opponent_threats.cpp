// The computer's care for its own skin: whether it lives through the next frames holding
// some key, the way out of a coming shot (chosen once and kept), and the lines of an
// armed enemy it keeps out of.
#include <algorithm>
#include <cstdlib>

#include "ai/lines.h"
#include "ai/opponent.h"
#include "ai/opponent_places.h"
#include "match/clock_schedule.h"
#include "match/controls.h"

namespace ai {
namespace {

using match::Dir;
using match::MatchState;
using match::Soldier;
using opponent_places::actionOf;
using opponent_places::placeOf;

constexpr int kFightsBackFor = 5 * match::ClockSchedule::kFramesPerSecond;

bool armed(const Soldier& s) { return !s.dead && !s.reloading && s.cartridges > 0; }

}  // namespace

// Holding `hold` (or nothing) for `frames`, the enemy going on as he does; with
// `enemyFires`, he turns to it and fires at once, as one who sees it in his line would.
int Opponent::framesAlive(std::optional<Dir> hold, int frames, bool enemyFires) {
    trial_.load(base_);
    MatchState& st = trial_.state();
    Soldier& me = st.player(player_);
    me.moveV = me.moveH = Dir::None;
    if (hold) match::steer(st, player_, *hold);
    match::FrameInput first = match::ClockSchedule::ticksFor(st.frame + 1);
    if (enemyFires)
        if (auto d = laneTowards(st.other(player_), me)) {
            const int him = player_ == 1 ? 2 : 1;
            first.of(him).push(actionOf(*d), true);
            first.of(him).push(actionOf(*d), false);
            first.of(him).push(match::Action::Fire, true);
        }
    trial_.advance(first);
    int alive = st.player(player_).dead ? 0 : 1;
    for (; alive < frames && !st.player(player_).dead; ++alive)
        trial_.advance(match::ClockSchedule::ticksFor(st.frame + 1));
    return st.player(player_).dead ? alive - 1 : frames;
}

// The way out of a threat, or nothing when what it wants to do is safe. A way once chosen
// is kept while it still saves it; a new one is looked for in a fixed order: across the
// line of fire, first to the side whose edge is nearer, then the way it wanted, then
// standing, then along the line.
std::optional<std::optional<Dir>> Opponent::dodge(const MatchState& st, std::optional<Dir> wanted,
                                                  bool enemyFires) {
    const int look = skill_.dodgeLook;
    if (survives(wanted, look, enemyFires)) {
        dodgeWay_.reset();
        return std::nullopt;
    }
    if (dodgeWay_ && survives(*dodgeWay_, look, enemyFires)) return dodgeWay_;
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    // The line of fire: the shot's, or the enemy's lane to it.
    bool vertical;
    float lane;
    if (enemy.shotActive) {
        vertical = match::isVertical(enemy.shotDir);
        lane = (vertical ? enemy.shotX : enemy.shotY) + match::kShotShort / 2.0f;
    } else {
        vertical = std::abs(enemy.soldierX - me.soldierX) < std::abs(enemy.soldierY - me.soldierY);
        lane = vertical ? float(enemy.soldierX) + kShotAcrossV : float(enemy.soldierY) + kShotAcrossH;
    }
    const float middle = (vertical ? float(me.soldierX) : float(me.soldierY)) + match::kSoldierW / 2.0f;
    const Dir low = vertical ? Dir::Left : Dir::Up, high = vertical ? Dir::Right : Dir::Down;
    const Dir nearer = lane > middle ? low : high, farther = nearer == low ? high : low;
    const std::optional<Dir> ways[] = {nearer, farther, wanted, std::nullopt,
                                       vertical ? Dir::Up : Dir::Left, vertical ? Dir::Down : Dir::Right};
    // None saves it: the way that keeps it alive longest, kept as well (it may yet do).
    int longest = -1;
    for (const auto& w : ways) {
        const int alive = framesAlive(w, look, enemyFires);
        if (alive > longest) longest = alive, dodgeWay_ = w;
        if (alive >= look) break;
    }
    return dodgeWay_;
}

// Going back and forth on the spot for a second (kept back by the line of an enemy who
// walks to and fro along it, say) is worse than anything: it strolls off a few steps,
// his lines or not, and then looks for a way round them for a while.
void Opponent::noteDither(const Soldier& me, int frame) {
    const Place p = placeOf(me);
    const bool moved = recentCount_ > 0 && !(recent_[std::size_t((recentNext_ + kRecent - 1) % kRecent)] == p);
    recent_[std::size_t(recentNext_)] = p;
    recentMoved_[std::size_t(recentNext_)] = moved;
    recentNext_ = (recentNext_ + 1) % kRecent;
    recentCount_ = std::min(recentCount_ + 1, kRecent);
    if (recentCount_ < kRecent) return;
    int x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y, moves = 0;
    for (int i = 0; i < kRecent; ++i) {
        const Place q = recent_[std::size_t(i)];
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        moves += recentMoved_[std::size_t(i)];
    }
    constexpr int kBox = 12, kMoves = kRecent / 3, kAWhile = 75;
    if (x1 - x0 > kBox || y1 - y0 > kBox || moves < kMoves) return;
    // First some steps elsewhere, out of the place it is caught in, lines or not.
    boldUntil_ = frame + kAWhile / 2;
    roundUntil_ = frame + kAWhile;
    plan_ = Plan::Wander;
    planUntil_ = frame + kAWhile / 2 + roll(kAWhile / 2);
    replanAt_ = frame;
    recentCount_ = 0;
}

// He has fired lately (or the match is young): one who shoots back, whose lines are
// worth keeping out of. A player who never fires is walked up to.
bool Opponent::enemyFightsBack(const MatchState& st) const {
    return st.frame - enemyFiredAt_ < kFightsBackFor;
}

// Standing in the line of an armed enemy who shoots back, close enough that a shot he
// fired now would come before it could see it and get out.
bool Opponent::exposed(const MatchState& st) const {
    const Soldier& me = st.player(player_);
    const Soldier& enemy = st.other(player_);
    if (skill_.dangerRange == 0 || st.frame < boldUntil_ || !armed(enemy) || enemy.shotActive || !enemyFightsBack(st)) return false;
    const auto d = laneTowards(enemy, me);
    if (!d) return false;
    const bool vertical = match::isVertical(*d);
    const int along = vertical ? std::abs(me.soldierY - enemy.soldierY) : std::abs(me.soldierX - enemy.soldierX);
    return along < skill_.dangerRange &&
           map_->clearShot({enemy.soldierX, enemy.soldierY}, {me.soldierX, me.soldierY}, vertical);
}

// The lines an armed enemy at e covers closer than `range`: walks go round them.
void Opponent::markDanger(Place e, int range) {
    const WalkMap& map = *map_;
    constexpr int kMargin = 3;  // a step: not onto the lane's very edge either
    auto bad = [e, range, &map](Place p) {
        for (bool vertical : {true, false}) {
            if (depthInLane(e.x, e.y, p.x, p.y, vertical) < -kMargin) continue;
            const int along = vertical ? std::abs(p.y - e.y) : std::abs(p.x - e.x);
            if (along < range && map.clearShot(e, p, vertical)) return true;
        }
        return false;
    };
    constexpr int kBand = match::kSoldierW + 2 * kMargin;
    map_->avoid(bad, {e.x - kBand, e.y - range, e.x + kBand, e.y + range});
    map_->avoid(bad, {e.x - range, e.y - kBand, e.x + range, e.y + kBand});
}

}  // namespace ai
