// Feeds any bytes to the introduction server, as a hostile machine could send them: to
// the packet decoder, whose every packet must encode back to the same bytes, and to the
// server's rules, one server across all inputs (so rooms, relays and limits build up), from
// one of a few addresses picked by the first byte. It must never crash, never answer with
// more than two datagrams, never answer with more bytes than it was sent unless relaying,
// and never hold more rooms than its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/introduction_protocol.h"
#include "server/introduction_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    if (auto p = net::decodeIntroduction(bytes)) {
        const auto again = net::encodeIntroduction(*p);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    }
    static server::Limits limits = [] {
        server::Limits l;
        l.maxRooms = 64;
        l.maxAddresses = 8;
        return l;
    }();
    static server::IntroductionServer rules(limits);
    static std::uint32_t now = 0;
    if (size == 0) return 0;
    now += data[0] & 0x0f;
    const net::Endpoint from{0x0100007fu + (std::uint32_t(data[0] >> 4) << 24), std::uint16_t(1000 + (data[0] & 3))};
    std::vector<server::Datagram> out;
    rules.receive(from, bytes.subspan(1), now * 100, out);
    if (out.size() > 2 || rules.rooms() > limits.maxRooms) std::abort();
    for (const auto& d : out)
        if (d.bytes.size() > net::kRequestBytes && d.bytes.size() != size - 1) std::abort();
    if ((data[0] & 0x0f) == 0x0f) rules.expire(now * 100);
    return 0;
}
