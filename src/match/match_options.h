// What a match is set up with and keeps to its end: the mode, the guided shots, the
// clouds, the level's name and the time limit. Nothing changes them while it runs, so a
// replay of the same inputs plays the same match.
#pragma once
#include <cstdint>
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
    bool operator==(const MatchOptions&) const = default;
};

// The three modes as one value, numbered as the selection screen, game.ini and the network
// number them.
enum class Mode : std::uint8_t { Sniper = 1, Classic = 2, Ctf = 3 };

inline Mode modeOf(const MatchOptions& o) {
    return o.sniper ? Mode::Sniper : o.ctf ? Mode::Ctf : Mode::Classic;
}
inline void setMode(MatchOptions& o, Mode m) {
    o.sniper = m == Mode::Sniper;
    o.ctf = m == Mode::Ctf;
}

}  // namespace match
