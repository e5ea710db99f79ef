// Room codes, the packets of the introduction, the server's rules (without a socket) and
// a host and a joiner introduced by a server on 127.0.0.1, directly and through the relay.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <map>
#include <random>

#include "net/enet_link.h"
#include "net/introduction_client.h"
#include "net/introduction_protocol.h"
#include "net/room_code.h"
#include "server/introduction_server.h"

namespace {

using namespace net;
using Bytes = std::vector<std::uint8_t>;

TEST(RoomCode, ReadsWhatItWritesAndWhatPlayersType) {
    EXPECT_EQ(roomCodeText(0), "AAA-AAA");
    EXPECT_EQ(roomCodeText(kRoomCodeCount - 1), "999-999");
    for (std::uint32_t c : {0u, 1u, 12345u, 99999999u, kRoomCodeCount - 1})
        EXPECT_EQ(parseRoomCode(roomCodeText(c)), c) << c;
    const std::uint32_t k7p = *parseRoomCode("K7P-2MX");
    for (const char* typed : {"k7p2mx", "K7P 2MX", " k7p-2mx ", "K7P2MX"})
        EXPECT_EQ(parseRoomCode(typed), k7p) << typed;
    // Too short, too long, look-alikes outside the alphabet, other characters.
    for (const char* bad : {"", "K7P-2M", "K7P-2MXA", "O7P-2MX", "K1P-2MX", "K7P-5MX",
                            "K7P-BMX", "K7P_2MX", "K7P-2M\xc3\xa1"})
        EXPECT_FALSE(parseRoomCode(bad)) << bad;
}

TEST(IntroductionPacket, EachPacketDecodesToItselfAndNothingElseDoes) {
    const IntroPacket all[] = {OpenRoom{}, KeepRoom{5, 77}, CloseRoom{6, 78}, JoinRoom{1, 9},
                               AskRelay{10, 11}, RoomOpened{12, 13},
                               PeerFound{14, {0x0100007f, 4000}, 15}, RelayReady{16},
                               IntroRefused{17, IntroRefusal::RoomTaken}, Punch{18}};
    std::size_t longestAnswer = 0;
    for (const IntroPacket& p : all) {
        const Bytes b = encodeIntroduction(p);
        ASSERT_TRUE(decodeIntroduction(b)) << p.index();
        EXPECT_EQ(encodeIntroduction(*decodeIntroduction(b)), b);
        // The mark sets the bit ENet's header never has on our links: never taken for ENet's.
        EXPECT_NE(b[0] & 0x40, 0);
        if (isRequest(p)) EXPECT_EQ(b.size(), kRequestBytes);
        else longestAnswer = std::max(longestAnswer, b.size());
        for (std::size_t cut = 0; cut < b.size(); ++cut)
            EXPECT_FALSE(decodeIntroduction(std::span(b).first(cut))) << p.index() << " cut " << cut;
        Bytes longer = b;
        longer.push_back(0);
        EXPECT_FALSE(decodeIntroduction(longer)) << p.index();
        if (isRequest(p)) {
            Bytes padded = b;
            padded.back() = 1;  // the padding is zeros, one encoding a packet
            EXPECT_FALSE(decodeIntroduction(padded)) << p.index();
        }
    }
    EXPECT_LE(longestAnswer, kRequestBytes);  // never more bytes back than were sent
    EXPECT_FALSE(decodeIntroduction(encodeIntroduction(JoinRoom{1, kRoomCodeCount})));
    EXPECT_FALSE(decodeIntroduction(encodeIntroduction(PeerFound{1, {0, 4000}, 1})));
}

// ---- the server's rules -----------------------------------------------------------------

struct Rules {
    server::IntroductionServer s;
    std::uint32_t now = 1000;
    explicit Rules(server::Limits l = {}) : s(l) {}
    std::vector<server::Datagram> send(const Endpoint& from, const IntroPacket& p) {
        return raw(from, encodeIntroduction(p));
    }
    std::vector<server::Datagram> raw(const Endpoint& from, const Bytes& b) {
        std::vector<server::Datagram> out;
        s.receive(from, b, now, out);
        return out;
    }
};

template <class T>
std::optional<T> answer(const std::vector<server::Datagram>& out, const Endpoint& to) {
    for (const auto& d : out)
        if (d.to == to)
            if (auto p = decodeIntroduction(d.bytes); p && std::holds_alternative<T>(*p))
                return std::get<T>(*p);
    return std::nullopt;
}

const Endpoint kHost{0x0a000001, 29478}, kJoiner{0x0b000001, 40000}, kStranger{0x0c000001, 5000};

TEST(IntroductionServer, IntroducesRelaysOnlyWhenAskedAndForgetsTheRoom) {
    Rules r;
    const auto opened = answer<RoomOpened>(r.send(kHost, OpenRoom{}), kHost);
    ASSERT_TRUE(opened);
    const std::uint32_t code = opened->code;
    // Asked again (the answer lost): the same room.
    EXPECT_EQ(answer<RoomOpened>(r.send(kHost, OpenRoom{}), kHost)->code, code);
    EXPECT_EQ(r.s.rooms(), 1u);
    // A forged code: no such room. The right one: each side gets the other's address.
    EXPECT_EQ(answer<IntroRefused>(r.send(kStranger, JoinRoom{1, (code + 1) % kRoomCodeCount}), kStranger)->reason,
              IntroRefusal::NoSuchRoom);
    auto out = r.send(kJoiner, JoinRoom{1, code});
    ASSERT_TRUE(answer<PeerFound>(out, kJoiner));
    EXPECT_EQ(answer<PeerFound>(out, kJoiner)->peer, kHost);
    EXPECT_EQ(answer<PeerFound>(out, kHost)->peer, kJoiner);
    const std::uint64_t joinerToken = answer<PeerFound>(out, kJoiner)->token;
    // A second joiner is refused; nothing is forwarded before the relay is asked for.
    EXPECT_EQ(answer<IntroRefused>(r.send(kStranger, JoinRoom{1, code}), kStranger)->reason,
              IntroRefusal::RoomTaken);
    EXPECT_TRUE(r.raw(kJoiner, {0x8f, 0xff, 1, 2, 3}).empty());
    // The relay wants the joiner's token from the joiner's address.
    EXPECT_TRUE(answer<IntroRefused>(r.send(kStranger, AskRelay{code, joinerToken}), kStranger));
    EXPECT_TRUE(answer<IntroRefused>(r.send(kJoiner, AskRelay{code, joinerToken + 1}), kJoiner));
    out = r.send(kJoiner, AskRelay{code, joinerToken});
    EXPECT_TRUE(answer<RelayReady>(out, kJoiner) && answer<RelayReady>(out, kHost));
    // Forwarded untouched, each way; a stranger's bytes go nowhere.
    const Bytes enet = {0x8f, 0xff, 1, 2, 3};
    out = r.raw(kJoiner, enet);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].to, kHost);
    EXPECT_EQ(out[0].bytes, enet);
    out = r.raw(kHost, enet);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].to, kJoiner);
    EXPECT_TRUE(r.raw(kStranger, enet).empty());
    // Quiet for longer than a relayed room may be: gone, and the relay with it.
    r.now += server::Limits{}.relayIdleMs + 1;
    r.s.expire(r.now);
    EXPECT_EQ(r.s.rooms(), 0u);
    EXPECT_TRUE(r.raw(kJoiner, enet).empty());
    EXPECT_EQ(r.s.trackedAddresses(), 0u);
}

TEST(IntroductionServer, RoomsEndWhenTheHostLeavesOrStopsKeepingThem) {
    Rules r;
    const RoomOpened opened = *answer<RoomOpened>(r.send(kHost, OpenRoom{}), kHost);
    r.send(kStranger, CloseRoom{opened.code, opened.token});  // not the host: nothing
    EXPECT_EQ(r.s.rooms(), 1u);
    r.send(kHost, CloseRoom{opened.code, opened.token + 1});  // not its token: nothing
    EXPECT_EQ(r.s.rooms(), 1u);
    r.send(kHost, CloseRoom{opened.code, opened.token});
    EXPECT_EQ(r.s.rooms(), 0u);
    const RoomOpened again = *answer<RoomOpened>(r.send(kHost, OpenRoom{}), kHost);
    for (int i = 0; i < 5; ++i) {
        r.now += 60000;  // kept within the waiting time: stays
        EXPECT_TRUE(answer<RoomOpened>(r.send(kHost, KeepRoom{again.code, again.token}), kHost));
        r.s.expire(r.now);
        EXPECT_EQ(r.s.rooms(), 1u);
    }
    r.now += server::Limits{}.waitingRoomMs + 1;
    r.s.expire(r.now);
    EXPECT_EQ(r.s.rooms(), 0u);
    EXPECT_EQ(answer<IntroRefused>(r.send(kHost, KeepRoom{again.code, again.token}), kHost)->reason,
              IntroRefusal::NoSuchRoom);
}

// Floods: of hellos from one address, of hellos from ever new addresses, of junk, of
// forged codes. What the server holds stays within its limits and others are answered.
TEST(IntroductionServer, AFloodIsLimitedAndWhatItHoldsStaysBounded) {
    server::Limits l;
    l.maxRooms = 500;
    l.maxAddresses = 1000;
    Rules r(l);
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        r.now += i % 10 == 0;  // 10,000 a second
        const Endpoint from{kStranger.host, std::uint16_t(1000 + i % 30000)};
        r.send(from, i % 3 ? IntroPacket{OpenRoom{}} : IntroPacket{JoinRoom{1, std::uint32_t(rng() % kRoomCodeCount)}});
        Bytes junk(std::size_t(rng() % 64));
        for (auto& b : junk) b = std::uint8_t(rng());
        r.raw(from, junk);
    }
    EXPECT_LE(r.s.rooms(), std::size_t(l.roomsPerAddress));
    EXPECT_GT(r.s.stats().limited, 19000u);
    for (std::uint32_t i = 0; i < 50000; ++i) {
        r.now += i % 50 == 0;
        r.send({0x0d000000 + i, 2000}, OpenRoom{});
    }
    EXPECT_LE(r.s.rooms(), l.maxRooms);
    EXPECT_LE(r.s.trackedAddresses(), l.maxAddresses);
    // Quiet again: a new honest host is answered once the flood's addresses are forgotten.
    r.now += server::Limits{}.waitingRoomMs + 5000;
    r.s.expire(r.now);
    EXPECT_TRUE(answer<RoomOpened>(r.send(kHost, OpenRoom{}), kHost));
}

// ---- a host and a joiner introduced by a server on 127.0.0.1 ---------------------------

// The server's rules on a socket of 127.0.0.1, pumped by the test between the clients'
// turns. `hideHost` gives the joiner a wrong address for the host, as a router that maps
// each destination to a new port would: no direct path, so the relay must carry it.
struct LoopbackServer {
    ENetSocket sock = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    server::IntroductionServer rules;
    std::uint16_t port = 0;
    bool hideHost = false;
    LoopbackServer() {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        enet_socket_bind(sock, &a);
        enet_socket_get_address(sock, &a);
        port = a.port;
        enet_socket_set_option(sock, ENET_SOCKOPT_NONBLOCK, 1);
    }
    ~LoopbackServer() { enet_socket_destroy(sock); }
    void pump(std::uint32_t now) {
        std::uint8_t buf[2048];
        for (int i = 0; i < 256; ++i) {
            ENetAddress from{};
            ENetBuffer in{buf, sizeof buf};
            const int n = enet_socket_receive(sock, &from, &in, 1);
            if (n <= 0) break;
            std::vector<server::Datagram> out;
            rules.receive({from.host, from.port}, std::span(buf, std::size_t(n)), now, out);
            for (auto& d : out) {
                if (auto p = decodeIntroduction(d.bytes); hideHost && p && std::holds_alternative<PeerFound>(*p)) {
                    PeerFound f = std::get<PeerFound>(*p);
                    f.peer.port = std::uint16_t(f.peer.port ^ 0x4000);
                    d.bytes = encodeIntroduction(f);
                }
                ENetAddress to{d.to.host, d.to.port};
                ENetBuffer b{d.bytes.data(), d.bytes.size()};
                enet_socket_send(sock, &to, &b, 1);
            }
        }
    }
};

struct Introduced {
    bool connected = false;
    RoomClient::State joinerState{}, hostState{};
    std::string handshakeBytes;
};

Introduced introduce(bool hideHost) {
    Introduced r;
    LoopbackServer server;
    server.hideHost = hideHost;
    std::string error;
    auto hostLink = EnetLink::listen(0, "127.0.0.1", error);
    auto joinLink = EnetLink::listen(0, "127.0.0.1", error);
    const std::string at = "127.0.0.1:" + std::to_string(server.port);
    auto host = RoomClient::hostRoom(hostLink->enetHost(), at, error);
    EXPECT_TRUE(host) << error;
    std::unique_ptr<RoomClient> joiner;
    const std::uint32_t start = enet_time_get();
    while (enet_time_get() - start < 12000 && !(hostLink->connected() && joinLink->connected())) {
        const std::uint32_t now = enet_time_get();
        hostLink->service(2);
        joinLink->service(2);
        server.pump(now);
        host->poll(now, hostLink->connected());
        if (!joiner && host->code()) joiner = RoomClient::joinRoom(joinLink->enetHost(), at, *host->code(), error);
        if (joiner) joiner->poll(now, joinLink->connected());
        if (joiner && joiner->state() == RoomClient::State::Failed) break;
    }
    r.connected = hostLink->connected() && joinLink->connected();
    r.hostState = host->state();
    r.joinerState = joiner ? joiner->state() : RoomClient::State::Asking;
    if (r.connected) {
        // Something of the match's own across the path found, and back.
        const Bytes hello = {1, 2, 3, 4};
        joinLink->send(hello, Delivery::Reliable);
        Bytes got;
        for (int i = 0; i < 200 && !hostLink->receive(got); ++i) {
            joinLink->service(2);
            server.pump(enet_time_get());
            hostLink->service(2);
        }
        r.handshakeBytes = std::string(got.begin(), got.end());
    }
    return r;
}

TEST(RoomClient, HostAndJoinerMeetDirectlyWhenTheWayIsOpen) {
    const Introduced r = introduce(false);
    ASSERT_TRUE(r.connected);
    EXPECT_EQ(r.joinerState, RoomClient::State::Direct);
    EXPECT_EQ(r.hostState, RoomClient::State::Direct);
    EXPECT_EQ(r.handshakeBytes, std::string("\1\2\3\4"));
}

TEST(RoomClient, WithNoDirectWayTheServerRelays) {
    const Introduced r = introduce(true);
    ASSERT_TRUE(r.connected);
    EXPECT_EQ(r.joinerState, RoomClient::State::Relayed);
    EXPECT_EQ(r.hostState, RoomClient::State::Relayed);
    EXPECT_EQ(r.handshakeBytes, std::string("\1\2\3\4"));
}

TEST(RoomClient, AForgedCodeIsRefusedInTheGamesWords) {
    LoopbackServer server;
    std::string error;
    auto link = EnetLink::listen(0, "127.0.0.1", error);
    auto joiner = RoomClient::joinRoom(link->enetHost(), "127.0.0.1:" + std::to_string(server.port),
                                       *parseRoomCode("K7P-2MX"), error);
    for (std::uint32_t start = enet_time_get(); enet_time_get() - start < 3000 &&
                                                joiner->state() != RoomClient::State::Failed;) {
        link->service(5);
        server.pump(enet_time_get());
        joiner->poll(enet_time_get(), link->connected());
    }
    EXPECT_EQ(joiner->failure(), "Hra s kódem K7P-2MX neexistuje nebo už skončila.");
}

}  // namespace
