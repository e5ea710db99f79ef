#include "replay/replay_playback.h"

namespace replay {
namespace {

// Names the first group whose checksum differs, or says the groups agree and only the
// whole does not (which would point at the checksum itself).
std::string firstDifference(const match::Match& m, const Event& e) {
    const auto now = shortGroups(m.state());
    for (int i = 0; i < match::kChecksumGroups; ++i)
        if (now[i] != e.groups[i]) return match::kChecksumGroupNames[i];
    return "the checksum as a whole";
}

std::string checkSum(const match::Match& m, const Event& e) {
    if (m.checksum() == e.checksum) return {};
    return "frame " + std::to_string(e.frame) + ": the state differs (first: " +
           firstDifference(m, e) + ")";
}

}  // namespace

int framesBefore(const Event& e) {
    return e.phase == Phase::BeforeDraw ? e.frame - 1 : e.frame;
}

Applied applyEvent(match::Match& m, const Event& e) {
    Applied out;
    switch (e.kind) {
        case Event::Kind::Action: m.input(e.action); break;
        case Event::Kind::Tick:
            if (!m.tick(e.clock)) {
                out.ended = true;
                out.result = m.end();
            }
            break;
        case Event::Kind::Escape:
            out.ended = true;
            out.result = m.end();
            break;
        case Event::Kind::Sum: out.mismatch = checkSum(m, e); break;
        case Event::Kind::End:
            out.mismatch = checkSum(m, e);
            if (out.mismatch.empty() && !m.over())
                out.mismatch = "frame " + std::to_string(e.frame) + ": the match has not ended";
            break;
    }
    return out;
}

const Event* Playback::due(int frames, Phase phase) const {
    if (finished()) return nullptr;
    const Event& e = replay_->events[next_];
    return framesBefore(e) == frames && e.phase == phase ? &e : nullptr;
}

}  // namespace replay
