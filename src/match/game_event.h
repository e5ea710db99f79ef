// What happened in a frame that a player hears: the match reports it, the driver plays the
// sound. A frame simulated again after a rollback reports its events again; the driver
// plays only those of frames it has not played yet.
#pragma once
#include <cstdint>
#include <vector>

namespace match {

enum class EventKind : std::uint8_t {
    Shot,          // a shot left the gun
    Empty,         // fire pressed with an empty or refilling magazine
    Death,         // a soldier was hit
    Revival,       // a dead soldier came back
    FlagTaken,     // the enemy flag was picked up
    FlagReturned,  // the own flag was sent home (away from the home zone)
    FlagCaptured,  // a point in ctf
};

struct GameEvent {
    std::int32_t frame = 0;  // the frame being advanced when it happened
    EventKind kind = EventKind::Shot;
    std::uint8_t player = 1;  // 1 blue, 2 yellow: whose shot, death, flag move
    bool operator==(const GameEvent&) const = default;
};

using Events = std::vector<GameEvent>;

// The effect and its channel for each kind: an effect under SFX/ without ".mp3".
struct EffectOf {
    const char* name;
    std::uint8_t channel;
};
constexpr EffectOf effectOf(EventKind k) {
    switch (k) {
        case EventKind::Shot: return {"vystrel", 0};
        case EventKind::Empty: return {"nema", 0};
        case EventKind::Death: return {"smrt", 3};
        case EventKind::Revival: return {"objeveni", 1};
        case EventKind::FlagTaken: return {"sebrvlaj", 4};
        case EventKind::FlagReturned: return {"vratvlaj", 4};
        case EventKind::FlagCaptured: return {"bzvlaj", 4};
    }
    return {"", 0};
}

}  // namespace match
