#include "platform/atomic_file.h"

#include <cstdio>
#include <filesystem>
#include <random>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    std::random_device entropy;
    const fs::path target(path);
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(entropy() % 1000000007u);
    std::FILE* f = std::fopen(tmp.string().c_str(), "wbx");
    if (!f) {
        error = "cannot write " + tmp.string();
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
#ifdef _WIN32
    ok = ok && _commit(_fileno(f)) == 0;
#else
    ok = ok && ::fsync(fileno(f)) == 0;
#endif
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, target, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
