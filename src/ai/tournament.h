// Whole matches between players that answer a frame's keys from the match as it stands
// (the computer at its levels of play, a random button masher, a player who does
// nothing, the scripted camper and dodger), run headless at engine speed with the clocks
// of the frame schedule. The test runs a short form; tools/ai_tournament runs the full
// tables.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ai/opponent.h"
#include "ai/scripted_players.h"
#include "ai/tournament_levels.h"

#include "match/clock_schedule.h"
#include "match/geometry.h"
#include "match/match.h"

namespace tournament {

using Player = std::function<match::PlayerInput(const match::Match&)>;

inline Player computer(ai::Difficulty d, std::uint64_t seed, int player) {
    auto o = std::make_shared<ai::Opponent>(d, seed, player);
    return [o](const match::Match& m) { return o->decide(m); };
}

inline Player scripted(ai::ScriptedPlayer::Kind kind, int player) {
    auto s = std::make_shared<ai::ScriptedPlayer>(kind, player);
    return [s](const match::Match& m) { return s->decide(m); };
}
inline Player camper(int player) { return scripted(ai::ScriptedPlayer::Kind::Camper, player); }
inline Player dodger(int player) { return scripted(ai::ScriptedPlayer::Kind::Dodger, player); }

inline Player passive() {
    return [](const match::Match&) { return match::PlayerInput{}; };
}

// Presses and releases keys at random, as someone hitting buttons without looking.
inline Player random(std::uint64_t seed) {
    auto r = std::make_shared<match::MatchRandom>(seed);
    return [r](const match::Match&) {
        match::PlayerInput in;
        while (r->nextBits() % 100 < 15 && !in.full())
            in.push(match::Action(r->nextBits() % 5), r->nextBits() % 100 < 60);
        return in;
    };
}

struct Outcome {
    match::MatchResult result;
    // The longest time, in frames, each soldier stood alive on one spot.
    int longestStill[2] = {0, 0};
    int captures[2] = {0, 0};
    // Frames in which a soldier had been going back and forth within a few pixels for the
    // last two seconds: moving often, yet never leaving a small box.
    int dithering[2] = {0, 0};
    int ditherFrame[2] = {0, 0};  // where it first did, for a look at it
    int ditherX[2] = {0, 0}, ditherY[2] = {0, 0};
    int winner() const { return result.blue > result.yellow ? 1 : result.yellow > result.blue ? 2 : 0; }
};

// The soldier's positions over the last two seconds alive, to tell going back and forth
// on the spot from going somewhere.
class Jitter {
public:
    static constexpr int kWindow = 2 * match::ClockSchedule::kFramesPerSecond;
    static constexpr int kBox = 12;   // px: "a few pixels", four steps
    static constexpr int kMoves = 25;  // steps in the window: one who keeps moving, not one who walks in and stands

    // True when the last kWindow frames were such a dither.
    bool add(const match::Soldier& s) {
        if (s.dead) {
            count_ = 0;
            return false;
        }
        const Pos p{s.soldierX, s.soldierY};
        const bool moved = count_ > 0 && !(last_ == p);
        seen_[std::size_t(next_)] = {p, moved};
        next_ = (next_ + 1) % kWindow;
        count_ = std::min(count_ + 1, kWindow);
        last_ = p;
        if (count_ < kWindow) return false;
        int x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y, moves = 0;
        for (const Seen& e : seen_) {
            x0 = std::min(x0, e.at.x), x1 = std::max(x1, e.at.x);
            y0 = std::min(y0, e.at.y), y1 = std::max(y1, e.at.y);
            moves += e.moved;
        }
        return x1 - x0 <= kBox && y1 - y0 <= kBox && moves >= kMoves;
    }

private:
    struct Pos {
        int x = 0, y = 0;
        bool operator==(const Pos&) const = default;
    };
    struct Seen {
        Pos at;
        bool moved = false;
    };
    std::array<Seen, kWindow> seen_{};
    int next_ = 0, count_ = 0;
    Pos last_;
};

// What a match's events were, with where both soldiers stood: for a look at one match.
using Trace = std::function<void(const match::GameEvent&, const match::MatchState&)>;

inline Outcome play(std::shared_ptr<const match::Level> level, match::MatchOptions options,
                    std::uint64_t seed, Player blue, Player yellow, const Trace& trace = {}) {
    match::Match m;
    m.setUp(level, options, seed);
    Outcome out;
    int still[2] = {0, 0};
    Jitter jitter[2];
    match::MatchState last = m.state();
    while (!m.over()) {
        match::FrameInput in = match::ClockSchedule::ticksFor(m.frameNumber() + 1);
        in.of(1) = blue(m);
        in.of(2) = yellow(m);
        m.advance(in);
        const match::MatchState& now = m.state();
        for (int p : {1, 2}) {
            const match::Soldier &a = last.player(p), &b = now.player(p);
            const bool stood = !b.dead && !a.dead && a.soldierX == b.soldierX && a.soldierY == b.soldierY;
            still[p - 1] = stood ? still[p - 1] + 1 : 0;
            out.longestStill[p - 1] = std::max(out.longestStill[p - 1], still[p - 1]);
            if (jitter[p - 1].add(b) && out.dithering[p - 1]++ == 0)
                out.ditherFrame[p - 1] = now.frame, out.ditherX[p - 1] = b.soldierX, out.ditherY[p - 1] = b.soldierY;
        }
        for (const match::GameEvent& e : m.events()) {
            if (e.kind == match::EventKind::FlagCaptured) ++out.captures[e.player - 1];
            if (trace) trace(e, last);
        }
        last = now;
    }
    out.result = m.end();
    return out;
}

}  // namespace tournament
