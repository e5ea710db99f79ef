// The match as an engine: set up once, then driven one frame and one clock tick at a time
// by whoever runs it (the game screen, a replay, a test). It needs no window, no clock and
// no sound device: chance comes from its own generator, sounds leave it as events, and
// its options are fixed at set-up.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "match/input.h"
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

// The game screen's four clocks: 1 s, 1.5 s, 20 s and 10 ms.
enum class Clock : std::uint8_t { Second, Reload, Pickup, Cloud };

class Match {
public:
    Match();  // loads the picture catalogue once; every set-up reuses it
    Match(const Match&) = delete;  // the soldiers point into this match's own pictures
    Match& operator=(const Match&) = delete;

    // Loads the level (pictures from programFolder/gfx) and lays out a fresh match. A
    // refused level leaves the previous state untouched.
    [[nodiscard]] LevelLoadResult setUp(const std::string& levelFile,
                                        const std::string& programFolder,
                                        const MatchOptions& options, std::uint64_t seed);

    // A player's action, at once (between frames, where the event loop delivers it).
    void input(const PlayerAction& action);

    // One frame: the drawing step's rules, then `paint` (when given) sees the state to
    // show, then the update. The frame counter counts these.
    void frame(std::span<const PlayerAction> inputs = {},
               const std::function<void(const MatchState&)>& paint = {});

    // The clocks. secondTick returns false when the countdown had already run out: the
    // match must end now (and nothing else happened).
    [[nodiscard]] bool secondTick();
    void reloadTick();
    void pickupTick();
    void cloudTick();
    [[nodiscard]] bool tick(Clock clock);  // any clock; false as secondTick

    // Ends the match: shots gone, nobody dead, the results worked out.
    MatchResult end();

    const MatchState& state() const { return state_; }
    MatchState& state() { return state_; }  // for tests that arrange a situation
    int frameNumber() const { return frames_; }
    bool over() const { return state_.matchOver; }
    std::uint64_t checksum() const;

    // The sounds asked for since the last call, in order.
    std::vector<SoundEvent> takeSounds();

private:
    MatchState state_;
    int frames_ = 0;
};

// The revival point: mid-height, on the side away from the other soldier.
void chooseRespawnPoint(std::int16_t& soldierX, std::int16_t& soldierY,
                        const std::int16_t& otherX, const std::int16_t& otherY);

// Lays the soldiers out for a new match: places, facings, pictures, nothing carried over.
void setUpPlayers(MatchState& state);

// The second clock's revival: a soldier dead for two ticks comes back on the far side.
void revive(MatchState& state, int player);

// The sniper result: hits per shot in %, kept within what the result can hold.
std::int16_t sniperPercent(std::int16_t score, std::int16_t shotsFired);

}  // namespace match
