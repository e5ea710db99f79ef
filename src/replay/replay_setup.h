// Setting a match up as a recording's header describes it: the level and its picture from the
// program's folders, both checked against the hashes the recording keeps.
#pragma once
#include <string>

#include "match/match.h"
#include "match/match_description.h"
#include "replay/replay.h"

namespace replay {

struct Verdict {
    enum class Kind { Agrees, Differs, Unusable } kind = Kind::Unusable;
    std::string reason;  // Differs: the first frame and field; Unusable: why
    match::MatchResult result;
};

// Sets the match up as described, from programFolder/data and programFolder/gfx, checking
// the level's and picture's hashes. Agrees when it could.
Verdict setUpFor(const match::MatchDescription& d, const std::string& programFolder,
                 match::Match& m);

}  // namespace replay
