// Two real matches joined by the in-memory link, each run by an OnlineMatch as the game
// screen runs it: random players on both machines, a table of delays and losses. Every
// match must end with the same checksums and results on both machines, and both must
// record the same replay, which verifies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "net/memory_link.h"
#include "play/online_match.h"
#include "replay/replay_text.h"
#include "replay/replay_verify.h"
#include "support/fixture_level.h"

namespace {

using play::OnlineMatch;
using play::OnlineOutcome;

// Now and then a key pressed or let go, now and then two.
match::PlayerInput randomInput(std::mt19937& rng) {
    match::PlayerInput in;
    std::uniform_int_distribution<int> pct(0, 99), action(0, 4), pressed(0, 1);
    int n = pct(rng) < 12 ? 1 : 0;
    if (pct(rng) < 2) n = 2;
    for (int i = 0; i < n; ++i) in.push(match::Action(action(rng)), pressed(rng) == 1);
    return in;
}

struct Side {
    match::Match live;
    std::unique_ptr<OnlineMatch> online;
    std::vector<std::uint64_t> sums;  // the confirmed copy's checksum after each second
    match::MatchResult result;
};

struct Played {
    Side side[2];
    bool finished = false;
};

// How a match is cut off at the given time.
enum class Cut {
    Killed,    // the joiner's program ends: nothing more from it
    Leaves,    // the joiner leaves (Escape): its goodbye, then nothing more
    Blackout,  // nothing arrives either way any more
    HostDeaf,  // nothing from the joiner arrives any more; the host is still heard
    JoinDeaf,  // nothing from the host arrives any more; the joiner is still heard
};

// One match of `seconds` on the fixture level; side 1 (the joiner) starts half a trip
// early, as it does when it starts on accepting.
void play(Played& p, const testing_support::FixtureLevel& level, nettest::LinkConditions c,
          std::uint64_t seed, int seconds, int cutAtMs = -1, Cut cut = Cut::Killed) {
    nettest::MemoryLink wire(c, seed);
    match::MatchOptions o;
    o.timeLimit = seconds;
    o.level = "fix";
    o.guided = seed % 2 == 0;
    o.ctf = seed % 3 == 0;
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(p.side[s].live.setUp(level.levelFile(), level.folder(), o, seed).ok);
        net::SessionConfig config;
        config.localPlayer = s;
        p.side[s].online = std::make_unique<OnlineMatch>(p.side[s].live, wire.end(s), config);
        p.side[s].online->record(level.levelFile(), level.folder() + "/gfx/fix.bmp", seed,
                                 "2026-12-13T00:00:00Z");
    }
    std::mt19937 players[2] = {std::mt19937(std::uint32_t(seed * 2 + 1)),
                               std::mt19937(std::uint32_t(seed * 2 + 2))};
    std::uint32_t next[2] = {c.oneWayMs, 0};
    bool gone = false, cutOff = false;
    for (std::uint32_t now = 0; now < 120000;) {
        const int s = next[0] <= next[1] ? 0 : 1;
        now = next[s];
        next[s] += 20;
        wire.setNow(now);
        if (cutAtMs >= 0 && !cutOff && now >= std::uint32_t(cutAtMs)) {
            cutOff = true;
            if (cut == Cut::Leaves) p.side[1].result = p.side[1].online->conclude();
            if (cut == Cut::Killed || cut == Cut::Leaves) wire.hangUp(1), gone = true;
            if (cut == Cut::Blackout || cut == Cut::JoinDeaf) wire.deafen(0);
            if (cut == Cut::Blackout || cut == Cut::HostDeaf) wire.deafen(1);
        }
        if (gone && s == 1) continue;
        OnlineMatch& m = *p.side[s].online;
        if (m.outcome() == OnlineOutcome::Playing) m.tick(now, randomInput(players[s]));
        // As the game screen does: a match cut off ends on this side at once (the goodbye).
        if (m.outcome() == OnlineOutcome::Interrupted || m.outcome() == OnlineOutcome::Desync)
            p.side[s].result = m.conclude();
        const bool bothDone =
            std::all_of(std::begin(p.side), std::end(p.side), [](const Side& x) {
                return x.online->outcome() == OnlineOutcome::Finished && x.online->peerDone();
            });
        const bool bothStopped =
            std::none_of(std::begin(p.side), std::end(p.side), [](const Side& x) {
                return x.online->outcome() == OnlineOutcome::Playing;
            });
        if (bothDone || (gone && p.side[0].online->outcome() != OnlineOutcome::Playing) ||
            (cutOff && bothStopped))
            break;
        // Keep answering after the end: the other side may still need this side's acks.
        if (m.outcome() == OnlineOutcome::Finished) m.tick(now, {});
    }
    for (Side& x : p.side) x.result = x.online->conclude();
    p.finished = true;
}

TEST(OnlineMatch, BothMachinesEndTheSameAndRecordTheSameReplay) {
    testing_support::FixtureLevel level("online");
    struct Case { std::uint32_t tripMs; double loss; int matches; };
    const Case cases[] = {{0, 0, 3}, {50, 0.05, 3}, {150, 0.05, 2}, {300, 0.20, 2}};
    for (const Case& c : cases)
        for (int i = 0; i < c.matches; ++i) {
            const std::string what = "round trip " + std::to_string(c.tripMs) + " ms, loss " +
                                     std::to_string(int(c.loss * 100)) + " %, match " +
                                     std::to_string(i);
            Played p;
            play(p, level, {c.tripMs / 2, c.tripMs / 10, c.loss, 0.02}, 77 + c.tripMs + i,
                 6 + i);
            ASSERT_TRUE(p.finished) << what;
            for (const Side& x : p.side) {
                ASSERT_EQ(x.online->outcome(), OnlineOutcome::Finished) << what;
                EXPECT_EQ(x.online->localMismatches(), 0) << what;
                EXPECT_LE(x.online->stats().deepestRollback, 8) << what;
                match::Match check;
                replay::Verdict v = replay::verifyReplay(x.online->recording(), level.folder(), check);
                EXPECT_EQ(v.kind, replay::Verdict::Kind::Agrees) << what << ": " << v.reason;
            }
            // Each way, per second of match; ENet and UDP/IP add about 40 bytes a packet.
            const double secs = p.side[0].live.frameNumber() / 50.0;
            const auto& st = p.side[0].online->stats();
            std::printf("%s: %d frames, deepest rollback %d, %.0f B/s payload, ~%.0f B/s on "
                        "the wire, blue's side\n",
                        what.c_str(), p.side[0].live.frameNumber(),
                        std::max(st.deepestRollback, p.side[1].online->stats().deepestRollback),
                        st.bytesSent / secs, (st.bytesSent + 40.0 * st.packetsSent) / secs);
            EXPECT_EQ(p.side[0].result, p.side[1].result) << what;
            EXPECT_EQ(p.side[0].live.checksum(), p.side[1].live.checksum()) << what;
            EXPECT_EQ(replay::toText(p.side[0].online->recording()),
                      replay::toText(p.side[1].online->recording()))
                << what;
        }
}

TEST(OnlineMatch, TheOtherSideGoneEndsWithTheConfirmedResultsAndAReplayThatVerifies) {
    testing_support::FixtureLevel level("online_gone");
    Played p;
    play(p, level, {25, 5, 0.05, 0}, 5, 20, 3000);
    ASSERT_TRUE(p.finished);
    OnlineMatch& host = *p.side[0].online;
    EXPECT_EQ(host.outcome(), OnlineOutcome::Interrupted);
    EXPECT_TRUE(p.side[0].live.over());
    // Brought back to what both saw: nothing guessed after the last confirmed frame.
    EXPECT_EQ(p.side[0].live.frameNumber(), host.confirmedMatch().frameNumber());
    EXPECT_LT(p.side[0].live.frameNumber(), 20 * 50);
    match::Match check;
    replay::Verdict v = replay::verifyReplay(host.recording(), level.folder(), check);
    EXPECT_EQ(v.kind, replay::Verdict::Kind::Agrees) << v.reason;
}

// A match cut off at a random moment, many times over at 20 % loss and a random delay,
// ends both replays at the same frame, which both confirmed, whenever either side can still
// tell the other where it ends: it leaves knowingly, or the link failed one way only. When
// nothing gets through either way any more, no rule can promise it (a last packet lost or
// not changes what one side knows and not what the other does): both stop at the last
// whole second they know both hold, and in the few cut-offs that fall within a packet's
// time of one side learning of a new second, one replay ends a second before the other.
// Those are counted, and each must still be the other's beginning.
TEST(OnlineMatch, AMatchCutOffLeavesBothSidesTheSameReplay) {
    testing_support::FixtureLevel level("online_cut");
    struct Case { Cut cut; const char* name; int matches; };
    const Case cases[] = {{Cut::Leaves, "the joiner leaves", 150},
                          {Cut::HostDeaf, "the host hears nothing more", 150},
                          {Cut::JoinDeaf, "the joiner hears nothing more", 150},
                          {Cut::Blackout, "nothing gets through either way", 300}};
    std::mt19937 moments(2718);
    for (const Case& c : cases) {
        int same = 0;
        for (int i = 0; i < c.matches; ++i) {
            const std::uint32_t oneWay = std::uniform_int_distribution<std::uint32_t>(5, 80)(moments);
            const int cutAt = std::uniform_int_distribution<int>(300, 11000)(moments);
            const std::uint64_t seed = 500 + std::uint64_t(i) * 7 + std::uint64_t(c.cut);
            const std::string what = std::string(c.name) + ", match " + std::to_string(i) +
                                     " (cut at " + std::to_string(cutAt) + " ms, " +
                                     std::to_string(oneWay) + " ms each way)";
            Played p;
            play(p, level, {oneWay, oneWay / 4, 0.20, 0.02}, seed, 12, cutAt, c.cut);
            ASSERT_TRUE(p.finished) << what;
            for (const Side& x : p.side) {
                EXPECT_NE(x.online->outcome(), OnlineOutcome::Finished) << what;
                match::Match check;
                replay::Verdict v = replay::verifyReplay(x.online->recording(), level.folder(), check);
                EXPECT_EQ(v.kind, replay::Verdict::Kind::Agrees) << what << ": " << v.reason;
                // The results shown are those of the recorded frames.
                EXPECT_EQ(x.live.frameNumber(), x.online->confirmedMatch().frameNumber()) << what;
            }
            const int ends[2] = {p.side[0].online->confirmedMatch().frameNumber(),
                                 p.side[1].online->confirmedMatch().frameNumber()};
            if (replay::toText(p.side[0].online->recording()) ==
                replay::toText(p.side[1].online->recording())) {
                ++same;
                EXPECT_EQ(p.side[0].result, p.side[1].result) << what;
                continue;
            }
            std::printf("%s: replays end at frames %d and %d\n", what.c_str(), ends[0], ends[1]);
            EXPECT_EQ(c.cut, Cut::Blackout) << what;
            // The frames both recorded are the same frames.
            const auto& shorter = p.side[ends[0] < ends[1] ? 0 : 1].online->recording().events;
            const auto& longer = p.side[ends[0] < ends[1] ? 1 : 0].online->recording().events;
            EXPECT_LE(std::abs(ends[0] - ends[1]), net::kChecksumInterval) << what;
            for (std::size_t e = 0; e < shorter.size() && e < longer.size(); ++e) {
                const replay::Event& a = shorter[e];
                if (a.kind == replay::Event::Kind::Escape) break;
                const replay::Event& b = longer[e];
                EXPECT_TRUE(a.kind == b.kind && a.frame == b.frame && a.input == b.input &&
                            a.checksum == b.checksum)
                    << what << ", line " << e;
            }
        }
        std::printf("%s: the same replay on both sides in %d of %d cut-offs\n", c.name, same,
                    c.matches);
        // At most one in twenty for the blackout (a matter of timing: fixed seeds make it
        // repeatable); every time otherwise, which the line above checks.
        EXPECT_GE(same * 20, c.matches * 19) << c.name;
    }
}

}  // namespace

// A player's input packed for the network comes back as it went; of the other side's, only
// what packing makes is taken (the session drops the packet of anything else).
TEST(OnlineMatch, InputsTravelAsTheMatchTakesThemAndNothingElse) {
    using play::RollbackMatch;
    match::PlayerInput in;
    in.push(match::Action::Fire, true);
    in.push(match::Action(0), false);  // code 0
    in.push(match::Action(2), true);
    EXPECT_EQ(RollbackMatch::unpack(RollbackMatch::pack(in)), in);
    EXPECT_TRUE(RollbackMatch::validInput(RollbackMatch::pack(in)));
    EXPECT_TRUE(RollbackMatch::pack({}).empty());
    struct Case { const char* what; std::array<std::uint8_t, net::kMaxInputBytes> bytes; };
    // Nibbles: the count, then the codes.
    const Case refused[] = {
        {"five actions", {0x15, 0x11, 0x11}},
        {"no such action", {0x51}},
        {"a code beyond the count", {0x11, 0x01}},
        {"a nibble beyond the four codes", {0x14, 0x11, 0x11}},
        {"a byte beyond the match's size", {0, 0, 0, 1}},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(RollbackMatch::validInput(net::InputBytes{c.bytes})) << c.what;
}

// The delay a player feels at no network latency: blue fires once; the frames (20 ms
// turns) until the shot shows in blue's own match and in yellow's. Both should be the
// input delay: the press goes out at once, and yellow, ahead of it or not, rolls back to
// show the shot where it is by then.
TEST(OnlineMatch, AShotShowsOnBothMachinesAfterTheInputDelay) {
    testing_support::FixtureLevel level("online_delay");
    nettest::MemoryLink wire({0, 0, 0.0, 0.0}, 5);
    match::MatchOptions o;
    o.timeLimit = 5;
    o.level = "fix";
    match::Match live[2];
    std::unique_ptr<OnlineMatch> online[2];
    net::SessionConfig config;
    for (int s = 0; s < 2; ++s) {
        ASSERT_TRUE(live[s].setUp(level.levelFile(), level.folder(), o, 5).ok);
        config.localPlayer = s;
        online[s] = std::make_unique<OnlineMatch>(live[s], wire.end(s), config);
    }
    const int pressTurn = 50;
    int shownAt[2] = {-1, -1};
    for (int turn = 0; turn < 150 && (shownAt[0] < 0 || shownAt[1] < 0); ++turn) {
        for (int s = 0; s < 2; ++s) {
            wire.setNow(std::uint32_t(turn * 20));
            match::PlayerInput in;
            if (s == 0 && turn == pressTurn) in.push(match::Action::Fire, true);
            if (s == 0 && turn == pressTurn + 1) in.push(match::Action::Fire, false);
            online[s]->tick(std::uint32_t(turn * 20), in);
            if (shownAt[s] < 0 && live[s].state().soldiers[0].shotActive) shownAt[s] = turn;
        }
    }
    ASSERT_GE(shownAt[0], 0);
    ASSERT_GE(shownAt[1], 0);
    std::printf("blue's shot shows %d frames after the press on blue's screen, %d on "
                "yellow's (input delay %d)\n",
                shownAt[0] - pressTurn, shownAt[1] - pressTurn, config.inputDelay);
    EXPECT_EQ(shownAt[0] - pressTurn, config.inputDelay);
    EXPECT_LE(shownAt[1] - pressTurn, config.inputDelay + 1);
}
