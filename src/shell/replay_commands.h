// The command-line ways into replays: `--verify-replay FILE...` checks recordings headless
// and `--replay FILE` shows one in the game window.
#pragma once
#include <string>
#include <vector>

#include "play/game_screen.h"

namespace shell {

struct ReplayRequest {
    std::vector<std::string> verify;  // --verify-replay FILE...
    std::string watch;                // --replay FILE
};

// What the command line asks of replays; `error` is set for a malformed request.
ReplayRequest parseReplayRequest(int argc, char** argv, std::string& error);

// Verifies each file against the levels under programFolder, one line each on stdout.
// Returns 0 when all agree, 1 when one differs, 2 when one cannot be used at all.
int verifyReplays(const std::vector<std::string>& files, const std::string& programFolder);

// Shows the replay in the game window, then its results, which offer to watch it again;
// leaving them ends the program.
// The platform must already be started. Returns the program's exit code.
int watchReplay(const std::string& file, const std::string& programFolder,
                const std::string& replaysFolder, const play::Pacing& pacing = {});

}  // namespace shell
