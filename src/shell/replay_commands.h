// The command-line ways into replays: `--verify-replay FILE...` checks recordings headless
// and `--replay FILE` shows one in the game window (read here, shown by Shell::startReplay).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "replay/replay.h"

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

// The recording --replay asks to watch; nothing (and why on stderr) when it cannot be read.
std::optional<replay::Replay> readReplayToWatch(const std::string& file);

}  // namespace shell
