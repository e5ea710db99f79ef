#include "replay/replay_recorder.h"

#include <ctime>
#include <filesystem>

#include "version.h"

namespace replay {

void Recorder::start(const match::Match& m, const std::string& levelFile,
                     const std::string& picturePath, std::uint64_t seed, std::string date) {
    replay_ = {};
    replay_.version = kFormatVersion;
    Header& h = replay_.header;
    h.gameVersion = kelove::kVersion;
    h.levelFile = std::filesystem::path(levelFile).filename().string();
    h.levelHash = hashFile(levelFile).value_or(0);
    h.pictureFile = std::filesystem::path(picturePath).filename().string();
    h.pictureHash = hashFile(picturePath).value_or(0);
    h.options = m.options();
    h.seed = seed;
    h.date = std::move(date);
    recording_ = true;
}

void Recorder::frame(const match::Match& m, const match::FrameInput& in) {
    if (!recording_) return;
    Event e;
    e.kind = Event::Kind::Frame;
    e.frame = m.frameNumber();
    e.input = in;
    replay_.events.push_back(e);
}

void Recorder::addSum(const match::Match& m, Event::Kind k) {
    Event e;
    e.kind = k;
    e.frame = m.frameNumber();
    e.checksum = checksumFor(replay_.version, m);
    e.groups = shortGroups(replay_.version, m);
    e.result = m.result();
    replay_.events.push_back(e);
}

void Recorder::sum(const match::Match& m) {
    if (recording_) addSum(m, Event::Kind::Sum);
}

void Recorder::escape(const match::Match& m) {
    if (!recording_) return;
    Event e;
    e.kind = Event::Kind::Escape;
    e.frame = m.frameNumber();
    replay_.events.push_back(e);
}

void Recorder::end(const match::Match& m) {
    if (!recording_) return;
    addSum(m, Event::Kind::End);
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
