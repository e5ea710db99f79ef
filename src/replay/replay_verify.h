// Checks replays headless, as fast as the processor allows: the recorded match is played
// again from its set-up and inputs, and every recorded checksum must agree.
#pragma once
#include <string>

#include "match/match.h"
#include "replay/replay.h"
#include "replay/replay_setup.h"

namespace replay {

// Sets the match up as the replay's header says, from the level files under
// programFolder/data and programFolder/gfx, and plays it through.
Verdict verifyReplay(const Replay& r, const std::string& programFolder, match::Match& m);

// The same for a file: unreadable, truncated, another version or garbage is Unusable.
Verdict verifyReplayFile(const std::string& path, const std::string& programFolder,
                         match::Match& m);

// Plays the events into a match that is already set up (the tests' entry).
Verdict playThrough(const Replay& r, match::Match& m);


}  // namespace replay
