// Feeds any bytes to the network packet decoder, as a hostile machine could send them.
// Whatever decodes must encode back to exactly the same bytes: one packet, one encoding,
// so nothing a check passed can mean two things.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto packet = net::decode(std::span(data, size));
    if (!packet) return 0;
    auto again = net::encode(*packet);
    if (!again || again->size() != size || !std::equal(again->begin(), again->end(), data))
        std::abort();
    return 0;
}
