#include "replay/replay_recorder.h"

#include <ctime>
#include <filesystem>

#include "version.h"

namespace replay {

void Recorder::start(const match::Match& m, const std::string& levelFile,
                     const std::string& picturePath, std::uint64_t seed, std::string date) {
    replay_ = {};
    Header& h = replay_.header;
    h.gameVersion = kelove::kVersion;
    h.levelFile = std::filesystem::path(levelFile).filename().string();
    h.levelHash = hashFile(levelFile).value_or(0);
    h.pictureFile = std::filesystem::path(picturePath).filename().string();
    h.pictureHash = hashFile(picturePath).value_or(0);
    h.options = m.state().options;
    h.seed = seed;
    h.date = std::move(date);
    recording_ = true;
}

Event Recorder::at(const match::Match& m, Phase p, Event::Kind k) const {
    Event e;
    e.frame = p == Phase::BeforeDraw ? m.frameNumber() + 1 : m.frameNumber();
    e.phase = p;
    e.kind = k;
    return e;
}

void Recorder::addSum(const match::Match& m, Phase p, Event::Kind k) {
    Event e = at(m, p, k);
    e.checksum = m.checksum();
    e.groups = shortGroups(m.state());
    replay_.events.push_back(e);
}

void Recorder::action(const match::Match& m, Phase p, const match::PlayerAction& a) {
    // Letting the fire key go does nothing in the match, so it is not worth a line.
    if (!recording_ || (a.action == match::Action::Fire && !a.pressed)) return;
    Event e = at(m, p, Event::Kind::Action);
    e.action = a;
    replay_.events.push_back(e);
}

void Recorder::tick(const match::Match& m, Phase p, match::Clock c) {
    if (!recording_) return;
    Event e = at(m, p, Event::Kind::Tick);
    e.clock = c;
    replay_.events.push_back(e);
}

void Recorder::sum(const match::Match& m, Phase p) {
    if (recording_) addSum(m, p, Event::Kind::Sum);
}

void Recorder::escape(const match::Match& m, Phase p) {
    if (recording_) replay_.events.push_back(at(m, p, Event::Kind::Escape));
}

void Recorder::end(const match::Match& m, Phase p, const match::MatchResult& result) {
    if (!recording_) return;
    addSum(m, p, Event::Kind::End);
    replay_.events.back().result = result;
    recording_ = false;
}

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

}  // namespace replay
