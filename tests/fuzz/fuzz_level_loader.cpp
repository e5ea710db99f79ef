// Feeds arbitrary level files to the level loader. Each input is written as data/x.kel
// in a scratch program folder whose gfx/ holds one tiny picture, bg.png.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "match/level_loader.h"
#include "platform/picture.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch;

void prepareFolder() {
    scratch = fs::temp_directory_path() / ("kelove-fuzz-level-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "data");
    fs::create_directories(scratch / "gfx");
    platform::savePng(platform::Surface(4, 3, platform::rgb(1, 2, 3)), (scratch / "gfx/bg.png").string());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepareFolder();
    std::atexit([] { std::error_code ec; fs::remove_all(scratch, ec); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = (scratch / "data/x.kel").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    static match::MatchState state;
    const match::LevelLoadResult r = match::nacti(state, path, scratch.string());
    // Whatever the file says, the table stays within its capacity and a loaded level
    // always has a background that covers the field.
    if (state.objectCount >= match::kObjectCapacity) std::abort();
    if (r.ok && (state.background.width() != match::kFieldW || state.background.height() != match::kFieldH))
        std::abort();
    if (!r.ok && r.message.empty()) std::abort();
    return 0;
}
