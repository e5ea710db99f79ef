/*
 * Answers per-version checksum questions and hashes the files a match is described by. Version 1
 * uses firstFormatChecksum and its groups, any other version the match's own, so playback checks a
 * file by the scheme it was written with.
 */
#include "replay/replay.h"

#include <fstream>
#include <iterator>

#include "match/match_checksum.h"
#include "platform/file_names.h"
#include "replay/first_format_checksum.h"

namespace replay {

int groupCount(int version) { return version == 1 ? kFirstFormatGroups : match::kChecksumGroups; }

std::uint64_t checksumFor(int version, const match::Match& m) {
    return version == 1 ? firstFormatChecksum(m) : m.checksum();
}

std::array<std::uint16_t, kMostGroups> shortGroups(int version, const match::Match& m) {
    // Only the low 16 bits of each group are kept; slots past the version's group count stay 0.
    std::array<std::uint16_t, kMostGroups> out{};
    if (version == 1) {
        const auto groups = firstFormatGroups(m);
        for (std::size_t i = 0; i < groups.size(); ++i) out[i] = std::uint16_t(groups[i]);
    } else {
        const auto groups = match::checksumGroups(m.state());
        for (std::size_t i = 0; i < groups.size(); ++i) out[i] = std::uint16_t(groups[i]);
    }
    return out;
}

const char* groupName(int version, int group) {
    // A group out of range gets "?" instead of reading past the names.
    if (group < 0 || group >= groupCount(version)) return "?";
    return version == 1 ? kFirstFormatGroupNames[std::size_t(group)]
                        : match::kChecksumGroupNames[std::size_t(group)];
}

std::uint64_t hashBytes(std::string_view bytes) {
    match::Fnv1a h;
    h.addBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return h.value();
}

std::optional<std::uint64_t> hashFile(const std::string& path) {
    std::ifstream in(platform::pathFromUtf8(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read that fails midway gives nothing rather than a hash of the bytes read so far.
    if (in.bad()) return std::nullopt;
    return hashBytes(bytes);
}

match::MatchDescription describeMatch(const std::string& levelPath, const std::string& picturePath,
                                      const match::MatchOptions& options, std::uint64_t seed) {
    match::MatchDescription d;
    // Only the plain file names are kept; an unreadable file hashes as 0 through value_or.
    d.levelFile = platform::utf8FromPath(platform::pathFromUtf8(levelPath).filename());
    d.levelHash = hashFile(levelPath).value_or(0);
    d.pictureFile = platform::utf8FromPath(platform::pathFromUtf8(picturePath).filename());
    d.pictureHash = hashFile(picturePath).value_or(0);
    d.options = options;
    d.seed = seed;
    return d;
}

}  // namespace replay
