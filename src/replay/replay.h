// A recorded match: how it was set up, then every player action and clock tick at the
// point of the frame where it took effect, with state checksums along the way. The text
// form is small, line based and versioned; see replay_text.cpp for its grammar.
#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <cstdint>
#include <string>
#include <vector>

#include "match/input.h"
#include "match/match.h"
#include "match/match_checksum.h"
#include "match/match_options.h"

namespace replay {

constexpr int kFormatVersion = 1;

// Where in a frame an event took effect. The frame loop lets events in twice a frame:
// before the frame is drawn and after it has been advanced.
enum class Phase : std::uint8_t { BeforeDraw, AfterUpdate };

struct Event {
    enum class Kind : std::uint8_t { Action, Tick, Escape, Sum, End };
    int frame = 0;  // the frame being drawn (BeforeDraw) or just advanced (AfterUpdate)
    Phase phase = Phase::BeforeDraw;
    Kind kind = Kind::Action;
    match::PlayerAction action;                  // Action
    match::Clock clock = match::Clock::Second;   // Tick
    std::uint64_t checksum = 0;                  // Sum, End
    std::array<std::uint16_t, match::kChecksumGroups> groups{};  // Sum, End: per group
    match::MatchResult result;                   // End
};

struct Header {
    std::string gameVersion;
    std::string levelFile;    // the level's file name inside data/, e.g. "icybridge.kel"
    std::uint64_t levelHash = 0;
    std::string pictureFile;  // the background's file name inside gfx/
    std::uint64_t pictureHash = 0;
    match::MatchOptions options;
    std::uint64_t seed = 0;
    std::string date;         // UTC, ISO 8601
};

struct Replay {
    Header header;
    std::vector<Event> events;
};

// The low 16 bits of each group's checksum, as a Sum or End line keeps them.
std::array<std::uint16_t, match::kChecksumGroups> shortGroups(const match::MatchState& state);

// 64-bit FNV-1a of a file's bytes; nothing when it cannot be read.
std::optional<std::uint64_t> hashFile(const std::string& path);
std::uint64_t hashBytes(std::string_view bytes);

}  // namespace replay
