// Replay files on disk: the replays/ folder beside data/, named by date, level and mode,
// written atomically, the newest 50 kept.
#pragma once
#include <string>

#include "replay/replay.h"

namespace replay {

constexpr int kReplaysKept = 50;
constexpr const char* kReplayExtension = ".kelrep";

// "2026-12-13_14-05-09_icybridge_classic.kelrep" from the header's date, level and mode.
std::string replayFileName(const Header& h);

// Writes the replay into `folder` (created when missing), then removes the oldest replays
// beyond the newest kReplaysKept. Returns the file's path, or empty with `error` set.
std::string saveReplay(const std::string& folder, const Replay& r, std::string& error);

// Reads a whole replay file (refusing anything that is not a plain file or is too big to
// be one).
bool readReplayFile(const std::string& path, std::string& text, std::string& error);

}  // namespace replay
