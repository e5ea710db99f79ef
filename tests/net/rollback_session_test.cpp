// Two rollback sessions joined by an in-memory link with delay, jitter, loss and doubled
// packets, each running the toy game: every match must end the same on both sides, frame
// by frame, however bad the link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "memory_link.h"
#include "net/rollback_session.h"
#include "toy_game.h"

namespace {

using Session = net::RollbackSession<toy::Game>;

// What one side saw of the match once both inputs were real.
struct Side {
    std::vector<std::uint64_t> sums;        // per confirmed frame
    std::vector<std::uint8_t> replay;       // every confirmed frame's inputs and ticks
    std::array<std::int16_t, 2> result{};
    net::SessionState state = net::SessionState::Running;
    net::SessionStats stats;
    double gap = 0;
    int framesPlayed = 0;
};

struct Match {
    Side side[2];
    std::uint32_t endMs = 0;
};

// A player pressing and letting go of keys at random, now and then two at once.
net::InputBytes randomInput(std::mt19937& rng) {
    toy::FrameInput::Player in;
    std::uniform_int_distribution<int> pct(0, 99), action(0, 4), pressed(0, 1);
    int n = pct(rng) < 10 ? 1 : 0;
    if (pct(rng) < 2) n = 2;
    for (int i = 0; i < n; ++i) in.codes[in.count++] = toy::code(action(rng), pressed(rng) == 1);
    return toy::pack(in);
}

// Plays one match; side 1 starts `headStartMs` before side 0 (the joiner starts as soon
// as it accepted, half a trip before the host hears of it).
Match play(nettest::LinkConditions link, std::uint64_t seed, net::SessionConfig config,
           std::uint32_t headStartMs = 0, int seconds = 10) {
    nettest::MemoryLink wire(link, seed);
    toy::Game games[2] = {toy::Game(seconds), toy::Game(seconds)};
    std::vector<Session> sessions;
    sessions.reserve(2);
    Match m;
    for (int s = 0; s < 2; ++s) {
        config.localPlayer = s;
        sessions.emplace_back(games[s], wire.end(s), config);
        sessions[s].onConfirmed([&m, s](int frame, const net::FrameInputs& in, std::uint64_t sum) {
            EXPECT_EQ(frame, int(m.side[s].sums.size()));
            m.side[s].sums.push_back(sum);
            auto& r = m.side[s].replay;
            for (const net::InputBytes& p : in) r.insert(r.end(), p.bytes.begin(), p.bytes.end());
        });
    }
    std::mt19937 players[2] = {std::mt19937(std::uint32_t(seed * 2 + 1)),
                               std::mt19937(std::uint32_t(seed * 2 + 2))};
    std::uint32_t next[2] = {headStartMs, 0};
    const std::uint32_t kLimitMs = 60000;  // far beyond the longest match
    std::uint32_t now = 0;
    while (now < kLimitMs) {
        int s = next[0] <= next[1] ? 0 : 1;
        now = next[s];
        wire.setNow(now);
        bool done[2];
        for (int k = 0; k < 2; ++k)
            done[k] = sessions[k].state() == net::SessionState::Finished &&
                      sessions[k].peerCaughtUp();
        if ((done[0] && done[1]) ||
            (sessions[0].state() != net::SessionState::Running &&
             sessions[0].state() != net::SessionState::Finished))
            break;
        if (sessions[s].tick(now, randomInput(players[s]))) ++m.side[s].framesPlayed;
        next[s] += config.frameMs;
    }
    m.endMs = now;
    for (int s = 0; s < 2; ++s) {
        m.side[s].result = games[s].result();
        m.side[s].state = sessions[s].state();
        m.side[s].stats = sessions[s].stats();
        m.side[s].gap = sessions[s].frameAdvantageGap();
    }
    return m;
}

TEST(RollbackSession, EveryLinkEveryMatchEndsTheSameOnBothSides) {
    const std::uint32_t trips[] = {0, 50, 150, 300};
    const double losses[] = {0, 0.05, 0.20};
    const int kMatches = 100;
    net::SessionConfig config;  // delay 2, rollback 8
    for (std::uint32_t trip : trips)
        for (double loss : losses) {
            int deepest = 0, rollbacks = 0;
            long bytes = 0, packets = 0, frames = 0;
            for (int i = 0; i < kMatches; ++i) {
                nettest::LinkConditions link{trip / 2, trip / 10, loss, 0.02};
                std::uint64_t seed = 1000 * trip + std::uint64_t(loss * 100) * 7 + i;
                Match m = play(link, seed, config, trip / 2, 4 + i % 5);
                std::string what = "round trip " + std::to_string(trip) + " ms, loss " +
                                   std::to_string(int(loss * 100)) + " %, match " +
                                   std::to_string(i);
                ASSERT_EQ(m.side[0].state, net::SessionState::Finished) << what;
                ASSERT_EQ(m.side[1].state, net::SessionState::Finished) << what;
                ASSERT_EQ(m.side[0].sums, m.side[1].sums) << what;
                ASSERT_EQ(m.side[0].replay, m.side[1].replay) << what;
                ASSERT_EQ(m.side[0].result, m.side[1].result) << what;
                for (const Side& s : m.side) {
                    ASSERT_LE(s.stats.deepestRollback, config.maxRollback) << what;
                    ASSERT_EQ(s.stats.badPackets, 0) << what;
                    deepest = std::max(deepest, s.stats.deepestRollback);
                    rollbacks += s.stats.rollbacks;
                    bytes += s.stats.bytesSent;
                    packets += s.stats.packetsSent;
                }
                frames += long(m.side[0].sums.size());
            }
            // Each way, per second of match at 50 fps; an ENet datagram adds about 12
            // bytes of its own and UDP over IPv4 28 more.
            double seconds = frames / 50.0;
            double payload = bytes / 2.0 / seconds;
            double wire = (bytes + packets * 40.0) / 2.0 / seconds;
            std::printf("round trip %3u ms, loss %2d %%: %5d rollbacks, deepest %d; "
                        "%4.0f B/s payload, ~%4.0f B/s on the wire, each way\n",
                        trip, int(loss * 100), rollbacks, deepest, payload, wire);
            EXPECT_LT(wire, 4000) << "round trip " << trip << " loss " << loss;
            if (trip >= 150) {
                EXPECT_GT(rollbacks, 0) << "a slow link must make guesses";
            }
        }
}

TEST(RollbackSession, ToyChecksumShowsAnyWrongInput) {
    // What the big test relies on: one frame's input changed, or a state loaded at the wrong
    // frame, changes the checksum from then on.
    auto run = [](int changedFrame, int reloadAt) {
        toy::Game g;
        toy::State saved;
        for (int f = 0; f < 300; ++f) {
            if (f == 100) saved = g.save();
            if (f == reloadAt) g.load(saved);
            toy::FrameInput in;
            in.players[f % 2].count = 1;
            in.players[f % 2].codes[0] = toy::code((f / 7) % 4, (f / 3) % 2 == 0);
            if (f == changedFrame) in.players[f % 2].codes[0] ^= 1;
            g.advance(in);
        }
        return g.checksum();
    };
    std::uint64_t plain = run(-1, -1);
    EXPECT_NE(run(150, -1), plain);
    EXPECT_NE(run(-1, 101), plain);  // loads frame 100's state at frame 101
}

TEST(RollbackSession, SlowingTheSideAheadKeepsBothClose) {
    // The joiner starts 300 ms (15 frames) before the host on a quiet link: it gives up
    // ticks until the two run side by side, instead of stalling against the rollback limit.
    net::SessionConfig config;
    Match m = play({10, 0, 0, 0}, 7, config, 300, 20);
    ASSERT_EQ(m.side[1].state, net::SessionState::Finished);
    EXPECT_GT(m.side[1].stats.timeSyncWaits, 3);
    EXPECT_EQ(m.side[0].stats.timeSyncWaits, 0) << "the side behind never waits";
    EXPECT_LT(m.side[1].gap, 1.5);
    EXPECT_LT(m.side[1].stats.stalls, 60) << "time sync, not the rollback limit, holds it back";
    EXPECT_EQ(m.side[0].sums, m.side[1].sums);
}

TEST(RollbackSession, LimitsOfDelayAndRollbackAreKept) {
    // From no delay and the smallest rollback to the largest: still identical, and never
    // deeper than the limit.
    const std::pair<int, int> configs[] = {{0, 1}, {0, 8}, {5, 3}, {10, 15}};
    for (auto [delay, rollback] : configs) {
        net::SessionConfig config;
        config.inputDelay = delay;
        config.maxRollback = rollback;
        Match m = play({75, 20, 0.1, 0.05}, 11 + delay, config, 75, 5);
        std::string what = "delay " + std::to_string(delay) + ", rollback " + std::to_string(rollback);
        ASSERT_EQ(m.side[0].state, net::SessionState::Finished) << what;
        EXPECT_EQ(m.side[0].sums, m.side[1].sums) << what;
        for (const Side& s : m.side) EXPECT_LE(s.stats.deepestRollback, rollback) << what;
    }
}

TEST(RollbackSession, AtNoLatencyNothingIsGuessedWrong) {
    net::SessionConfig config;
    Match m = play({0, 0, 0, 0}, 3, config, 0, 3);
    ASSERT_EQ(m.side[0].state, net::SessionState::Finished);
    for (const Side& s : m.side) EXPECT_EQ(s.stats.rollbacks, 0);
}

TEST(RollbackSession, AKeyActsInputDelayFramesLaterOnBothSidesAndLateOnesAreSimulatedAgain) {
    // Blue fires on his turn of frame 30; with a delay of 2 it acts in frame 32 on both
    // machines. Over a 100 ms link yellow's machine learns it late: it rolls back and
    // simulates frame 32 again.
    nettest::MemoryLink wire({50, 0, 0, 0}, 2);
    toy::Game a(60), b(60);
    net::SessionConfig config;
    Session host(a, wire.end(0), config);
    config.localPlayer = 1;
    Session join(b, wire.end(1), config);
    std::vector<int> actedAt[2];
    std::vector<std::pair<int, bool>> joinAdvances;
    for (int s = 0; s < 2; ++s)
        (s ? join : host).onConfirmed([&actedAt, s](int f, const net::FrameInputs& in, std::uint64_t) {
            if (!in[0].empty()) actedAt[s].push_back(f);
        });
    join.onAdvanced([&joinAdvances](int f, bool again) { joinAdvances.push_back({f, again}); });
    bool fired = false;
    for (std::uint32_t now = 0; now < 3000; now += 20) {
        wire.setNow(now);
        const bool fire = host.frame() == 30 && !fired;
        const bool took = host.tick(now, fire ? toy::input({toy::code(4, true)}) : net::InputBytes{});
        fired = fired || (fire && took);
        join.tick(now, {});
    }
    EXPECT_EQ(actedAt[0], std::vector<int>{32});
    EXPECT_EQ(actedAt[1], std::vector<int>{32});
    EXPECT_TRUE(std::count(joinAdvances.begin(), joinAdvances.end(), std::pair{32, false}));
    EXPECT_TRUE(std::count(joinAdvances.begin(), joinAdvances.end(), std::pair{32, true}));
}

// The other side's input is the game's to judge: a packet with one the game refuses, or
// longer than the game's inputs, is dropped and counted; a good one after it is taken.
TEST(RollbackSession, InputTheGameRefusesDropsItsPacket) {
    nettest::MemoryLink wire({0, 0, 0, 0}, 1);
    toy::Game game;
    Session host(game, wire.end(0), net::SessionConfig{});
    net::Inputs good;
    good.inputs.resize(3);
    good.inputs[1] = toy::input({toy::code(4, true)});
    net::Inputs refused = good;
    refused.inputs[2] = toy::input({12});  // no such action
    net::Inputs longer = good;
    longer.inputs[2].bytes[toy::Game::kInputBytes] = 1;
    for (const net::Inputs& p : {refused, longer, good})
        wire.end(1).send(*net::encode(p), net::Delivery::Unreliable);
    wire.setNow(1);
    host.tick(1, {});
    EXPECT_EQ(host.stats().badPackets, 2);
    EXPECT_EQ(host.confirmedFrame(), 0);
    EXPECT_EQ(host.inputsOf(1)[1], toy::input({toy::code(4, true)}));
}

// A session whose other side is gone: it says so, and does not wait forever.
TEST(RollbackSession, SilenceAndGoodbyeEndTheSession) {
    for (bool hangUp : {false, true}) {
        nettest::MemoryLink wire({10, 0, 0, 0}, 5);
        toy::Game a(60), b(60);
        net::SessionConfig config;
        Session host(a, wire.end(0), config);
        config.localPlayer = 1;
        Session join(b, wire.end(1), config);
        std::uint64_t lastSum = 0;
        host.onConfirmed([&lastSum](int, const net::FrameInputs&, std::uint64_t sum) { lastSum = sum; });
        std::uint32_t now = 0;
        for (; now < 2000; now += 20) {
            wire.setNow(now);
            host.tick(now, {});
            join.tick(now, {});
        }
        ASSERT_GT(host.frame(), 80);
        ASSERT_GE(host.roundTripMs(), 20);
        ASSERT_LE(host.roundTripMs(), 60);
        if (hangUp) join.leave(net::GoodbyeReason::Left);  // and then nothing more
        std::uint32_t stoppedAt = now;
        for (; now < 20000 && host.state() == net::SessionState::Running; now += 20) {
            wire.setNow(now);
            host.tick(now, {});
        }
        // The results so far come from the last frame both confirmed, not from guesses.
        host.rewindToConfirmed();
        EXPECT_EQ(a.frame(), host.confirmedFrame() + 1);
        EXPECT_EQ(a.checksum(), lastSum);
        if (hangUp) {
            EXPECT_EQ(host.state(), net::SessionState::PeerLeft);
            EXPECT_LT(now - stoppedAt, 100u);
        } else {
            EXPECT_EQ(host.state(), net::SessionState::PeerSilent);
            EXPECT_GE(now - stoppedAt, 5000u);
            EXPECT_LT(now - stoppedAt, 5200u);
        }
    }
}

TEST(RollbackSession, ASideThatFinishedFirstMayHangUp) {
    // The side that ends first sees all its input acknowledged, says so and hangs up at
    // once. The joiner started 200 ms later and, with a long input delay, is still frames
    // short of the end with all the input it needs: it plays on to the same end instead
    // of taking the hang-up for a lost connection.
    nettest::MemoryLink wire({5, 0, 0, 0}, 4);
    toy::Game games[2] = {toy::Game(2), toy::Game(2)};
    net::SessionConfig config;
    config.inputDelay = 10;
    Session host(games[0], wire.end(0), config);
    config.localPlayer = 1;
    Session join(games[1], wire.end(1), config);
    Session* sides[2] = {&host, &join};
    int first = -1;
    for (std::uint32_t now = 0; now < 10000; now += 20) {
        wire.setNow(now);
        for (int s = 0; s < 2; ++s)
            if (s != first && (s == 0 || now >= 200)) sides[s]->tick(now, {});
        for (int s = 0; s < 2 && first < 0; ++s)
            if (sides[s]->state() == net::SessionState::Finished && sides[s]->peerCaughtUp()) {
                sides[s]->leave(net::GoodbyeReason::MatchOver);
                wire.hangUp(s);
                first = s;
            }
        if (first >= 0 && sides[1 - first]->state() != net::SessionState::Running) break;
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(sides[1 - first]->state(), net::SessionState::Finished);
    EXPECT_EQ(games[0].checksum(), games[1].checksum());
}

// A game that goes wrong on one side only: the checksums of confirmed frames differ, both
// sides stop and name the same frame.
TEST(RollbackSession, DesyncIsFoundWithinASecond) {
    struct Drifting : toy::Game {
        using toy::Game::Game;
        void advance(int at, const net::FrameInputs& in) {
            toy::Game::advance(at, in);
            if (frame() == 120) {
                auto s = save();
                s.mix ^= 1;
                load(s);
            }
        }
    };
    nettest::MemoryLink wire({20, 5, 0.05, 0}, 9);
    toy::Game a(60);
    Drifting b(60);
    net::SessionConfig config;
    net::RollbackSession<toy::Game> host(a, wire.end(0), config);
    config.localPlayer = 1;
    net::RollbackSession<Drifting> join(b, wire.end(1), config);
    std::mt19937 rng(1);
    for (std::uint32_t now = 0; now < 10000; now += 20) {
        wire.setNow(now);
        host.tick(now, randomInput(rng));
        join.tick(now, randomInput(rng));
        if (host.state() != net::SessionState::Running && join.state() != net::SessionState::Running)
            break;
    }
    EXPECT_EQ(host.state(), net::SessionState::Desync);
    EXPECT_EQ(join.state(), net::SessionState::Desync);
    EXPECT_EQ(host.desyncFrame(), 149);
    EXPECT_EQ(join.desyncFrame(), 149);
}

}  // namespace
