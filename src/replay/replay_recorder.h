// Records a match as it is played: the set-up, then each action and clock tick at the
// point of the frame where it took effect, a checksum after every second and at the end.
#pragma once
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

    void action(const match::Match& m, Phase p, const match::PlayerAction& a);
    void tick(const match::Match& m, Phase p, match::Clock c);
    void sum(const match::Match& m, Phase p);  // after each second's tick has been applied
    void escape(const match::Match& m, Phase p);
    void end(const match::Match& m, Phase p, const match::MatchResult& result);

    // The finished recording (valid after end()).
    const Replay& replay() const { return replay_; }

private:
    Event at(const match::Match& m, Phase p, Event::Kind k) const;
    void addSum(const match::Match& m, Phase p, Event::Kind k);

    Replay replay_;
    bool recording_ = false;
};

// The moment as a replay's header writes it: UTC, ISO 8601, to the second.
std::string utcTimestamp();

}  // namespace replay
