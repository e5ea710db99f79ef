/*
 * Implements the match engine around one MatchState and a shared read-only Level. setUp resets the
 * state, the options and the generator; after that, advance is the usual way to move the match on.
 * It applies each player's recorded actions, then the clocks due in the frame, then the frame
 * rules. input, tick and step are the separate pieces that advance is built from. Every call that
 * changes the match first clears events_, so advance and runClocks gather each piece's events into
 * a local list and swap it back. Once matchOver is set, every entry point returns without changing
 * anything.
 */
#include "match/match.h"

#include <algorithm>

#include "match/ammunition.h"
#include "match/controls.h"
#include "match/frame_update.h"
#include "match/geometry.h"
#include "match/match_checksum.h"

namespace match {
namespace {

MatchMode stateModeOf(const MatchOptions& o) {
    MatchMode m;
    m.sniper = o.sniper;
    m.ctf = o.ctf;  // the selection never gives both; a replay names one mode
    m.guided = o.guided;
    m.clouds = o.clouds;
    return m;
}

void writeScore(const MatchMode& mode, Soldier& s) {
    // A sniper who has not fired keeps the "0 %" of the set-up.
    if (mode.sniper && s.shotsFired <= 0) return;
    s.shownScore = mode.sniper ? sniperPercent(s.score, s.shotsFired) : s.score;
    s.scoreShown = true;
}

}  // namespace

LevelLoadResult Match::setUp(const std::string& levelFile, const std::string& programFolder,
                             const MatchOptions& options, std::uint64_t seed) {
    LevelLoadResult loaded = nacti(levelFile, programFolder);
    // Only an accepted level touches this match, so a refused one leaves the previous state, level
    // and options in place.
    if (loaded.ok) setUp(loaded.level, options, seed);
    return loaded;
}

void Match::setUp(std::shared_ptr<const Level> level, const MatchOptions& options,
                  std::uint64_t seed) {
    // A null level becomes an empty Level, so step and advance can always dereference level_.
    level_ = level ? std::move(level) : std::make_shared<const Level>();
    options_ = options;
    events_.clear();
    MatchState& st = state_;
    st = MatchState{};
    st.mode = stateModeOf(options);
    // Out-of-range limits are pulled into range: 0 becomes 1 and 5000 becomes 999.
    st.secondsLeft = std::int16_t(std::clamp(options.timeLimit, 1, kMaxTimeLimit));
    setUpPlayers(st);
    // The generator is reseeded before the clouds draw from it, so the same seed puts the clouds
    // in the same starting places.
    st.random.reseed(seed);
    // Each cloud starts left of the field, at least its own width out and up to 1000 further, so
    // clouds enter from the left at staggered times.
    for (float& x : st.cloudX) x = float(-kCloudOuterW - 1000 * st.random.next());
}

void Match::input(const PlayerAction& a) {
    events_.clear();
    if (state_.matchOver) return;
    // Any player number other than 1 is treated as player 2.
    const int player = a.player == 1 ? 1 : 2;
    if (a.action == Action::Fire) {
        if (a.pressed) fire(state_, player, events_);
        return;
    }
    if (a.pressed) steer(state_, player, directionOf(a.action));
    else release(state_, player, directionOf(a.action));
}

void Match::step() {
    if (state_.matchOver) return;
    ++state_.frame;
    prepareFrame(state_);
    updateFrame(state_, *level_, events_);
}

void Match::secondTick() {
    // The tick that finds no time left ends the match instead of counting down. end clears the
    // events, so this tick reports none.
    if (state_.secondsLeft <= 0) {
        end();
        return;
    }
    match::secondTick(state_, events_);
}

void Match::tick(Clock clock) {
    events_.clear();
    if (state_.matchOver) return;
    switch (clock) {
        case Clock::Second: secondTick(); break;
        case Clock::Reload: reloadTick(state_); break;
        case Clock::Pickup:
            if (state_.mode.guided) state_.pickupShown = true;
            break;
        case Clock::Cloud:
            // The clouds drift whether they are drawn or not.
            for (float& x : state_.cloudX) x += 1;
            break;
    }
}

void Match::runClocks(const FrameInput& in) {
    // events_ holds the player actions' events at this point. Swapping them out keeps them safe
    // from the clear at the start of each tick.
    Events kept;
    kept.swap(events_);
    for (Clock c : {Clock::Second, Clock::Reload, Clock::Pickup}) {
        if (!in.has(c)) continue;
        tick(c);
        kept.insert(kept.end(), events_.begin(), events_.end());
        if (state_.matchOver) break;
    }
    // Cloud ticks only move the clouds, so they add no events.
    for (int i = 0; i < in.cloudTicks && !state_.matchOver; ++i) tick(Clock::Cloud);
    events_.swap(kept);
}

void Match::advance(const FrameInput& in) {
    events_.clear();
    if (state_.matchOver) return;
    // The events carry the number of the frame being advanced.
    ++state_.frame;
    Events all;
    all.swap(events_);
    // Blue's actions are applied before yellow's, each in recorded order. Codes that are not valid
    // are skipped.
    for (int player : {1, 2}) {
        const PlayerInput& p = in.of(player);
        for (int i = 0; i < p.count && i < PlayerInput::kCapacity; ++i) {
            const std::uint8_t code = p.codes[std::size_t(i)];
            if (!PlayerInput::valid(code)) continue;
            input({player, PlayerInput::actionOf(code), PlayerInput::pressedOf(code)});
            all.insert(all.end(), events_.begin(), events_.end());
        }
    }
    events_.swap(all);
    runClocks(in);
    // A second tick that ended the match skips the frame's rules.
    if (state_.matchOver) return;
    prepareFrame(state_);
    updateFrame(state_, *level_, events_);
}

std::int16_t sniperPercent(std::int16_t score, std::int16_t shotsFired) {
    if (shotsFired <= 0) return score;  // no shots: the plain points (the other's self-kills)
    // Many self-kills of the other side after one shot can pass 32767 %.
    const double percent = double(score) / double(shotsFired) * 100.0;
    return std::int16_t(std::clamp(percent, -32768.0, 32767.0));
}

MatchResult Match::end() {
    events_.clear();
    // Returning early keeps a second call from turning sniper scores that are already percentages
    // into percentages again.
    if (state_.matchOver) return result();
    state_.matchOver = true;
    for (Soldier& s : state_.soldiers) {
        s.shotActive = false;
        s.dead = false;
        if (state_.mode.sniper) s.score = sniperPercent(s.score, s.shotsFired);
    }
    return result();
}

MatchResult Match::result() const { return {state_.player(1).score, state_.player(2).score}; }

std::uint64_t Match::checksum() const { return checksumOf(state_); }

void secondTick(MatchState& st, Events& events) {
    --st.secondsLeft;
    revive(st, 1, events);
    revive(st, 2, events);
    for (Soldier& s : st.soldiers) writeScore(st.mode, s);
}

void chooseRespawnPoint(std::int16_t& soldierX, std::int16_t& soldierY,
                        const std::int16_t& otherX, const std::int16_t& otherY) {
    // The other soldier on the left half puts this one at x 745; otherwise he comes back at x 15.
    soldierX = otherX < kFieldOuterW / 2.0 ? 745 : 15;
    soldierY = 240;
}

void revive(MatchState& st, int n, Events& events) {
    Soldier& s = st.player(n);
    if (!s.dead) return;
    // The tick that finds deathTimer at 1 revives the soldier; earlier ticks only count up to it.
    if (s.deathTimer != 1) {
        ++s.deathTimer;
        return;
    }
    s.deathTimer = 0;
    refillOnRevival(st, n);
    // A carried flag stays where it lies.
    s.hasFlag = false;
    Soldier& other = st.other(n);
    chooseRespawnPoint(s.soldierX, s.soldierY, other.soldierX, other.soldierY);
    s.dead = false;
    s.hasPickup = false;
    s.guided = false;
    events.push_back({st.frame, EventKind::Revival, std::uint8_t(n)});
}

void setUpPlayers(MatchState& st) {
    Soldier& blue = st.player(1);
    Soldier& yellow = st.player(2);
    // Every other field starts as a fresh Soldier has it: no soldier starts a match
    // walking by himself, holding a pickup, half dead, or with a shot of the last match.
    blue = Soldier{};
    yellow = Soldier{};
    blue.facing = Dir::Down;
    yellow.facing = Dir::Up;
    blue.soldierX = kBlueStartX, blue.soldierY = kBlueStartY;
    yellow.soldierX = kYellowStartX, yellow.soldierY = kYellowStartY;
}

}  // namespace match
