// Finding hosts: asked directly on 127.0.0.1 here; asked by broadcast only inside the
// network namespace that discovery_netns.sh creates (a veth pair, no real interface).
#include <gtest/gtest.h>

#include <enet/enet.h>
#include <net/if.h>

#include <cstdlib>
#include <thread>

#include "loopback_match.h"
#include "net/lan_discovery.h"

namespace {

using nettest::nowMs;

// The answer every responder here gives; each check compares what the search lists with it whole,
// so the non-ASCII name must also survive the round trip.
const net::DiscoveryAnswer kAnswer{net::kProtocolVersion, 31000, "Pokoj u okna – Jiří",
                                   "oldfarm.kel", match::Mode::Ctf};

// Asks until the host is found, again every 100 ms, for at most 2 s.
bool findHost(net::DiscoverySearch& search, net::DiscoveryResponder& responder,
              std::uint16_t port, const std::string& to) {
    // asked starts at 0, but the first pass asks anyway because i is 0; after that a query goes
    // out once 100 ms have passed since the last one, so at most about twenty in 2 s.
    std::uint32_t start = nowMs(), asked = 0;
    for (int i = 0; i < 2000 && nowMs() - start < 2000; ++i) {
        if (i == 0 || nowMs() - asked >= 100) {
            asked = nowMs();
            // A failed send ends the search at once as not found; it is not retried.
            if (!search.ask(port, to)) return false;
        }
        responder.poll(nowMs());
        search.poll();
        if (!search.hosts().empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(LanDiscovery, AHostAnswersAQueryWithItsNameLevelAndMode) {
    // A port of its own, so that runs side by side do not meet.
    std::string error;
    std::unique_ptr<net::DiscoveryResponder> responder;
    std::uint16_t port = 0;
    // Probes from a start that varies with the clock, in steps of 7 below 42000; port is written
    // on every try, so when the loop ends with a responder it holds the port that opened.
    for (std::uint16_t p = 40000 + nowMs() % 1000; p < 42000 && !responder; p += 7) {
        responder = net::DiscoveryResponder::open(p, "127.0.0.1", kAnswer, error);
        port = p;
    }
    ASSERT_TRUE(responder) << error;
    auto search = net::DiscoverySearch::open(error);
    ASSERT_TRUE(search) << error;
    ASSERT_TRUE(findHost(*search, *responder, port, "127.0.0.1"));
    ASSERT_EQ(search->hosts().size(), 1u);
    EXPECT_EQ(search->hosts()[0].address, "127.0.0.1");
    EXPECT_EQ(search->hosts()[0].answer, kAnswer);
    // Asked again, still listed once.
    search->ask(port, "127.0.0.1");
    // Waits until the responder has counted its second answer, so the repeat has been sent before
    // the search drains it.
    for (int i = 0; i < 200 && responder->answered() < 2; ++i) {
        responder->poll(nowMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Fifty polls take in the repeated answer; the count must stay 1, so a second answer from the
    // same address must not add an entry.
    for (int i = 0; i < 50; ++i) search->poll();
    EXPECT_EQ(search->hosts().size(), 1u);
}

TEST(LanDiscovery, JunkIsDroppedAndAFloodOfQueriesIsAnsweredAtMostTwentyTimesASecond) {
    std::string error;
    std::unique_ptr<net::DiscoveryResponder> responder;
    std::uint16_t port = 0;
    for (std::uint16_t p = 42000 + nowMs() % 1000; p < 44000 && !responder; p += 7) {
        responder = net::DiscoveryResponder::open(p, "127.0.0.1", kAnswer, error);
        port = p;
    }
    ASSERT_TRUE(responder) << error;
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    auto query = *net::encode(net::DiscoveryQuery{});
    std::vector<std::uint8_t> shortQuery(query.begin(), query.begin() + 7);  // unpadded
    std::vector<std::uint8_t> big(1400, 9);  // more than any packet of ours
    for (int i = 0; i < 30; ++i) {
        for (auto* d : {&query, &shortQuery, &big}) {
            ENetBuffer b{d->data(), d->size()};
            enet_socket_send(s, &to, &b, 1);
        }
    }
    std::uint32_t start = nowMs();
    // Stops once 80 are counted; the expectations below make that 20 answers plus 60 refused (30
    // short and 30 oversized), so 10 of the 30 whole queries are neither answered nor counted as
    // bad.
    for (int i = 0; i < 500 && responder->badPackets() + responder->answered() < 80; ++i) {
        // Passing the same time on every poll keeps the whole flood inside one second of the
        // responder's clock, so its per-second limit alone decides how many get answers.
        responder->poll(start);  // all within one second
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(responder->answered(), 20);
    EXPECT_EQ(responder->badPackets(), 60);
    enet_socket_destroy(s);
}

// Only where discovery_netns.sh set it up: its own namespace with the veth pair kel0/kel1.
TEST(LanDiscovery, AHostIsFoundByBroadcastInsideATestNetwork) {
    const char* inside = std::getenv("KELOVE_NETNS_TEST");
    if (!inside || if_nametoindex("kel0") == 0)
        GTEST_SKIP() << "broadcasts only inside the namespace of tests/net/discovery_netns.sh";
    // A fresh responder and search for each destination; the previous responder is destroyed at
    // the end of its pass, so the next one can bind the same discovery port.
    for (const char* broadcast : {"255.255.255.255", "10.77.0.255"}) {
        std::string error;
        auto responder = net::DiscoveryResponder::open(net::discoveryPort(net::kDefaultPort), "",
                                                       kAnswer, error);
        ASSERT_TRUE(responder) << error;
        auto search = net::DiscoverySearch::open(error);
        ASSERT_TRUE(search) << error;
        ASSERT_TRUE(findHost(*search, *responder, net::discoveryPort(net::kDefaultPort), broadcast))
            << broadcast;
        EXPECT_EQ(search->hosts()[0].answer, kAnswer);
    }
}

}  // namespace
