#include "platform/atomic_file.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/file_names.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A new file beside `target` that nothing else holds, or null. Two writers at once (or a
// temporary file left by a crash) get different names: the "x" of createNewFile refuses a
// name that is taken, and the next one is tried.
std::FILE* createTemporary(const fs::path& target, fs::path& tmpPath) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmpPath = target;
        tmpPath += ".tmp" + std::to_string(std::uint64_t(stamp) % 1000000007u) + "-" +
                   std::to_string(counter++);
        if (std::FILE* f = createNewFile(tmpPath)) return f;
    }
    return nullptr;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string& error) {
    std::error_code ec;
    const fs::path target = pathFromUtf8(path);
    const fs::file_status was = fs::status(target, ec);
    const bool existed = fs::exists(was);
    fs::path tmpPath;
    std::FILE* f = createTemporary(target, tmpPath);
    if (!f) {
        error = "cannot create a file beside " + path;
        return false;
    }
    bool ok = write(f);
    ok = std::fflush(f) == 0 && ok;
    ok = ok && syncFile(f) && !std::ferror(f);
    ok = std::fclose(f) == 0 && ok;
    // The new file keeps the permissions the player gave the old one.
    if (ok && existed) fs::permissions(tmpPath, was.permissions(), ec);
    // The file is at every moment either the old one or the new one, never half written.
    if (!ok || !replaceFile(tmpPath, target)) {
        fs::remove(tmpPath, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return writeFileAtomically(
        path,
        [&](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); },
        error);
}

}  // namespace platform
