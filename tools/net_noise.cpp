// A hostile joiner for the end-to-end test of online play: it connects to a hosting game
// on 127.0.0.1, sends packets no honest joiner sends (random bytes, every packet type cut
// short or stretched, oversized ones), on both channels, then leaves. The host must drop
// them all, keep hosting and take the next (honest) joiner.
//   kelove_net_noise PORT [SEED]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/enet_link.h"
#include "net/protocol.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Random bytes, and every packet type byte (and a few beyond the last) with a random body
// of a length from none to past the largest packet allowed.
std::vector<Bytes> hostilePackets(std::mt19937& rng) {
    std::vector<Bytes> out;
    std::uniform_int_distribution<int> byte(0, 255);
    auto randomBody = [&](std::size_t n) {
        Bytes b(n);
        for (auto& x : b) x = std::uint8_t(byte(rng));
        return b;
    };
    out.push_back({});
    for (std::size_t n : {1u, 2u, 7u, 33u, 300u, 1023u, 1024u, 1025u, 4000u}) out.push_back(randomBody(n));
    for (int type = 0; type <= 12; ++type) {
        for (std::size_t n : {0u, 1u, 3u, 9u, 20u, 64u, 200u}) {
            Bytes b = randomBody(n + 1);
            b[0] = std::uint8_t(type);
            out.push_back(std::move(b));
        }
    }
    return out;
}

bool waitFor(net::EnetLink& link, bool connected, int maxMs) {
    for (int waited = 0; waited < maxMs; waited += 20) {
        link.service(20);
        if (link.connected() == connected) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelove_net_noise PORT [SEED]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "kelove_net_noise: bad port %s\n", argv[1]);
        return 2;
    }
    std::mt19937 rng(argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 1u);
    std::string error;
    auto link = net::EnetLink::connect("127.0.0.1", std::uint16_t(port), error);
    if (!link || !waitFor(*link, true, 10000)) {
        std::fprintf(stderr, "kelove_net_noise: could not connect: %s\n", error.c_str());
        return 1;
    }
    int sent = 0;
    for (int round = 0; round < 3; ++round) {
        for (const Bytes& p : hostilePackets(rng)) {
            const auto d = sent % 2 ? net::Delivery::Reliable : net::Delivery::Unreliable;
            link->send(p, d);
            ++sent;
            if (sent % 16 == 0) link->service(5);
        }
    }
    // Last, a well-formed Hello, which only a host sends: the host refuses it and lets us go.
    net::Hello hello;
    hello.program = "noise";
    hello.setup.levelFile = "noise.kel";
    hello.setup.pictureFile = "noise.png";
    hello.setup.options.timeLimit = 60;
    if (auto bytes = net::encode(hello)) link->send(*bytes, net::Delivery::Reliable), ++sent;
    // The host may drop us as soon as it has seen enough; either way we are done after
    // what was sent has had time to arrive.
    for (int i = 0; i < 50 && link->connected(); ++i) link->service(20);
    const bool droppedByHost = !link->connected();
    link->close(500);
    std::printf("sent %d hostile packets; %s\n", sent,
                droppedByHost ? "the host let us go" : "left on our own");
    return 0;
}
