// Feeds any bytes to the replay reader. Whatever it accepts must write back to text that
// reads again to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "replay/replay_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    replay::ParseResult first = replay::parseText(text);
    if (!first.ok) return 0;
    const std::string written = replay::toText(first.replay);
    replay::ParseResult second = replay::parseText(written);
    if (!second.ok || replay::toText(second.replay) != written) std::abort();
    return 0;
}
