/*
 * Turns a replay into a verdict in stages that can each stop early: reading and parsing the file
 * (a fault there is Unusable), setting the match up from the header, then playing the recorded
 * events frame by frame through a Playback. A reported mismatch, an end before the recording's, or
 * no end at all gives Differs; Agrees comes only from an end reached while the playback is
 * finished, carrying the frame's result.
 */
#include "replay/replay_verify.h"

#include "replay/replay_files.h"
#include "replay/replay_playback.h"
#include "replay/replay_text.h"

namespace replay {
namespace {

// Each builds a Verdict of one kind with its reason and an empty last field.
Verdict unusable(std::string reason) { return {Verdict::Kind::Unusable, std::move(reason), {}}; }
Verdict differs(std::string reason) { return {Verdict::Kind::Differs, std::move(reason), {}}; }


}  // namespace

Verdict playThrough(const Replay& r, match::Match& m) {
    Playback playback(r);
    // A match cannot have more frames than its recording; this bounds a damaged one.
    for (std::size_t guard = 0; guard <= r.events.size() + 1; ++guard) {
        PlayedFrame f = playback.nextFrame(m);
        if (!f.mismatch.empty()) return differs(f.mismatch);
        if (f.ended) {
            // The match ended while the playback still holds events, so the recording went on past
            // this end.
            if (!playback.finished())
                return differs("frame " + std::to_string(m.frameNumber()) +
                               ": the match ended before the recording did");
            return {Verdict::Kind::Agrees, {}, f.result};
        }
    }
    // Reached when no frame within the guard reported an end.
    return differs("the match did not end where the recording did");
}

Verdict verifyReplay(const Replay& r, const std::string& programFolder, match::Match& m) {
    Verdict set = setUpFor(r.header.setup, programFolder, m);
    // Any set-up verdict other than Agrees is returned unchanged, so events are never played into
    // a match that was not set up.
    if (set.kind != Verdict::Kind::Agrees) return set;
    return playThrough(r, m);
}

Verdict verifyReplayFile(const std::string& path, const std::string& programFolder,
                         match::Match& m) {
    std::string text, error;
    if (!readReplayFile(path, text, error)) return unusable(error);
    ParseResult parsed = parseText(text);
    if (!parsed.ok) return unusable(parsed.error);
    return verifyReplay(parsed.replay, programFolder, m);
}

}  // namespace replay
