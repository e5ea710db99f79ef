// Load and hostile clients for kelove-server on 127.0.0.1 (Linux; every loop bounded).
//
//   kelove_server_load rooms PORT ROOMS SECONDS PACKETS_PER_SECOND
//     ROOMS rooms, each a host and a joiner on addresses of their own (127.1.x.y and
//     127.2.x.y, so the per-address limits see a household each), introduced and relayed;
//     then for SECONDS each side sends PACKETS_PER_SECOND datagrams of 60 bytes (a match's
//     inputs and acknowledgements) through the relay. Prints what arrived and the round
//     trip through the relay against a direct one on the same loopback.
//   kelove_server_load hostile PORT
//     Junk, forged room codes and a flood of hellos from one address, then an honest host
//     and joiner from other addresses, who must be answered at once.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "net/introduction_protocol.h"
#include "net/room_code.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Udp {
    int fd = -1;
    sockaddr_in self{};
    explicit Udp(std::uint32_t ip /* host order */) {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        self.sin_family = AF_INET;
        self.sin_addr.s_addr = htonl(ip);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
            std::perror("socket");
            std::exit(1);
        }
        socklen_t n = sizeof self;
        getsockname(fd, reinterpret_cast<sockaddr*>(&self), &n);
    }
    Udp(Udp&& o) noexcept : fd(o.fd), self(o.self) { o.fd = -1; }
    ~Udp() { if (fd >= 0) close(fd); }
    void send(const sockaddr_in& to, const Bytes& b) const {
        sendto(fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    std::optional<Bytes> receive() const {
        Bytes b(2048);
        const ssize_t n = recv(fd, b.data(), b.size(), 0);
        if (n < 0) return std::nullopt;
        b.resize(std::size_t(n));
        return b;
    }
};

sockaddr_in serverAt(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(std::uint16_t(port));
    a.sin_addr.s_addr = htonl(0x7f000001);
    return a;
}

// Waits (at most maxMs) for an introduction packet of type T on the socket.
template <class T>
std::optional<T> await(const Udp& u, int maxMs) {
    const auto start = Clock::now();
    while (secondsSince(start) * 1000 < maxMs) {
        pollfd p{u.fd, POLLIN, 0};
        poll(&p, 1, 10);
        while (auto b = u.receive())
            if (auto pkt = net::decodeIntroduction(*b); pkt && std::holds_alternative<T>(*pkt))
                return std::get<T>(*pkt);
    }
    return std::nullopt;
}

void raiseFileLimit() {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
}

struct Room {
    Udp host, joiner;
    std::uint32_t code = 0;
    std::uint64_t token = 0;
    bool relayed = false;
};

// Sends `ask` from each socket that has no answer yet and takes the answers, a few rounds.
template <class Answer, class Ask, class Take>
int settle(std::vector<Room>& rooms, const sockaddr_in& server, Ask ask, Take take) {
    int done = 0;
    std::vector<bool> got(rooms.size());
    for (int round = 0; round < 20 && done < int(rooms.size()); ++round) {
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            if (got[i]) continue;
            ask(rooms[i], server);
            if (i % 200 == 199) usleep(20000);  // the server's socket buffer, not a flood
        }
        usleep(100000);
        for (std::size_t i = 0; i < rooms.size(); ++i)
            if (!got[i] && take(rooms[i])) got[i] = true, ++done;
    }
    return done;
}

std::optional<net::IntroPacket> drainFor(const Udp& u, int type) {
    std::optional<net::IntroPacket> found;
    while (auto b = u.receive())
        if (auto p = net::decodeIntroduction(*b); p && int(p->index()) == type) found = p;
    return found;
}

int rooms(int port, int count, int seconds, int pps) {
    raiseFileLimit();
    const sockaddr_in server = serverAt(port);
    std::vector<Room> rs;
    rs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        rs.push_back({Udp(0x7f010000u + std::uint32_t(i) + 1), Udp(0x7f020000u + std::uint32_t(i) + 1)});
    const int opened = settle<net::RoomOpened>(rs, server,
        [](Room& r, const sockaddr_in& s) { r.host.send(s, net::encodeIntroduction(net::OpenRoom{})); },
        [](Room& r) {
            auto p = drainFor(r.host, 5);
            if (!p) return false;
            r.code = std::get<net::RoomOpened>(*p).code;
            return true;
        });
    const int joined = settle<net::PeerFound>(rs, server,
        [](Room& r, const sockaddr_in& s) { r.joiner.send(s, net::encodeIntroduction(net::JoinRoom{1, r.code})); },
        [](Room& r) {
            auto p = drainFor(r.joiner, 6);
            if (!p) return false;
            r.token = std::get<net::PeerFound>(*p).token;
            drainFor(r.host, 6);
            return true;
        });
    const int relayed = settle<net::RelayReady>(rs, server,
        [](Room& r, const sockaddr_in& s) { r.joiner.send(s, net::encodeIntroduction(net::AskRelay{r.code, r.token})); },
        [](Room& r) { return bool(drainFor(r.joiner, 7)) && (drainFor(r.host, 7), true); });
    std::printf("rooms: %d opened, %d introduced, %d relayed\n", opened, joined, relayed);
    std::fflush(stdout);

    // The match traffic: every side PACKETS_PER_SECOND datagrams of 60 bytes, in ticks of
    // 20 ms, with the ENet header's first bytes (never the introduction's mark).
    Bytes packet(60, 0x11);
    packet[0] = 0x80;
    std::uint64_t sent = 0, received = 0;
    const auto start = Clock::now();
    double owed = 0;
    while (secondsSince(start) < seconds) {
        owed += pps * 0.02;
        const int now = int(owed);
        owed -= now;
        for (int k = 0; k < now; ++k)
            for (Room& r : rs) {
                r.host.send(server, packet);
                r.joiner.send(server, packet);
                sent += 2;
            }
        for (Room& r : rs) {
            while (r.host.receive()) ++received;
            while (r.joiner.receive()) ++received;
        }
        const double next = (std::floor(secondsSince(start) / 0.02) + 1) * 0.02;
        const double wait = next - secondsSince(start);
        if (wait > 0) usleep(useconds_t(wait * 1e6));
    }
    usleep(200000);
    for (Room& r : rs) {
        while (r.host.receive()) ++received;
        while (r.joiner.receive()) ++received;
    }
    std::printf("traffic: %llu sent, %llu arrived through the relay (%.1f %%) in %d s\n",
                (unsigned long long)sent, (unsigned long long)received,
                sent ? 100.0 * double(received) / double(sent) : 0.0, seconds);

    // The round trip through the relay, against one straight between two sockets.
    auto roundTrip = [](const Udp& a, const Udp& b, const sockaddr_in& toB, const sockaddr_in& toA) {
        std::vector<double> us;
        Bytes ping(60, 0x22);
        ping[0] = 0x80;
        for (int i = 0; i < 200; ++i) {
            const auto t = Clock::now();
            a.send(toB, ping);
            std::optional<Bytes> got;
            for (int w = 0; w < 1000 && !(got = b.receive()); ++w) usleep(50);
            b.send(toA, ping);
            for (int w = 0; w < 1000 && !(got = a.receive()); ++w) usleep(50);
            if (got) us.push_back(secondsSince(t) * 1e6);
        }
        std::sort(us.begin(), us.end());
        return us.empty() ? -1.0 : us[us.size() / 2];
    };
    Room& r0 = rs.front();
    const double relay = roundTrip(r0.joiner, r0.host, server, server);
    const double direct = roundTrip(r0.joiner, r0.host, r0.host.self, r0.joiner.self);
    std::printf("round trip (median of 200, busy-polled): through the relay %.0f us, direct %.0f us, "
                "the relay adds %.0f us\n", relay, direct, relay - direct);
    return opened == count && joined == count && relayed == count ? 0 : 1;
}

int hostile(int port) {
    const sockaddr_in server = serverAt(port);
    std::mt19937 rng(11);
    std::vector<Udp> flood;
    for (int i = 0; i < 64; ++i) flood.emplace_back(0x7f000001);
    auto random = [&](std::size_t n) {
        Bytes b(n);
        for (auto& x : b) x = std::uint8_t(rng());
        return b;
    };
    std::uint64_t sent = 0;
    for (int i = 0; i < 20000; ++i) {
        const Udp& u = flood[std::size_t(i) % flood.size()];
        u.send(server, random(std::size_t(rng() % 1500)));                           // junk
        u.send(server, net::encodeIntroduction(net::JoinRoom{1, std::uint32_t(rng() % net::kRoomCodeCount)}));  // forged
        u.send(server, net::encodeIntroduction(net::OpenRoom{}));                    // hellos
        Bytes marked = net::encodeIntroduction(net::KeepRoom{std::uint32_t(rng() % net::kRoomCodeCount), rng()});
        marked[5 + rng() % 8] ^= 0xff;
        u.send(server, marked);  // forged keeps, cut and bent
        sent += 4;
        if (i % 500 == 499) usleep(5000);
        for (const Udp& f : flood) while (f.receive()) {}
    }
    std::printf("hostile: %llu datagrams sent from one address\n", (unsigned long long)sent);
    // An honest host and joiner from other addresses are answered at once.
    Udp host(0x7f000002), joiner(0x7f000003);
    std::optional<net::RoomOpened> opened;
    for (int i = 0; i < 5 && !opened; ++i) {
        host.send(server, net::encodeIntroduction(net::OpenRoom{}));
        opened = await<net::RoomOpened>(host, 300);
    }
    std::optional<net::PeerFound> found;
    for (int i = 0; opened && i < 5 && !found; ++i) {
        joiner.send(server, net::encodeIntroduction(net::JoinRoom{1, opened->code}));
        found = await<net::PeerFound>(joiner, 300);
    }
    std::printf("honest host and joiner after the flood: %s\n", found ? "answered" : "NOT answered");
    return found ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "rooms" && argc == 6)
        return rooms(std::atoi(argv[2]), std::clamp(std::atoi(argv[3]), 1, 5000),
                     std::clamp(std::atoi(argv[4]), 1, 60), std::clamp(std::atoi(argv[5]), 1, 200));
    if (mode == "hostile" && argc == 3) return hostile(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: kelove_server_load rooms PORT ROOMS SECONDS PACKETS_PER_SECOND\n"
                         "       kelove_server_load hostile PORT\n");
    return 2;
}
