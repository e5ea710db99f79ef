// A recorded match: how it was set up, then what went into it, with state checksums along
// the way. Version 2 (written now) keeps each frame's input as the match took it; version 1
// (still read and verified: players have such files) kept every player action and clock
// tick at the point of the frame where the event loop delivered it. The text form is small,
// line based and versioned; see replay_text.cpp for its grammar.
#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <cstdint>
#include <string>
#include <vector>

#include "match/frame_input.h"
#include "match/input.h"
#include "match/match.h"
#include "match/match_description.h"
#include "match/match_options.h"

namespace replay {

constexpr int kFormatVersion = 2;   // what the game writes
constexpr int kOldestVersion = 1;   // the oldest it still reads

// The checksum groups a Sum or End line holds: 15 in version 1, the state walk's in 2.
constexpr int kMostGroups = 15;
int groupCount(int version);

// Where in a frame a version-1 event took effect. Its frame loop let events in twice a
// frame: before the frame was drawn and after it had been advanced.
enum class Phase : std::uint8_t { BeforeDraw, AfterUpdate };

struct Event {
    enum class Kind : std::uint8_t { Action, Tick, Escape, Sum, End, Frame };
    // Version 1: the frame being drawn (BeforeDraw) or just advanced (AfterUpdate).
    // Version 2: the frame advanced (Frame), or the last one advanced before the line.
    int frame = 0;
    Phase phase = Phase::BeforeDraw;
    Kind kind = Kind::Action;
    match::PlayerAction action;                  // Action (version 1)
    match::Clock clock = match::Clock::Second;   // Tick (version 1)
    match::FrameInput input;                     // Frame (version 2)
    std::uint64_t checksum = 0;                  // Sum, End
    std::array<std::uint16_t, kMostGroups> groups{};  // Sum, End: per group
    match::MatchResult result;                   // End
};

struct Header {
    std::string gameVersion;
    match::MatchDescription setup;  // the level and picture with their hashes, options, seed
    std::string date;               // UTC, ISO 8601
};

struct Replay {
    int version = kFormatVersion;
    Header header;
    std::vector<Event> events;
};

// The match's checksum and group checksums (the low 16 bits each) as a replay of this
// version keeps them.
std::uint64_t checksumFor(int version, const match::Match& m);
std::array<std::uint16_t, kMostGroups> shortGroups(int version, const match::Match& m);
const char* groupName(int version, int group);

// 64-bit FNV-1a of a file's bytes; nothing when it cannot be read.
std::optional<std::uint64_t> hashFile(const std::string& path);
std::uint64_t hashBytes(std::string_view bytes);

// A match described by the files it is played on: their plain names and the hashes of
// their contents (0 for a file that cannot be read, which no check then matches).
match::MatchDescription describeMatch(const std::string& levelPath, const std::string& picturePath,
                                      const match::MatchOptions& options, std::uint64_t seed);


}  // namespace replay
