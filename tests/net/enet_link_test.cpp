// ENet on 127.0.0.1 only: a whole toy match between two links in one process, and the
// same match while hostile packets arrive, from the peer and from strangers.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <cstdio>
#include <random>

#include "loopback_match.h"

namespace {

using nettest::playOnLoopback;

TEST(EnetLink, ParsesDottedIPv4AddressesAndNothingElse) {
    std::uint32_t host = 0;
    ASSERT_TRUE(net::parseIPv4("127.0.0.1", host));
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    EXPECT_EQ(host, a.host);
    EXPECT_TRUE(net::parseIPv4("255.255.255.255", host));
    EXPECT_EQ(host, 0xffffffffu);
    for (const char* bad : {"", "1.2.3", "1.2.3.4.", "1.2.3.256", "a.b.c.d", "1..2.3", " 1.2.3.4",
                            "1.2.3.4 ", "1.2.3.0004", "localhost"})
        EXPECT_FALSE(net::parseIPv4(bad, host)) << bad;
}

TEST(EnetLoopback, AMatchOverEnetEndsTheSameOnBothSides) {
    auto r = playOnLoopback(4);
    ASSERT_TRUE(r.agreed);
    ASSERT_EQ(r.state[0], net::SessionState::Finished);
    ASSERT_EQ(r.state[1], net::SessionState::Finished);
    EXPECT_EQ(r.sums[0], r.sums[1]);
    EXPECT_EQ(r.result[0], r.result[1]);
    EXPECT_GE(r.sums[0].size(), 4u * 50);
    // What ENet sent, its own headers and acknowledgements included, per second of a
    // match at 50 fps (the loop ran at 200 fps, so per frame is what counts).
    for (int s = 0; s < 2; ++s) {
        double perSecond = double(r.traffic[s].bytesSent) / r.frames * 50;
        double datagrams = double(r.traffic[s].packetsSent) / r.frames * 50;
        std::printf("side %d: %.0f B/s by ENet's count, %.0f datagrams/s, +%.0f B/s of UDP/IPv4 "
                    "headers\n", s, perSecond, datagrams, datagrams * 28);
        EXPECT_LT(perSecond + datagrams * 28, 4000);
    }
}

// The peer's link with hostile packets mixed into what it sends: random bytes, and
// packets that decode but lie (inputs of frames far ahead, acks of frames never sent,
// checksums of frames not yet played), and a packet too big to be ours.
class Hostile : public net::Transport {
public:
    explicit Hostile(net::Transport& real) : real_(real) {}
    void send(std::span<const std::uint8_t> bytes, net::Delivery d) override {
        real_.send(bytes, d);
        if (++count_ % 3) return;
        std::uniform_int_distribution<int> len(0, 200), byte(0, 255), kind(0, 4);
        std::vector<std::uint8_t> junk;
        switch (kind(rng_)) {
            case 0:
                junk.resize(std::size_t(len(rng_)));
                for (auto& b : junk) b = std::uint8_t(byte(rng_));
                break;
            case 1: {
                net::Inputs lie;
                lie.first = 1000000;
                lie.inputs.resize(3);
                junk = *net::encode(lie);
                break;
            }
            case 2: {
                net::Inputs lie;
                lie.ack = 900000;
                junk = *net::encode(lie);
                break;
            }
            case 3: junk = *net::encode(net::Checksum{999999, 1}); break;
            case 4:
                junk.assign(net::kMaxPacketBytes + 100, 4);
                ++oversize_;
                break;
        }
        real_.send(junk, d);
    }
    bool receive(std::vector<std::uint8_t>& bytes) override { return real_.receive(bytes); }
    bool connected() const override { return real_.connected(); }
    int oversize() const { return oversize_; }

private:
    net::Transport& real_;
    int oversize_ = 0;
    std::mt19937 rng_{17};
    long count_ = 0;
};

// Datagrams from a stranger's socket to the host's port: random bytes, and ENet headers
// with nonsense in them (unknown peers, huge fragment counts, bad commands).
class Stranger {
public:
    Stranger() {
        socket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress any{};
        enet_address_set_host_ip(&any, "127.0.0.1");
        any.port = 0;
        enet_socket_bind(socket_, &any);
    }
    ~Stranger() { enet_socket_destroy(socket_); }
    void sendTo(std::uint16_t port) {
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = port;
        std::uniform_int_distribution<int> len(0, 1400), byte(0, 255);
        std::vector<std::uint8_t> d(std::size_t(len(rng_)));
        for (auto& b : d) b = std::uint8_t(byte(rng_));
        if (d.size() >= 12 && ++sent_ % 2) {
            // An ENet header for peer 0 or for no peer, then a command byte from ENet's
            // own list with random fields after it.
            d[0] = sent_ % 4 == 1 ? 0x00 : 0x0f;
            d[1] = 0xff;
            d[4] = std::uint8_t(0x80 | (1 + sent_ % 12));
        }
        ENetBuffer b{d.data(), d.size()};
        enet_socket_send(socket_, &to, &b, 1);
        ++total_;
    }
    long total() const { return total_; }

private:
    ENetSocket socket_;
    std::mt19937 rng_{23};
    long sent_ = 0, total_ = 0;
};

TEST(EnetLoopback, HostilePacketsNeitherCrashNorChangeTheMatch) {
    ASSERT_TRUE(net::enetReady());
    Stranger stranger;
    std::unique_ptr<Hostile> hostile;
    auto r = playOnLoopback(
        10,
        [&hostile](int side, net::Transport& link) -> net::Transport& {
            if (side == 0) return link;
            hostile = std::make_unique<Hostile>(link);
            return *hostile;
        },
        [&stranger](std::uint16_t port) {
            for (int i = 0; i < 3; ++i) stranger.sendTo(port);
        });
    ASSERT_TRUE(r.agreed);
    ASSERT_EQ(r.state[0], net::SessionState::Finished);
    ASSERT_EQ(r.state[1], net::SessionState::Finished);
    EXPECT_EQ(r.sums[0], r.sums[1]);
    EXPECT_EQ(r.result[0], r.result[1]);
    EXPECT_GT(r.stats[0].badPackets, 100) << "the host counted what it dropped";
    EXPECT_GT(r.dropped[0], 0) << "too big for a packet of ours";
    EXPECT_LE(r.dropped[0], hostile->oversize());
    EXPECT_GT(stranger.total(), 1000);
    // The stranger's datagrams that came while the joiner was connected were counted
    // before ENet could drop them unseen (some came before, while the host was alone).
    EXPECT_GT(r.strangers[0], stranger.total() / 2);
    EXPECT_LE(r.strangers[0], stranger.total());
    EXPECT_EQ(r.strangers[1], 0);
}

// Heavy loss each way, made by a relay on 127.0.0.1, at the real frame rate: the match
// plays to its end. ENet's resends back off to gaps of seconds at such loss; the link
// must not be declared gone while datagrams still flow.
TEST(EnetLoopback, MatchesAtTwentyAndThirtyPercentLossPlayToTheirEnd) {
    struct Case { double loss; int seconds; };
    for (const Case c : {Case{0.20, 30}, Case{0.30, 60}}) {
        nettest::LoopbackOptions o;
        o.loss = c.loss;
        o.frameMs = 20;
        o.limitMs = std::uint32_t(c.seconds) * 1000 * 2 + 20000;
        auto r = playOnLoopback(c.seconds, {}, {}, o);
        const std::string what = std::to_string(int(c.loss * 100)) + " % loss";
        ASSERT_TRUE(r.agreed) << what;
        EXPECT_EQ(r.state[0], net::SessionState::Finished) << what;
        EXPECT_EQ(r.state[1], net::SessionState::Finished) << what;
        EXPECT_EQ(r.sums[0], r.sums[1]) << what;
        EXPECT_EQ(r.result[0], r.result[1]) << what;
        // Every frame confirmed, and many of them (the toy match may end before its time).
        EXPECT_EQ(r.sums[0].size(), std::size_t(r.frames)) << what;
        EXPECT_GE(r.frames, 20 * 50) << what;
        std::printf("%s: %.1f s of match, %ld datagrams relayed, %ld lost (%.1f %%); "
                    "stalls %d/%d, rollbacks %d/%d; %d frames, states %d/%d\n",
                    what.c_str(), r.seconds, r.relayed, r.relayLost,
                    100.0 * double(r.relayLost) / double(r.relayed + r.relayLost),
                    r.stats[0].stalls, r.stats[1].stalls, r.stats[0].rollbacks,
                    r.stats[1].rollbacks, r.frames, int(r.state[0]), int(r.state[1]));
    }
}

}  // namespace
