/*
 * Drives a Playback into a match for the viewer: pausing, speed, and jumps back that restore a
 * snapshot. All forward play goes through playOne, which keeps the snapshot list and the ended
 * flag in step with the match.
 */
#include "replay/replay_viewer.h"

#include <algorithm>

namespace replay {

Viewer::Viewer(const Replay& r, const match::Match& m) : playback_(r) {
    snapshots_.push_back(m.save());  // frame 0: the jump back's floor
}

PlayedFrame Viewer::playOne(match::Match& m) {
    PlayedFrame f = playback_.nextFrame(m);
    // Each second reached for the first time leaves its snapshot; seconds played again
    // after a jump back have theirs already.
    const int frame = m.frameNumber();
    // Example: at frame 100 with snapshots for frames 0 and 50 (size 2), 100/50 is 2, so a third
    // is added; replaying frame 50 after a jump back finds 1, not 3, and adds nothing.
    if (frame % kSnapshotEvery == 0 && std::size_t(frame / kSnapshotEvery) == snapshots_.size())
        snapshots_.push_back(m.save());
    if (f.ended) ended_ = true;
    return f;
}

int Viewer::tick(match::Match& m, const std::function<void(const PlayedFrame&)>& each) {
    if (paused_) return 0;
    int played = 0;
    while (played < speed_ && !ended_) {
        const PlayedFrame f = playOne(m);
        ++played;
        if (each) each(f);
    }
    return played;
}

match::MatchResult Viewer::resultAtEnd(const match::Match& m) const {
    // Copies of the match and the playback are played on, so the viewer stays where it is; a
    // viewer already ended plays nothing.
    match::Match rest = m;
    Playback playback = playback_;
    for (bool ended = ended_; !ended;) ended = playback.nextFrame(rest).ended;
    return rest.over() ? rest.result() : rest.end();
}

int Viewer::jumpBack(match::Match& m, int seconds) {
    // Example: at frame 430, going back 2 seconds gives target 330, snapshot 6 (frame 300), then
    // 30 frames are played forward; the index is capped at the last snapshot kept.
    const int target = std::max(0, m.frameNumber() - seconds * kFramesPerSecond);
    const std::size_t at =
        std::min(std::size_t(target / kSnapshotEvery), snapshots_.size() - 1);
    m.load(snapshots_[at]);
    // The playback is moved to the restored frame so its next events belong to the match's next
    // frame, and ended_ is cleared because the end may lie ahead again.
    playback_.seek(m.frameNumber());
    ended_ = false;
    while (m.frameNumber() < target && !ended_) playOne(m);
    return m.frameNumber();
}

void Viewer::setSpeed(int speed) {
    if (std::find(std::begin(kSpeeds), std::end(kSpeeds), speed) != std::end(kSpeeds)) speed_ = speed;
}

void Viewer::nextSpeed() {
    const int* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), speed_);
    speed_ = at + 1 < std::end(kSpeeds) ? *(at + 1) : kSpeeds[0];
}

}  // namespace replay
