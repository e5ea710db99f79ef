// Whole matches between players that answer a frame's keys from the match as it stands
// (the computer at its levels of play, a random button masher, a player who does
// nothing), run headless at engine speed with the clocks of the frame schedule. The test
// runs a short form; tools/ai_tournament runs the full tables.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ai/opponent.h"
#include <cstdint>

#include "match/clock_schedule.h"
#include "match/geometry.h"
#include "match/match.h"

namespace tournament {

using Player = std::function<match::PlayerInput(const match::Match&)>;

inline Player computer(ai::Difficulty d, std::uint64_t seed, int player) {
    auto o = std::make_shared<ai::Opponent>(d, seed, player);
    return [o](const match::Match& m) { return o->decide(m); };
}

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
    int winner() const { return result.blue > result.yellow ? 1 : result.yellow > result.blue ? 2 : 0; }
};

inline Outcome play(std::shared_ptr<const match::Level> level, match::MatchOptions options,
                    std::uint64_t seed, Player blue, Player yellow) {
    match::Match m;
    m.setUp(level, options, seed);
    Outcome out;
    int still[2] = {0, 0};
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
        }
        for (const match::GameEvent& e : m.events())
            if (e.kind == match::EventKind::FlagCaptured) ++out.captures[e.player - 1];
        last = now;
    }
    out.result = m.end();
    return out;
}

// A level made in memory: a maze of walls with gaps at alternate ends, nothing like the
// shipped levels, so the way to the flag winds across the whole field.
inline std::shared_ptr<const match::Level> mazeLevel() {
    auto level = std::make_shared<match::Level>();
    level->name = "maze";
    auto wall = [&](int i, int left, int top, int width, int height) {
        level->objects[std::size_t(i)] = {std::int16_t(width), std::int16_t(height), std::int16_t(top),
                                          std::int16_t(left), 'z'};
    };
    constexpr int kGap = 75;
    wall(0, 0, 0, 0, 0);
    wall(1, 130, 0, 20, match::kFieldH - kGap);        // gap at the bottom
    wall(2, 280, kGap, 20, match::kFieldH - kGap);     // gap at the top
    wall(3, 430, 0, 20, match::kFieldH - kGap);
    wall(4, 580, kGap, 20, match::kFieldH - kGap);
    wall(5, 660, 130, 139, 20);                        // a shelf across the yellow corner
    wall(6, 190, 230, 50, 50);                         // blocks in the corridors
    wall(7, 490, 330, 50, 50);
    level->objects[match::kPickupObject] = {25, 25, 250, 350, 'b'};
    level->objectCount = match::kPickupObject;
    return level;
}

}  // namespace tournament
