// kelove-server: introduces two players of Kelové to each other by a room code, and relays
// their match when their routers let no direct path through. One UDP port, one thread,
// nothing written to disk; what happens is logged to standard error.
//   kelove-server [--port N] [--bind ADDRESS] [--max-rooms N]
#include <enet/enet.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/introduction_server.h"

namespace {

// Set by SIGTERM and SIGINT; the loop checks it each pass and between datagrams, then logs the
// totals and closes the socket.
volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }

std::uint32_t nowMs() {
    using namespace std::chrono;
    // Steady-clock milliseconds cut to 32 bits; every time here and in the rules is compared by
    // unsigned difference, so the wrap about every 49.7 days does no harm.
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Options {
    std::uint16_t port = net::kDefaultServerPort;
    std::string bind;
    std::size_t maxRooms = server::Limits{}.maxRooms;
};

// Accepts only a whole decimal number within lo..hi: an empty string, trailing characters or an
// out-of-range value fail.
bool number(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return *s && !*end && out >= lo && out <= hi;
}

// Every option takes a value; --help, an option left without its value, an unknown option or a bad
// number makes the caller print the usage line.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long n = 0;
        if (a == "--help" || a == "-h") return false;
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--port" && number(v, 1, 65535, n)) o.port = std::uint16_t(n);
        else if (a == "--bind") o.bind = v;
        else if (a == "--max-rooms" && number(v, 1, 1000000, n)) o.maxRooms = std::size_t(n);
        else return false;
    }
    return true;
}

void logStats(const server::IntroductionServer& s) {
    const server::Stats& t = s.stats();
    std::fprintf(stderr,
                 "kelove-server: %zu rooms (%zu relayed); so far %llu opened, %llu introduced, "
                 "%llu relayed, %llu ended; %llu packets relayed, %llu refused, %llu limited, "
                 "%llu junk\n",
                 s.rooms(), s.relayedRooms(), (unsigned long long)t.opened,
                 (unsigned long long)t.paired, (unsigned long long)t.relayed,
                 (unsigned long long)t.ended, (unsigned long long)t.forwardedPackets,
                 (unsigned long long)t.refused, (unsigned long long)t.limited,
                 (unsigned long long)t.junk);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: kelove-server [--port N] [--bind ADDRESS] [--max-rooms N]\n");
        return 2;
    }
    if (enet_initialize() != 0) {
        std::fprintf(stderr, "kelove-server: the system's sockets cannot be used\n");
        return 1;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = o.port;
    // With no --bind the socket listens on every address of the machine.
    if (!o.bind.empty() && enet_address_set_host_ip(&address, o.bind.c_str()) != 0) {
        std::fprintf(stderr, "kelove-server: not an address: %s\n", o.bind.c_str());
        return 2;
    }
    ENetSocket sock = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (sock == ENET_SOCKET_NULL || enet_socket_bind(sock, &address) != 0) {
        std::fprintf(stderr, "kelove-server: UDP port %u cannot be used\n", unsigned(o.port));
        return 1;
    }
    // Non-blocking, so the receive loop ends when the queue is empty; the large buffers hold
    // bursts between passes.
    enet_socket_set_option(sock, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(sock, ENET_SOCKOPT_RCVBUF, 1 << 20);
    enet_socket_set_option(sock, ENET_SOCKOPT_SNDBUF, 1 << 20);
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);

    server::Limits limits;
    limits.maxRooms = o.maxRooms;
    server::IntroductionServer rules(limits);
    std::fprintf(stderr, "kelove-server: listening on UDP port %u\n", unsigned(o.port));

    std::vector<server::Datagram> out;
    std::uint8_t buffer[2048];
    std::uint32_t lastExpire = nowMs(), lastLog = lastExpire;
    while (!stopping) {
        enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
        // Waits at most 200 ms, so expiry and the stats line still run when nothing arrives.
        enet_socket_wait(sock, &wait, 200);
        // A bounded number at a time, so rooms still expire under a flood.
        for (int i = 0; i < 4096 && !stopping; ++i) {
            ENetAddress from{};
            ENetBuffer in{buffer, sizeof buffer};
            const int n = enet_socket_receive(sock, &from, &in, 1);
            if (n == 0) break;
            if (n < 0) continue;  // an error of one datagram (too big, or refused)
            // out is cleared for each datagram and reused across them.
            out.clear();
            // Each datagram is stamped with the time it is handled, not when the pass began.
            rules.receive({from.host, from.port}, std::span(buffer, std::size_t(n)), nowMs(), out);
            for (const server::Datagram& d : out) {
                ENetAddress dest{};
                dest.host = d.to.host;
                dest.port = d.to.port;
                ENetBuffer b{const_cast<std::uint8_t*>(d.bytes.data()), d.bytes.size()};
                // A failed send is not checked; the answer is lost as any UDP datagram may be.
                enet_socket_send(sock, &dest, &b, 1);
            }
        }
        const std::uint32_t now = nowMs();
        // Expiry runs about once a second, as the rules ask, and the stats line once a minute.
        if (now - lastExpire >= 1000) {
            rules.expire(now);
            lastExpire = now;
        }
        if (now - lastLog >= 60000) {
            logStats(rules);
            lastLog = now;
        }
    }
    // A last stats line on the way out shows the totals at stop.
    logStats(rules);
    std::fprintf(stderr, "kelove-server: stopped\n");
    enet_socket_destroy(sock);
    enet_deinitialize();
    return 0;
}
