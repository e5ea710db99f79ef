// Plays a recording into a match frame by frame, for the headless check
// (--verify-replay) and for watching a replay in the game window alike.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "match/match.h"
#include "replay/replay.h"

namespace replay {

// What one recorded frame did.
struct PlayedFrame {
    bool ended = false;  // the match is over (time up, Escape, or the recording's end)
    match::MatchResult result;   // when it ended
    std::string mismatch;        // a Sum or End line the match does not agree with: where
    match::Events events;        // what happened, for the sounds
};

class Playback {
public:
    explicit Playback(const Replay& r) : replay_(&r) {}

    // Plays the next frame into `m`, which stands where the recording's last frame left
    // it: version 2 advances it by the frame's input, version 1 applies the events
    // recorded before the frame's step, the step, and those after it; then the checks
    // recorded after the frame.
    PlayedFrame nextFrame(match::Match& m);
    bool finished() const { return next_ >= replay_->events.size(); }
    const Replay& recording() const { return *replay_; }
    // Goes back to where a match set up afresh stands.
    void rewind() { next_ = 0; }
    // Goes to the recording's position for a match restored at frame `frame` (a jump
    // back while watching): the next frame played is frame + 1.
    void seek(int frame);

private:
    void applyAfterFrame(match::Match& m, PlayedFrame& out);
    void applyFirstFormat(match::Match& m, const Event& e, PlayedFrame& out);
    void check(const match::Match& m, const Event& e, PlayedFrame& out) const;

    const Replay* replay_;
    std::size_t next_ = 0;
};

}  // namespace replay
