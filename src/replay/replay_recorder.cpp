/*
 * Builds a Replay in memory while a match is played. start clears any earlier recording and fills
 * the header from the match's options. frame and escape append events stamped with the match's
 * current frame number, but only while recording is on. sum and end append checksum lines through
 * addSum, and end then switches recording off, so later calls add nothing. The two free functions
 * make and display the header's date.
 */
#include "replay/replay_recorder.h"

#include <cstdio>
#include <ctime>

#include "version.h"

namespace replay {

void Recorder::start(const match::Match& m, const std::string& levelFile,
                     const std::string& picturePath, std::uint64_t seed, std::string date) {
    // Resetting the whole Replay drops the events of any earlier recording, so a second start does
    // not append to the first.
    replay_ = {};
    replay_.version = kFormatVersion;
    Header& h = replay_.header;
    h.gameVersion = kelove::kVersion;
    h.setup = describeMatch(levelFile, picturePath, m.options(), seed);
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
    // The checksum and groups follow replay_.version, which start set to kFormatVersion, so they
    // match the format toText will write.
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

void Recorder::takeBack(std::size_t count) {
    // This only ever shrinks the events; a count at or beyond the current size leaves them as they
    // are, and it works whether or not recording is on.
    if (count < replay_.events.size()) replay_.events.resize(count);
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
    // Both are the re-entrant forms of gmtime, with their arguments in opposite orders.
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char buf[32];
    // This gives 20 characters, e.g. "2026-12-13T14:05:09Z", well within the buffer.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

std::string localDateText(const std::string& utcDate) {
    std::tm t{};
    char z = 0;
    if (std::sscanf(utcDate.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday,
                    &t.tm_hour, &t.tm_min, &t.tm_sec, &z) != 7 || z != 'Z')
        return utcDate;
    // struct tm counts years from 1900 and months from 0, while the text has the calendar year and
    // month.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
#ifdef _WIN32
    // The time is read as UTC rather than local time, and -1 means it could not be converted.
    const std::time_t at = _mkgmtime(&t);
    std::tm local{};
    const bool ok = at != -1 && localtime_s(&local, &at) == 0;
#else
    const std::time_t at = timegm(&t);
    std::tm local{};
    const bool ok = at != -1 && localtime_r(&at, &local) != nullptr;
#endif
    if (!ok) return utcDate;
    char buf[40];
    // A stored "2026-12-13T14:05:09Z" read on a machine at UTC+1 gives local 15:05 and prints as
    // shown in the header.
    std::snprintf(buf, sizeof buf, "%d. %d. %d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return buf;
}

}  // namespace replay
