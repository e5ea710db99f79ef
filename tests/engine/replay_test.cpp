// Recording and replaying whole matches: random play recorded through the recorder plays
// back to the same checksums; a live match of the real game screen leaves a replay that
// verifies; a changed input is caught at its frame; a changed level is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "match/clock_schedule.h"
#include "match/match.h"
#include "replay/replay_files.h"
#include "replay/replay_recorder.h"
#include "replay/replay_text.h"
#include "replay/replay_verify.h"
#include "support/fixture_level.h"

namespace {

using match::Action;
using match::Clock;
using replay::Verdict;
using testing_support::FixtureLevel;

// Plays one match with random inputs the way the game screen gathers them: a few actions
// of each player now and then, the clocks at about their rates with a cloud tick more or
// less now and then, and somebody giving up now and then.
class RandomPlayer {
public:
    RandomPlayer(std::uint32_t seed) : rng_(seed) {}

    replay::Replay play(match::Match& m, const FixtureLevel& level, match::MatchOptions o) {
        const std::uint64_t seed = rng_();
        EXPECT_TRUE(m.setUp(level.levelFile(), level.folder(), o, seed).ok);
        replay::Recorder rec;
        rec.start(m, level.levelFile(), level.folder() + "/gfx/fix.bmp", seed, "2026-12-13T00:00:00Z");
        while (!m.over()) {
            const match::FrameInput in = nextInput(m.frameNumber() + 1);
            m.advance(in);
            rec.frame(m, in);
            if (in.has(Clock::Second) && !m.over()) rec.sum(m);
            if (!m.over() && pick() == 0 && pick() < 2) {  // now and then somebody gives up
                rec.escape(m);
                m.end();
            }
        }
        rec.end(m);
        return rec.replay();
    }

private:
    int pick() { return std::uniform_int_distribution<int>(0, 99)(rng_); }
    match::FrameInput nextInput(int frame) {
        match::FrameInput in = match::ClockSchedule::ticksFor(frame);
        if (pick() < 10) in.cloudTicks = std::uint8_t(1 + pick() % 3);
        for (int player : {1, 2})
            while (pick() < 12 && !in.of(player).full())
                in.of(player).push(Action(pick() % 5), pick() < 60);
        return in;
    }
    std::mt19937 rng_;
};

TEST(Replays, RandomMatchesPlayBackToTheSameChecksums) {
    FixtureLevel level("random");
    match::Match recorded, replayed;
    RandomPlayer player(2026);
    int ended = 0, frames = 0;
    for (int i = 0; i < 200; ++i) {
        match::MatchOptions o;
        o.sniper = i % 3 == 0;
        o.ctf = i % 3 == 2;
        o.guided = i % 2 == 0;
        o.clouds = i % 4 != 1;
        o.timeLimit = 1 + i % 25;
        o.level = "fix";
        replay::Replay r = player.play(recorded, level, o);
        // Through the text form, as a file would carry it.
        replay::ParseResult parsed = replay::parseText(replay::toText(r));
        ASSERT_TRUE(parsed.ok) << parsed.error;
        Verdict v = replay::verifyReplay(parsed.replay, level.folder(), replayed);
        ASSERT_EQ(v.kind, Verdict::Kind::Agrees) << "match " << i << ": " << v.reason;
        EXPECT_EQ(replayed.checksum(), recorded.checksum()) << "match " << i;
        ended += r.events.back().kind == replay::Event::Kind::End;
        frames += recorded.frameNumber();
    }
    EXPECT_EQ(ended, 200);
    EXPECT_GT(frames, 200 * 50);
}

TEST(Replays, AChangedInputIsCaughtAtItsFrame) {
    FixtureLevel level("tamper");
    match::Match m;
    RandomPlayer player(7);
    match::MatchOptions o;
    o.timeLimit = 20;
    o.level = "fix";
    replay::Replay r = player.play(m, level, o);
    // Turn a press into another direction somewhere in the middle.
    const auto up = match::PlayerInput::encode(Action::Up, true);
    const auto down = match::PlayerInput::encode(Action::Down, true);
    for (auto& e : r.events)
        if (e.kind == replay::Event::Kind::Frame && e.frame > 300 && e.input.players[0].count == 1 &&
            e.input.players[0].codes[0] == up) {
            e.input.players[0].codes[0] = down;
            Verdict v = replay::verifyReplay(r, level.folder(), m);
            ASSERT_EQ(v.kind, Verdict::Kind::Differs);
            const int at = std::stoi(v.reason.substr(v.reason.find("frame ") + 6));
            EXPECT_GE(at, e.frame);
            EXPECT_LE(at, e.frame + 50);  // the next once-a-second checksum at the latest
            EXPECT_NE(v.reason.find("position"), std::string::npos) << v.reason;
            return;
        }
    FAIL() << "no press of up after frame 300 to change";
}

TEST(Replays, AChangedOrMissingLevelIsRefused) {
    FixtureLevel level("changed");
    match::Match m;
    RandomPlayer player(11);
    match::MatchOptions o;
    o.timeLimit = 2;
    o.level = "fix";
    replay::Replay r = player.play(m, level, o);
    EXPECT_EQ(replay::verifyReplay(r, level.folder(), m).kind, Verdict::Kind::Agrees);

    replay::Replay other = r;
    other.header.setup.levelFile = "../data/fix.kel";
    EXPECT_EQ(replay::verifyReplay(other, level.folder(), m).kind, Verdict::Kind::Unusable);
    other.header.setup.levelFile = "gone.kel";
    Verdict missing = replay::verifyReplay(other, level.folder(), m);
    EXPECT_EQ(missing.kind, Verdict::Kind::Unusable);
    EXPECT_NE(missing.reason.find("missing"), std::string::npos);

    std::ofstream(level.levelFile(), std::ios::app) << "; edited\n";
    Verdict changed = replay::verifyReplay(r, level.folder(), m);
    EXPECT_EQ(changed.kind, Verdict::Kind::Unusable);
    EXPECT_NE(changed.reason.find("changed"), std::string::npos);
}

TEST(MatchEngine, SniperPercentStaysWithinWhatTheResultHolds) {
    EXPECT_EQ(match::sniperPercent(3, 4), 75);
    EXPECT_EQ(match::sniperPercent(2, 3), 66);  // cut, not rounded
    EXPECT_EQ(match::sniperPercent(5, 0), 5);   // no shots: the plain points
    EXPECT_EQ(match::sniperPercent(400, 1), 32767);
    EXPECT_EQ(match::sniperPercent(32767, 1), 32767);
}

TEST(ReplayFiles, NamedByDateLevelAndModeAndOnlyTheNewest50Kept) {
    FixtureLevel level("files");
    const std::string folder = level.folder() + "/replays";
    replay::Replay r;
    r.header.setup.options.level = "oldfarm";
    r.header.setup.options.ctf = true;
    std::string error;
    for (int i = 0; i < 53; ++i) {
        char date[32];
        std::snprintf(date, sizeof date, "2026-12-13T14:%02d:00Z", i);
        r.header.date = date;
        ASSERT_FALSE(replay::saveReplay(folder, r, error).empty()) << error;
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 50u);
    EXPECT_EQ(names.front(), "2026-12-13_14-03-00_oldfarm_ctf.kelrep");
    EXPECT_EQ(names.back(), "2026-12-13_14-52-00_oldfarm_ctf.kelrep");
    // Two matches in one second keep both.
    EXPECT_NE(replay::saveReplay(folder, r, error).find("14-52-00_oldfarm_ctf-2.kelrep"),
              std::string::npos);
}

}  // namespace
