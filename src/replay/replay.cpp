#include "replay/replay.h"

#include <fstream>
#include <iterator>

namespace replay {

std::array<std::uint16_t, match::kChecksumGroups> shortGroups(const match::MatchState& state) {
    std::array<std::uint16_t, match::kChecksumGroups> out{};
    const auto groups = match::checksumGroups(state);
    for (std::size_t i = 0; i < groups.size(); ++i) out[i] = std::uint16_t(groups[i]);
    return out;
}

std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

std::optional<std::uint64_t> hashFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return hashBytes(bytes);
}

}  // namespace replay
