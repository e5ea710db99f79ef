// A 64-bit fingerprint of the match state, for replays and for the two machines of an
// online match: two runs that agree on it agree on every position, shot, flag, score,
// magazine, clock, cloud and the generator. It hashes the values the state walk gives
// (state_visit.h), in named groups, so a replay that stops agreeing can say where; the
// same walk writes the state as text for diagnosis.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "match/match_state.h"
#include "match/state_visit.h"

namespace match {

// FNV-1a over the bytes of values, in the order given.
class Fnv1a {
public:
    template <typename T>
    Fnv1a& add(const T& v) {
        unsigned char bytes[sizeof(T)];
        __builtin_memcpy(bytes, &v, sizeof(T));
        return addBytes(bytes, sizeof(T));
    }
    Fnv1a& addText(const std::string& s) {
        add(std::uint32_t(s.size()));
        return addBytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
    }
    Fnv1a& addBytes(const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001B3ull;
        return *this;
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

constexpr int kChecksumGroups = kStateGroups;
inline constexpr const auto& kChecksumGroupNames = kStateGroupNames;

std::array<std::uint64_t, kChecksumGroups> checksumGroups(const MatchState& state);
std::uint64_t checksumOf(const MatchState& state);

// Every field as "group.name=value", one per line, for a desync report or a test failure.
std::string dumpState(const MatchState& state);

}  // namespace match
