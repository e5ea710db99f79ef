// Feeds any bytes to the profile-file reader and writer as the contents of a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile_file.h"

namespace {

const std::filesystem::path& workFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("kelove-fuzz-profile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::string path = (workFolder() / "game.ini").string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // The names the game asks for, plus ones the input may hold in odd spellings.
    const char* sections[] = {"nastav", "0", "", " A "};
    const char* keys[] = {"zvuk", "soubor", "", ";x"};
    for (const char* s : sections) {
        for (const char* k : keys) {
            (void)getPrivateProfileInt(s, k, 7, path);
            for (int bufferSize : {0, 2, 500})
                (void)getPrivateProfileString(s, k, "def ", bufferSize, path);
        }
    }
    const std::string value(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    writePrivateProfileSection(value, {"k=v"}, path);
    writePrivateProfileSection("nastav", {"zvuk=1", "soubor=" + value, ""}, path);
    // What was written must read back as written for the key the writer owns.
    if (getPrivateProfileInt("nastav", "zvuk", 0, path) != 1) __builtin_trap();
    return 0;
}
