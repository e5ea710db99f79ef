// The match as an engine: set up once, then advanced one frame at a time by whoever runs
// it (the game screen, a replay, the other machine's inputs, the computer's trial runs, a
// test). It needs no window, no clock and no sound device: chance comes from its own
// generator, what players hear leaves it as events, and everything that changes is one
// plain MatchState, so a match is saved and restored by copying that state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "match/frame_input.h"
#include "match/game_event.h"
#include "match/level.h"
#include "match/level_loader.h"
#include "match/match_options.h"
#include "match/match_state.h"

namespace match {

// The two results the match hands to whoever started it: points, or hits per shot in %
// in sniper mode.
struct MatchResult {
    std::int16_t blue = 0, yellow = 0;
    bool operator==(const MatchResult&) const = default;
};

// A saved match: a copy of its state. It fits any Match set up on the same level with the
// same options.
struct Snapshot {
    MatchState state;
};

class Match {
public:
    // Loads the level (its picture from programFolder/gfx) and lays out a fresh match. A
    // refused level leaves this match exactly as it was.
    [[nodiscard]] LevelLoadResult setUp(const std::string& levelFile,
                                        const std::string& programFolder,
                                        const MatchOptions& options, std::uint64_t seed);
    // The same on a level already loaded or made in memory.
    void setUp(std::shared_ptr<const Level> level, const MatchOptions& options,
               std::uint64_t seed);

    // One frame: the players' actions (blue's, then yellow's, each in its order), the
    // clocks that fire in it (second, reload, pickup, then the cloud ticks), the drawing
    // step's rules, then the update. A second tick with no time left ends the match
    // instead. Nothing happens once the match is over.
    void advance(const FrameInput& input);

    // What the last call that changed the match (advance, input, tick, step) made happen,
    // stamped with its frame. Nothing accumulates: each such call replaces the list.
    const Events& events() const { return events_; }

    // The pieces advance is made of. The first replay format recorded them interleaved as
    // the event loop delivered them, so its playback calls them one by one.
    void input(const PlayerAction& action);
    void tick(Clock clock);  // a second tick with no time left ends the match
    void step();             // the drawing step's rules and the update, frame + 1

    // Ends the match: shots gone, nobody dead, the sniper scores turned into percent. A
    // second call changes nothing and gives the same results.
    MatchResult end();
    MatchResult result() const;  // the scores as they stand (the results once over)

    Snapshot save() const { return {state_}; }
    void load(const Snapshot& s) { state_ = s.state; }

    const MatchState& state() const { return state_; }
    MatchState& state() { return state_; }  // for tests that arrange a situation
    const Level& level() const { return *level_; }
    std::shared_ptr<const Level> sharedLevel() const { return level_; }
    const MatchOptions& options() const { return options_; }
    int frameNumber() const { return state_.frame; }
    bool over() const { return state_.matchOver; }
    std::uint64_t checksum() const;

private:
    void secondTick();
    void runClocks(const FrameInput& in);

    MatchState state_;
    std::shared_ptr<const Level> level_ = std::make_shared<const Level>();
    MatchOptions options_;
    Events events_;
};

// The revival point: mid-height, on the side away from the other soldier.
void chooseRespawnPoint(std::int16_t& soldierX, std::int16_t& soldierY,
                        const std::int16_t& otherX, const std::int16_t& otherY);

// Lays the soldiers out for a new match: places, facings, nothing carried over.
void setUpPlayers(MatchState& state);

// The second clock's revival: a soldier dead for two ticks comes back on the far side.
void revive(MatchState& state, int player, Events& events);

// The sniper result: hits per shot in %, kept within what the result can hold.
std::int16_t sniperPercent(std::int16_t score, std::int16_t shotsFired);

// The match's part of the one-second clock: the countdown, the revivals, and the scores
// written onto the HUD (in sniper mode a player who has not fired keeps "0 %").
void secondTick(MatchState& state, Events& events);

}  // namespace match
