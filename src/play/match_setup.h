// What a match is set up with, as one value: the level, the options, the seed and who
// plays. The shell makes it (the selection screen, the direct start, the online screen)
// and hands it to the game screen, which reads nothing else of the shell's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ai/opponent.h"
#include "match/match_options.h"

namespace play {

struct MatchSetup {
    std::string levelPath;        // the level's file (…/data/<name>.kel)
    match::MatchOptions options;  // mode, guided shots, clouds, time limit; the level's
                                  // name is taken from levelPath
    std::optional<std::uint64_t> seed;  // the match's generator; none: a fresh one
    // The computer plays yellow at this level, its keys gathered into each frame as a
    // player's are (yellow's own keys are not heard then); none: two people play.
    std::optional<ai::Difficulty> computer;
    // The computer plays blue too (a developers' match of the computer against itself,
    // which the players watch); none: a person plays blue.
    std::optional<ai::Difficulty> computerBlue;
};

// The options of a mode chosen on the selection screen (1 sniper, 2 classic, 3 ctf).
match::MatchOptions optionsForMode(int mode, bool guided, bool clouds, int timeLimit);

// The computer's level from the selection screen's choices (1 easy, 2 medium, 3 hard);
// nothing when a person is the opponent.
std::optional<ai::Difficulty> computerLevel(bool computer, int level);

}  // namespace play
