#include "platform/atomic_file.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/file_names.h"

namespace platform {

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    std::random_device entropy;
    const fs::path target = pathFromUtf8(path);
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(entropy() % 1000000007u);
    std::FILE* f = createNewFile(tmp);
    if (!f) {
        error = "cannot write " + utf8FromPath(tmp);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ok && syncFile(f);
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !replaceFile(tmp, target)) {
        std::error_code ec;
        fs::remove(tmp, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform
