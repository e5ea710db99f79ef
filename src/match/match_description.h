// A match told in full to someone who has the same files: the level and its background
// picture by file name, each with the hash of its contents so that a copy that differs is
// caught before the first frame, the options and the seed of the match's generator. A
// replay's header keeps one, an online host offers one and the joiner plays the match it
// describes; the network only encodes and decodes it.
#pragma once
#include <cstdint>
#include <string>

#include "match/match_options.h"

namespace match {

struct MatchDescription {
    std::string levelFile;    // inside data/, e.g. "icybridge.kel"
    std::uint64_t levelHash = 0;
    std::string pictureFile;  // the level's background inside gfx/
    std::uint64_t pictureHash = 0;
    MatchOptions options;     // options.level is match::levelName(levelFile)
    std::uint64_t seed = 0;
    bool operator==(const MatchDescription&) const = default;
};

}  // namespace match
