/*
 * Builds match-state fingerprints and text dumps from one state walk. visit calls group() to
 * switch to the current group and then passes each named value in turn. GroupHasher feeds each
 * value into that group's FNV-1a hash, and checksumOf hashes the group results in order. Dumper
 * writes the same values as text lines.
 */
#include "match/match_checksum.h"

#include <sstream>

namespace match {
namespace {

// A Dir hashes and prints as its number.
template <typename T>
auto plain(T v) {
    if constexpr (std::is_enum_v<T>) return std::underlying_type_t<T>(v);
    else return v;
}

struct GroupHasher {
    std::array<Fnv1a, kChecksumGroups> groups;
    int current = 0;
    void group(int g) { current = g; }
    template <typename T>
    void operator()(const char*, const T& v) {
        groups[std::size_t(current)].add(plain(v));
    }
};

struct Dumper {
    std::ostringstream out;
    int current = 0;
    void group(int g) { current = g; }
    template <typename T>
    void operator()(const char* name, const T& v) {
        out << kStateGroupNames[std::size_t(current)] << '.' << name << '=';
        // Byte-sized values other than bool print as numbers, not as characters.
        if constexpr (std::is_same_v<T, Dir>) out << dirName(v);
        else if constexpr (sizeof(T) == 1 && !std::is_same_v<T, bool>) out << int(v);
        else out << v;
        out << '\n';
    }
};

}  // namespace

std::array<std::uint64_t, kChecksumGroups> checksumGroups(const MatchState& st) {
    GroupHasher h;
    visit(st, h);
    std::array<std::uint64_t, kChecksumGroups> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = h.groups[i].value();
    return out;
}

std::uint64_t checksumOf(const MatchState& st) {
    Fnv1a all;
    // Hashing the group values, not the raw state, means any mismatch in a group also changes the
    // total.
    for (std::uint64_t g : checksumGroups(st)) all.add(g);
    return all.value();
}

std::string dumpState(const MatchState& st) {
    Dumper d;
    // Nine significant digits are enough to print any float so that it reads back exactly.
    d.out.precision(9);
    visit(st, d);
    return d.out.str();
}

}  // namespace match
