/*
 * Names, saves and reads replay files. saveReplay creates the folder, takes replayFileName or,
 * when that is taken, a name with -2 up to -99, writes the text form atomically and then trims the
 * folder. readReplayFile reads a file whole only when it is a regular file within the size bound.
 */
#include "replay/replay_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_names.h"
#include "replay/replay_text.h"

namespace replay {
namespace {

namespace fs = std::filesystem;

// A full match at 50 frames a second with both players busy writes well under a megabyte.
constexpr std::uintmax_t kLargestReplay = 16u << 20;

// Keeps ASCII letters, digits and '-', turning every other byte into '-': "icy bridge!" becomes
// "icy-bridge-", and a multi-byte character becomes one '-' per byte. An empty result becomes "x",
// so no name part is empty.
std::string safePart(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-';
        out += plain ? c : '-';
    }
    return out.empty() ? "x" : out;
}

// Errors go to ec and are ignored, leaving the folder as it is. Example: with 53 replays, sorted
// entries 0, 1 and 2 are removed.
void keepNewest(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == kReplayExtension && entry.is_regular_file(ec))
            replays.push_back(entry.path());
    if (int(replays.size()) <= kReplaysKept) return;
    // The names start with the date, so their order is the order of recording.
    std::sort(replays.begin(), replays.end());
    for (std::size_t i = 0; i + kReplaysKept < replays.size(); ++i) fs::remove(replays[i], ec);
}

}  // namespace

std::string replayFileName(const Header& h) {
    std::string date = h.date.substr(0, 19);  // 2026-12-13T14:05:09, UTC
    std::replace(date.begin(), date.end(), 'T', '_');
    std::replace(date.begin(), date.end(), ':', '-');
    const std::string mode = h.setup.options.sniper ? "sniper" : h.setup.options.ctf ? "ctf" : "classic";
    // The size check keeps substr(11) from throwing on a date of fewer than 11 characters; sniper
    // wins over ctf when both are set.
    return safePart(date.substr(0, 10)) + "_" + safePart(date.size() > 11 ? date.substr(11) : "") +
           "_" + safePart(h.setup.options.level) + "_" + mode + kReplayExtension;
}

std::string saveReplay(const std::string& folder, const Replay& r, std::string& error) {
    std::error_code ec;
    const fs::path dir = platform::pathFromUtf8(folder);
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return {};
    }
    fs::path path = dir / platform::pathFromUtf8(replayFileName(r.header));
    // Two matches ended within one second: the second gets a suffix instead of replacing.
    for (int n = 2; fs::exists(path, ec) && n < 100; ++n)
        path = dir / (path.stem().string() + "-" + std::to_string(n) + kReplayExtension);
    const std::string written = platform::utf8FromPath(path);
    if (!platform::writeFileAtomically(written, toText(r), error)) return {};
    // Trimming happens only after a successful write, so a failed save never removes old replays.
    keepNewest(dir);
    return written;
}

bool readReplayFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    const fs::path file = platform::pathFromUtf8(path);
    if (!fs::is_regular_file(file, ec)) {
        error = fs::exists(file, ec) ? "not a file" : "no such file";
        return false;
    }
    if (fs::file_size(file, ec) > kLargestReplay) {
        error = "too large for a replay";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets failbit along with eofbit, so only a stop before the end counts as
    // an error.
    if (!in && !in.eof()) {
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace replay
