// Plays a replay's events into a match at the points where they took effect, for the
// headless check (--verify-replay) and for watching a replay in the game window alike.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "match/match.h"
#include "replay/replay.h"

namespace replay {

// What one event did to the match.
struct Applied {
    bool ended = false;  // the match ended here (time up, or the question answered Yes)
    std::optional<match::MatchResult> result;  // set when it ended
    std::string mismatch;  // a Sum or End line that the match does not agree with: where
};

// Applies one event to a match standing at the event's point.
Applied applyEvent(match::Match& m, const Event& e);

// The frame count a match must have reached for the event to apply.
int framesBefore(const Event& e);

// The events in order, handed out as the match reaches their points.
class Playback {
public:
    explicit Playback(const Replay& r) : replay_(&r) {}
    // The next event, if the match (having drawn `frames` frames) stands at its point.
    const Event* due(int frames, Phase phase) const;
    void advance() { ++next_; }
    bool finished() const { return next_ >= replay_->events.size(); }

private:
    const Replay* replay_;
    std::size_t next_ = 0;
};

}  // namespace replay
