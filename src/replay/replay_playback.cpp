/*
 * Feeds a recorded replay into a Match one frame at a time, collecting the events the match
 * raises. Version 1 applies recorded actions, ticks and escapes around the match's own step;
 * version 2 gives each Frame event's input to advance. Sum and End lines check the checksum, and
 * the first mismatch ends playback. seek only moves next_; the match is left to the caller.
 */
#include "replay/replay_playback.h"

namespace replay {
namespace {

void collect(const match::Match& m, PlayedFrame& out) {
    out.events.insert(out.events.end(), m.events().begin(), m.events().end());
}

// Names the first group whose checksum differs, or says the groups agree and only the
// whole does not (which would point at the checksum itself).
std::string firstDifference(int version, const match::Match& m, const Event& e) {
    const auto now = shortGroups(version, m);
    // Compares only the low 16 bits a replay keeps, within the version's group count.
    for (int i = 0; i < groupCount(version); ++i)
        if (now[std::size_t(i)] != e.groups[std::size_t(i)]) return groupName(version, i);
    return "the checksum as a whole";
}

bool isCheck(const Event& e) {
    return e.kind == Event::Kind::Sum || e.kind == Event::Kind::End || e.kind == Event::Kind::Escape;
}

}  // namespace

void Playback::check(const match::Match& m, const Event& e, PlayedFrame& out) const {
    // Only the first mismatch is kept.
    if (!out.mismatch.empty()) return;
    const int version = replay_->version;
    // Even with a matching checksum, an End line fails when the match has not ended there.
    if (checksumFor(version, m) != e.checksum)
        out.mismatch = "frame " + std::to_string(e.frame) + ": the state differs (first: " +
                       firstDifference(version, m, e) + ")";
    else if (e.kind == Event::Kind::End && !m.over())
        out.mismatch = "frame " + std::to_string(e.frame) + ": the match has not ended";
}

void Playback::applyFirstFormat(match::Match& m, const Event& e, PlayedFrame& out) {
    switch (e.kind) {
        case Event::Kind::Action: m.input(e.action); break;
        case Event::Kind::Tick: m.tick(e.clock); break;
        case Event::Kind::Escape: m.end(); break;
        case Event::Kind::Sum:
        case Event::Kind::End: check(m, e, out); break;
        case Event::Kind::Frame: break;  // not in this format
    }
    collect(m, out);
}

void Playback::applyAfterFrame(match::Match& m, PlayedFrame& out) {
    // Consumes each Sum, End or Escape recorded for the frame just advanced, stopping at any other
    // kind or frame.
    while (!finished() && isCheck(replay_->events[next_]) &&
           replay_->events[next_].frame == m.frameNumber()) {
        const Event& e = replay_->events[next_++];
        if (e.kind == Event::Kind::Escape) m.end();
        else check(m, e, out);
    }
}

PlayedFrame Playback::nextFrame(match::Match& m) {
    PlayedFrame out;
    if (replay_->version == 1) {
        // Version-1 events carry the frame about to be drawn, one past the last one advanced.
        const int frame = m.frameNumber() + 1;
        auto dueAt = [&](Phase p) {
            return !finished() && replay_->events[next_].frame == frame &&
                   replay_->events[next_].phase == p;
        };
        while (dueAt(Phase::BeforeDraw)) applyFirstFormat(m, replay_->events[next_++], out);
        // A version-1 frame may lie before the first event: nothing then is due.
        while (!finished() && replay_->events[next_].frame < frame) ++next_;
        if (!m.over()) {
            m.step();
            collect(m, out);
        }
        while (dueAt(Phase::AfterUpdate)) applyFirstFormat(m, replay_->events[next_++], out);
    } else {
        // Checks recorded before the first frame (a match ended at once) come first.
        applyAfterFrame(m, out);
        if (!finished() && !m.over()) {
            const Event& e = replay_->events[next_];
            // After the leading checks, the next event must be the Frame for the next frame
            // number; otherwise the mismatch ends playback without advancing.
            if (e.kind != Event::Kind::Frame || e.frame != m.frameNumber() + 1) {
                out.mismatch = "frame " + std::to_string(m.frameNumber() + 1) +
                               ": the recording skips frames";
            } else {
                ++next_;
                m.advance(e.input);
                collect(m, out);
                applyAfterFrame(m, out);
            }
        }
    }
    // Running out of events before the match ends is a mismatch, unless one was already found.
    if (finished() && !m.over() && out.mismatch.empty())
        out.mismatch = "the match did not end where the recording did";
    out.ended = m.over() || !out.mismatch.empty() || finished();
    out.result = m.result();
    return out;
}

// Version 1 skips every event up to and including `frame`; version 2 stops at the first Frame
// event after it, so the checks of that frame are skipped too. Example: seek(5) stops at the Frame
// event for frame 6.
void Playback::seek(int frame) {
    next_ = 0;
    const auto& ev = replay_->events;
    if (replay_->version == 1) {
        while (next_ < ev.size() && ev[next_].frame <= frame) ++next_;
        return;
    }
    while (next_ < ev.size() && !(ev[next_].kind == Event::Kind::Frame && ev[next_].frame > frame))
        ++next_;
}

}  // namespace replay
