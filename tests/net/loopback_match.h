// Two ENet links on 127.0.0.1 in one process, the handshake and a toy match between them,
// driven in real time (a short frame, so it takes a second or two). Every loop is bounded
// in count and in time.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

#include "net/enet_link.h"
#include "net/handshake.h"
#include "net/rollback_session.h"
#include "loss_relay.h"
#include "toy_game.h"

namespace nettest {

// Milliseconds since the first call in the process: the static start is set on that call and
// shared by every later one.
inline std::uint32_t nowMs() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// What a test may check after a match, indexed by side, 0 the host and 1 the joiner; a run that
// stops early leaves the later fields at their defaults.
struct LoopbackResult {
    bool agreed = false;
    net::SessionState state[2] = {};
    std::vector<std::uint64_t> sums[2];
    std::array<std::int16_t, 2> result[2] = {};
    net::SessionStats stats[2];
    net::EnetTraffic traffic[2];
    int dropped[2] = {};
    int strangers[2] = {};
    int frames = 0;
    double seconds = 0;     // of the match, in real time
    long relayed = 0, relayLost = 0;
};

struct LoopbackOptions {
    double loss = 0;        // through a LossRelay losing this share each way; 0: direct
    int frameMs = 5;        // 5: the match at four times the speed, same packets, less waiting
    std::uint32_t limitMs = 30000;
};

// Each player's link, to be wrapped (by a test that adds hostile packets).
using LinkWrapper = std::function<net::Transport&(int side, net::Transport& link)>;
// Called every turn of the loop, with the host's port.
using Disturbance = std::function<void(std::uint16_t hostPort)>;

// Connects, handshakes, then plays a toy game of `seconds` on each side until both are done or the
// turn bound or deadline ends it; a failed connection adds a test failure and returns early.
inline LoopbackResult playOnLoopback(int seconds, LinkWrapper wrap = {}, Disturbance disturb = {},
                                     LoopbackOptions options = {}) {
    using Session = net::RollbackSession<toy::Game>;
    LoopbackResult out;
    std::string error;
    auto host = net::EnetLink::listen(0, "127.0.0.1", error);
    if (!host) ADD_FAILURE() << error;
    if (!host) return out;
    std::unique_ptr<LossRelay> relay;
    // Seed 11 fixes which datagrams the relay drops; the joiner then connects to the relay's port
    // instead of the host's.
    if (options.loss > 0) relay = std::make_unique<LossRelay>(host->localPort(), options.loss, 11);
    auto join = net::EnetLink::connect("127.0.0.1", relay ? relay->port() : host->localPort(), error);
    if (!join) ADD_FAILURE() << error;
    if (!join) return out;
    net::EnetLink* links[2] = {host.get(), join.get()};
    const std::uint32_t deadline = nowMs() + options.limitMs;
    // One network turn: the disturbance first, so its packets are served in the same turn, then
    // the relay, then both links.
    auto pump = [&] {
        if (disturb) disturb(host->localPort());
        if (relay) relay->pump();
        host->service(1);
        join->service(0);
    };
    for (int i = 0; i < 5000 && nowMs() < deadline && !(host->connected() && join->connected()); ++i)
        pump();
    if (!host->connected() || !join->connected()) {
        ADD_FAILURE() << "no connection on 127.0.0.1";
        return out;
    }
    // Handshakes and sessions use the wrapped transports, while links keeps the real ones for the
    // traffic and packet counts read at the end.
    net::Transport* t[2] = {links[0], links[1]};
    if (wrap)
        for (int s = 0; s < 2; ++s) t[s] = &wrap(s, *links[s]);

    net::Hello offer{net::kProtocolVersion, "0.1.0",
                     {.levelFile = "icybridge.kel",
                      .levelHash = 1,
                      .pictureFile = "icybridge.png",
                      .pictureHash = 2,
                      .options = {.level = "icybridge"},
                      .seed = 5}};
    // Answers 1 for the level file and 2 for any other name, the hashes the offer carries, so the
    // joiner finds both its files matching.
    auto files = [](const std::string& f) -> std::optional<std::uint64_t> {
        return f == "icybridge.kel" ? 1 : 2;
    };
    net::HostHandshake hh(*t[0], offer);
    net::JoinHandshake jh(*t[1], "0.1.0", files, files);
    hh.start();
    using St = net::HandshakeResult::Status;
    for (int i = 0; i < 5000 && nowMs() < deadline; ++i) {
        pump();
        bool hostDone = hh.poll().status != St::Waiting;
        bool joinDone = jh.poll().status != St::Waiting;
        if (hostDone && joinDone) break;
    }
    // Polled once more so a status reached in the last turn is read; anything but both Agreed
    // returns with agreed false.
    out.agreed = hh.poll().status == St::Agreed && jh.poll().status == St::Agreed;
    if (!out.agreed) return out;

    toy::Game games[2] = {toy::Game(seconds), toy::Game(seconds)};
    net::SessionConfig config;
    config.frameMs = options.frameMs;
    // Reserved so that emplacing the second session never relocates the first.
    std::vector<Session> sessions;
    sessions.reserve(2);
    for (int s = 0; s < 2; ++s) {
        config.localPlayer = s;
        sessions.emplace_back(games[s], *t[s], config);
        sessions[s].onConfirmed([&out, s](int, const net::FrameInputs&, std::uint64_t sum) {
            out.sums[s].push_back(sum);
        });
    }
    // Seed 3 makes the input choices repeat from run to run; when they are made still follows the
    // clock.
    std::mt19937 rng(3);
    const std::uint32_t started = nowMs();
    // Each side's next tick time; adding frameMs to the schedule rather than to the clock keeps
    // the pace steady, and a side that falls behind ticks on each following turn until it catches
    // up.
    std::uint32_t next[2] = {started, started};
    // A turn waits up to a millisecond for the network; bounded by the deadline as well.
    const long maxTurns = 20L * long(options.limitMs);
    for (long i = 0; i < maxTurns && nowMs() < deadline; ++i) {
        pump();
        bool done = true;
        for (int s = 0; s < 2; ++s) {
            auto st = sessions[s].state();
            // A side is done once it no longer runs and, if Finished, only once its peer has
            // caught up; this is checked before the time test, so a side not due to tick still
            // counts.
            done = done && st != net::SessionState::Running &&
                   (st != net::SessionState::Finished || sessions[s].peerCaughtUp());
            if (nowMs() < next[s]) continue;
            next[s] += config.frameMs;
            net::InputBytes in;
            // On average one tick in ten carries an input; the rest send an empty one.
            if (rng() % 10 == 0) in = toy::input({toy::code(int(rng() % 5), rng() % 2 == 0)});
            sessions[s].tick(nowMs(), in);
        }
        if (done) break;
    }
    for (int s = 0; s < 2; ++s) {
        out.state[s] = sessions[s].state();
        out.result[s] = games[s].result();
        out.stats[s] = sessions[s].stats();
        out.traffic[s] = links[s]->traffic();
        out.dropped[s] = links[s]->droppedPackets();
    }
    out.frames = games[0].frame();
    out.seconds = (nowMs() - started) / 1000.0;
    for (int s = 0; s < 2; ++s) out.strangers[s] = links[s]->strangerPackets();
    if (relay) out.relayed = relay->passed(), out.relayLost = relay->lost();
    // The joiner leaves only after the numbers are taken, so its goodbye is not counted in them.
    sessions[1].leave(net::GoodbyeReason::MatchOver);
    // With a relay, the goodbye must be pumped through it to reach the host; without one this loop
    // does nothing.
    for (int i = 0; i < 100 && relay; ++i) relay->pump(), join->service(5);
    join->close(500);
    return out;
}

}  // namespace nettest
