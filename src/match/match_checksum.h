// A 64-bit fingerprint of the whole match state, for replays: two runs that agree on it
// agree on every position, shot, flag, score, magazine, timer, cloud and the generator.
// It hashes values, never pointers (a soldier's picture counts by which one it is).
#pragma once
#include <array>
#include <cstdint>

#include "match/match_state.h"

namespace match {

// The state in named groups, so a replay that stops agreeing can say where.
constexpr int kChecksumGroups = 15;
extern const std::array<const char*, kChecksumGroups> kChecksumGroupNames;

std::array<std::uint64_t, kChecksumGroups> checksumGroups(const MatchState& state);
std::uint64_t checksumOf(const MatchState& state);

}  // namespace match
