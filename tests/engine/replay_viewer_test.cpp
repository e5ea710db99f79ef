// Watching a replay as a video player: a jump back of 10 s leaves the match exactly where
// playing the recording from its start to that frame leaves it (the committed recordings
// of the first format and a fresh one of the second), and the speeds play 1, 2 or 4
// recorded frames to a frame of the clock, none while paused.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "match/clock_schedule.h"
#include "replay/replay_files.h"
#include "replay/replay_recorder.h"
#include "replay/replay_setup.h"
#include "replay/replay_text.h"
#include "replay/replay_viewer.h"

namespace {

using replay::PlayedFrame;
using replay::Viewer;

const std::string kProgramFolder = KELOVE_SOURCE_DIR;

replay::Replay committed(const std::string& name) {
    std::string text, error;
    EXPECT_TRUE(replay::readReplayFile(kProgramFolder + "/tests/replays/" + name, text, error))
        << error;
    replay::ParseResult p = replay::parseText(text);
    EXPECT_TRUE(p.ok) << name << ": " << p.error;
    return p.replay;
}

// A match of the shipped level with random keys, recorded as the game records now.
replay::Replay recordedNow(std::uint32_t seed) {
    match::Match m;
    match::MatchOptions o;
    o.ctf = true;
    o.level = "oldfarm";
    o.timeLimit = 40;
    const std::string levelFile = kProgramFolder + "/data/oldfarm.kel";
    EXPECT_TRUE(m.setUp(levelFile, kProgramFolder, o, seed).ok);
    replay::Recorder rec;
    rec.start(m, levelFile, kProgramFolder + "/gfx/oldfarm.png", seed, "2026-12-13T10:00:00Z");
    std::mt19937 rng(seed);
    auto pick = [&] { return std::uniform_int_distribution<int>(0, 99)(rng); };
    while (!m.over()) {
        match::FrameInput in = match::ClockSchedule::ticksFor(m.frameNumber() + 1);
        for (int player : {1, 2})
            while (pick() < 15 && !in.of(player).full())
                in.of(player).push(match::Action(pick() % 5), pick() < 60);
        m.advance(in);
        rec.frame(m, in);
        if (in.has(match::Clock::Second) && !m.over()) rec.sum(m);
    }
    rec.end(m);
    EXPECT_EQ(rec.replay().version, 2);
    return rec.replay();
}

void setUp(const replay::Replay& r, match::Match& m) {
    const replay::Verdict v = replay::setUpFor(r.header.setup, kProgramFolder, m);
    ASSERT_EQ(v.kind, replay::Verdict::Kind::Agrees) << v.reason;
}

// The checksum after each frame ([0]: the set-up) when the recording is played straight,
// and last the one at its end (an Escape ends a match within its last frame).
std::vector<std::uint64_t> straightChecksums(const replay::Replay& r) {
    match::Match m;
    setUp(r, m);
    replay::Playback p(r);
    std::vector<std::uint64_t> sums{m.checksum()};
    for (;;) {
        const PlayedFrame f = p.nextFrame(m);
        EXPECT_TRUE(f.mismatch.empty()) << f.mismatch;
        if (m.frameNumber() == int(sums.size())) sums.push_back(m.checksum());
        if (f.ended) break;
    }
    sums.push_back(m.checksum());
    return sums;
}

struct Case {
    std::string name;
    replay::Replay recording;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const char* f : {"icybridge_classic.kelrep", "icybridge_ctf.kelrep", "oldfarm_sniper.kelrep"})
        all.push_back({f, committed(f)});
    all.push_back({"recorded now", recordedNow(2026)});
    return all;
}

TEST(ReplayViewer, JumpingBackLeavesTheMatchAsPlayingFromTheStartDoes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint64_t> sums = straightChecksums(c.recording);
        const int last = int(sums.size()) - 2;
        ASSERT_GT(last, 1200);
        match::Match m;
        setUp(c.recording, m);
        Viewer v(c.recording, m);
        v.setSpeed(4);
        // Watched to a frame between two snapshots, then 10 s back, twice in a row, then
        // on again: every frame after a jump agrees with the straight run.
        while (m.frameNumber() < 1137) v.tick(m, nullptr);
        const int from = m.frameNumber();
        EXPECT_EQ(v.jumpBack(m, 10), from - 500);
        EXPECT_EQ(m.checksum(), sums[std::size_t(from - 500)]);
        EXPECT_EQ(v.jumpBack(m, 10), from - 1000);
        EXPECT_EQ(m.checksum(), sums[std::size_t(from - 1000)]);
        v.setSpeed(1);
        for (int i = 0; i < 700; ++i) {
            v.tick(m, nullptr);
            ASSERT_EQ(m.checksum(), sums[std::size_t(m.frameNumber())]) << "frame " << m.frameNumber();
        }
        // Less than 10 s from the start goes back to the start.
        EXPECT_EQ(v.jumpBack(m, 30), 0);
        EXPECT_EQ(m.checksum(), sums[0]);
        // And watched to its end from there, it ends where the recording does, agreeing.
        v.setSpeed(4);
        bool disagreed = false;
        while (!v.ended())
            v.tick(m, [&](const PlayedFrame& f) { disagreed |= !f.mismatch.empty(); });
        EXPECT_FALSE(disagreed);
        EXPECT_EQ(m.frameNumber(), last);
        EXPECT_EQ(m.checksum(), sums.back());
        EXPECT_EQ(v.snapshots(), std::size_t(last / Viewer::kSnapshotEvery + 1));
    }
}

TEST(ReplayViewer, SpeedsPlayOneTwoOrFourFramesATickAndPauseNone) {
    const replay::Replay r = recordedNow(7);
    match::Match m;
    setUp(r, m);
    Viewer v(r, m);
    struct Step {
        int speed;
        bool pause;  // toggled before the tick
        int played;
    } steps[] = {{1, false, 1}, {2, false, 2}, {4, false, 4}, {4, true, 0},
                 {1, false, 0}, {2, true, 2},  {3, false, 2}, {1, false, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE("speed " + std::to_string(s.speed));
        v.setSpeed(s.speed);
        if (s.pause) v.togglePause();
        const int before = m.frameNumber();
        std::vector<int> frames;  // the frame the match stands at as each is handed over
        EXPECT_EQ(v.tick(m, [&](const PlayedFrame&) { frames.push_back(m.frameNumber()); }), s.played);
        EXPECT_EQ(m.frameNumber(), before + s.played);
        ASSERT_EQ(int(frames.size()), s.played);
        for (int i = 0; i < s.played; ++i) EXPECT_EQ(frames[std::size_t(i)], before + i + 1);
    }
    // Paused, a jump back still goes back (and stays paused).
    v.togglePause();
    ASSERT_TRUE(v.paused());
    EXPECT_EQ(v.jumpBack(m, 10), 0);
    EXPECT_EQ(v.tick(m, nullptr), 0);
    // The speed cycles 1, 2, 4, 1; at the end a tick plays only up to the last frame.
    v.togglePause();
    v.setSpeed(1);
    v.nextSpeed();
    EXPECT_EQ(v.speed(), 2);
    v.nextSpeed();
    EXPECT_EQ(v.speed(), 4);
    int total = 0, ticks = 0;
    while (!v.ended()) total += v.tick(m, nullptr), ++ticks;
    EXPECT_EQ(total, m.frameNumber());
    EXPECT_EQ(ticks, (total + 3) / 4);
    EXPECT_EQ(v.tick(m, nullptr), 0);
    v.nextSpeed();
    EXPECT_EQ(v.speed(), 1);
}

}  // namespace
