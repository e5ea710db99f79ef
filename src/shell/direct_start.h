// A developer's way into a match without the menus: `kelove --match LEVEL MODE [SECONDS]`
// (MODE sniper, classic or ctf), with `--computer LEVEL` (easy, medium or hard) for a
// match against the computer, which plays yellow, and `--computer-vs-computer` for the
// computer on both sides (at that level, else medium), watched. The results screen's back
// button then ends the program.
#pragma once
#include <optional>
#include <string>

#include "play/game_screen.h"

namespace shell {

struct DirectStart {
    std::string level;       // a level name of the data folder, e.g. "icybridge"
    std::string mode;        // "sniper", "classic" or "ctf"
    std::string seconds = std::to_string(match::kDefaultTimeLimit);
    std::string computer;    // "easy", "medium" or "hard"; empty: two people play
    bool computerVsComputer = false;  // the computer plays blue too
};

// What --match asks for; nothing when it is not on the command line. A malformed request
// gives an error text instead (and no DirectStart).
std::optional<DirectStart> parseDirectStart(int argc, char** argv, std::string& error);

// The match --match asks for, with the level's file in programFolder's data/.
play::MatchSetup directSetup(const DirectStart& request, const std::string& programFolder);

// Runs the match and then the results screen until the player leaves it. The platform
// (window, sound) must already be started. Returns the program's exit code.
int runDirectStart(const DirectStart& request, const std::string& programFolder,
                   const std::string& replaysFolder, const play::Pacing& pacing = {});

}  // namespace shell
