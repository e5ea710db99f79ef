// Setting a match up as a recording's header says: the level and its picture from the
// program's folders, both checked against the hashes the recording keeps.
#pragma once
#include <string>

#include "match/match.h"
#include "replay/replay.h"

namespace replay {

struct Verdict {
    enum class Kind { Agrees, Differs, Unusable } kind = Kind::Unusable;
    std::string reason;  // Differs: the first frame and field; Unusable: why
    match::MatchResult result;
};

// Sets the match up as the header says, from programFolder/data and programFolder/gfx,
// checking the level's and picture's hashes. Agrees when it could.
Verdict setUpFor(const Header& h, const std::string& programFolder, match::Match& m);

}  // namespace replay
