// What a match is set up with and keeps to its end: the mode, the guided shots, the
// clouds, the level's name and the time limit. Nothing changes them while it runs, so a
// replay of the same inputs plays the same match.
#pragma once
#include <string>

namespace match {

constexpr int kDefaultTimeLimit = 160;  // seconds, when nothing else is chosen
constexpr int kMaxTimeLimit = 999;

struct MatchOptions {
    bool sniper = false;  // sniper mode: the result is hits per shot in %
    bool ctf = false;     // capture the flag; neither: classic mode
    bool guided = true;   // the guided-shot pickup comes every 20 seconds
    bool clouds = true;
    std::string level = "icybridge";  // the farm's roof overlay is drawn on "oldfarm"
    int timeLimit = kDefaultTimeLimit;  // seconds, 1..kMaxTimeLimit
};

}  // namespace match
