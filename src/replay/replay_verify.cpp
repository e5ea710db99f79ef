#include "replay/replay_verify.h"

#include "replay/replay_files.h"
#include "replay/replay_playback.h"
#include "replay/replay_text.h"

namespace replay {
namespace {

Verdict unusable(std::string reason) { return {Verdict::Kind::Unusable, std::move(reason), {}}; }
Verdict differs(std::string reason) { return {Verdict::Kind::Differs, std::move(reason), {}}; }

// A name from a file may only name a file directly inside its folder.
bool plainFileName(const std::string& s) {
    if (s.empty() || s == "." || s == ".." ) return false;
    for (char c : s)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) return false;
    return true;
}

}  // namespace

Verdict setUpFor(const Header& h, const std::string& programFolder, match::Match& m) {
    if (!plainFileName(h.levelFile)) return unusable("the level name is not a plain file name");
    const std::string levelPath = programFolder + "/data/" + h.levelFile;
    auto levelHash = hashFile(levelPath);
    if (!levelHash) return unusable("the level " + h.levelFile + " is missing");
    if (*levelHash != h.levelHash)
        return unusable("the level " + h.levelFile + " has changed since the recording");
    match::LevelLoadResult level = m.setUp(levelPath, programFolder, h.options, h.seed);
    if (!level.ok) return unusable("the level cannot be loaded: " + level.message);
    auto pictureHash = hashFile(level.picturePath);
    if (!pictureHash || *pictureHash != h.pictureHash)
        return unusable("the level picture " + h.pictureFile + " has changed since the recording");
    return {Verdict::Kind::Agrees, {}, {}};
}

Verdict playThrough(const Replay& r, match::Match& m) {
    Verdict v{Verdict::Kind::Agrees, {}, {}};
    for (const Event& e : r.events) {
        const int target = framesBefore(e);
        if (target < m.frameNumber()) return unusable("events out of order");
        while (m.frameNumber() < target) {
            if (m.over())
                return differs("frame " + std::to_string(m.frameNumber()) +
                               ": the match ended before the recording did");
            m.frame();
        }
        Applied a = applyEvent(m, e);
        if (!a.mismatch.empty()) return differs(a.mismatch);
        if (a.result) v.result = *a.result;
    }
    if (!m.over()) return differs("the match did not end where the recording did");
    return v;
}

Verdict verifyReplay(const Replay& r, const std::string& programFolder, match::Match& m) {
    Verdict set = setUpFor(r.header, programFolder, m);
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
