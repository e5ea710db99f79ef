// Watching a recording the way a video player shows one: paused, or at 1, 2 or 4 recorded
// frames to each frame of the game's own clock, and a jump back by some seconds. A match
// is one plain state, so the viewer keeps a snapshot of it every second of play; a jump
// back restores the last snapshot at or before the frame it goes to and plays the
// recording forward from there to that exact frame.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "match/match.h"
#include "replay/replay.h"
#include "replay/replay_playback.h"

namespace replay {

class Viewer {
public:
    static constexpr int kSnapshotEvery = 50;   // frames: one second of play
    static constexpr int kFramesPerSecond = 50;
    static constexpr int kSpeeds[] = {1, 2, 4};  // recorded frames to one frame of the clock

    // `m` must stand set up for the recording, before its first frame.
    Viewer(const Replay& r, const match::Match& m);

    // One frame of the game's clock: plays speed() recorded frames into `m` (none while
    // paused, none after the end), handing each to `each` straight after it was played,
    // while the match stands at that frame. Returns how many it played; it stops at the
    // first frame that ends the recording (time up, Escape, its end, or a disagreement).
    int tick(match::Match& m, const std::function<void(const PlayedFrame&)>& each);

    // Goes back `seconds` of play (not before the start): the match stands at that frame
    // afterwards, as playing the recording from its start would have left it. The frames
    // played on the way are nobody's business. Returns the frame it went to.
    int jumpBack(match::Match& m, int seconds);

    void togglePause() { paused_ = !paused_; }
    bool paused() const { return paused_; }
    void setSpeed(int speed);   // 1, 2 or 4; anything else is left alone
    void nextSpeed();           // 1, 2, 4, then 1 again
    int speed() const { return speed_; }
    bool ended() const { return ended_; }
    // What the recording comes to: its match played on from where `m` stands to the
    // recording's end, on copies (the showing stays where it is). A viewer stopped early
    // offers the real results of the match it holds.
    match::MatchResult resultAtEnd(const match::Match& m) const;
    // The snapshots kept so far (one each second of play reached).
    std::size_t snapshots() const { return snapshots_.size(); }

private:
    PlayedFrame playOne(match::Match& m);

    Playback playback_;
    std::vector<match::Snapshot> snapshots_;  // [i]: the match at frame i * kSnapshotEvery
    int speed_ = 1;
    bool paused_ = false;
    bool ended_ = false;
};

}  // namespace replay
