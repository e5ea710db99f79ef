// Records a match as it is played: the set-up, then each frame's input as the match took
// it, a checksum after every second and at the end.
#pragma once
#include <cstddef>
#include <string>

#include "match/match.h"
#include "replay/replay.h"

namespace replay {

class Recorder {
public:
    // Starts a new recording for a match that has just been set up from these files.
    void start(const match::Match& m, const std::string& levelFile,
               const std::string& picturePath, std::uint64_t seed, std::string date);
    bool recording() const { return recording_; }

    void frame(const match::Match& m, const match::FrameInput& in);  // just advanced by `in`
    void sum(const match::Match& m);  // after a frame with the one-second tick
    void escape(const match::Match& m);  // the match is to end by Escape's question
    void end(const match::Match& m);  // the match has ended

    // The lines recorded so far, and taking back those after the first `count` (a match
    // cut off online may end a little before where this side had recorded).
    std::size_t size() const { return replay_.events.size(); }
    void takeBack(std::size_t count);

    // The finished recording (valid after end()).
    const Replay& replay() const { return replay_; }

private:
    void addSum(const match::Match& m, Event::Kind k);
    Replay replay_;
    bool recording_ = false;
};

// The moment as a replay's header writes it: UTC, ISO 8601, to the second. Replay file
// names start with it, so they sort in the order the matches were played wherever and
// whenever (summer time included) they were.
std::string utcTimestamp();
// Such a date as a Czech reader writes it in this machine's time zone, "13. 12. 2026
// 15:05"; the text as it stands when it is no such date (a file edited by hand).
std::string localDateText(const std::string& utcDate);

}  // namespace replay
