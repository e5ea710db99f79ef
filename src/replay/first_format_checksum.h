// The checksum of the first replay format. Its matches kept pictures, texts and the level
// inside the state, and its checksum hashed them in that shape; the state is plain values
// now, so this works the same bytes out of it, and files recorded then still verify.
#pragma once
#include <array>
#include <cstdint>

#include "match/match.h"

namespace replay {

constexpr int kFirstFormatGroups = 15;
extern const std::array<const char*, kFirstFormatGroups> kFirstFormatGroupNames;

std::array<std::uint64_t, kFirstFormatGroups> firstFormatGroups(const match::Match& m);
std::uint64_t firstFormatChecksum(const match::Match& m);

}  // namespace replay
