// Feeds arbitrary level files, held in memory, to the level loader; no input ever reaches
// the disk. Most inputs check the file alone; one in 32 also takes the background from
// a stand-in loader (a tiny picture, or none for some names), so the picture's way is
// fuzzed too without filling a field-sized background for every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "match/level_loader.h"
#include "match/match_state.h"

namespace {

std::optional<platform::Surface> tinyPicture(const std::string& path, std::string* error) {
    if (path.size() % 2) {
        if (error) *error = "no such picture";
        return std::nullopt;
    }
    return platform::Surface(4, 3, platform::rgb(1, 2, 3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool withPicture = size % 32 == 0;
    const match::LevelLoadResult r = match::nactiZTextu(text, "data/x.kel", "program",
                                                        withPicture ? tinyPicture : match::PictureLoader());
    // Whatever the file says, a loaded level stays within the table's capacity, and one
    // loaded with its picture always has a background that covers the field; a refused one
    // says why and gives no level.
    if (r.ok) {
        if (!r.level || r.level->objectCount >= match::kObjectCapacity) std::abort();
        if (withPicture && (!r.level->background || r.level->background->width() != match::kFieldW ||
                            r.level->background->height() != match::kFieldH))
            std::abort();
    } else if (r.message.empty() || r.level) {
        std::abort();
    }
    return 0;
}
