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

#include "match/match.h"
#include "replay/replay_files.h"
#include "replay/replay_recorder.h"
#include "replay/replay_text.h"
#include "replay/replay_verify.h"
#include "support/fixture_level.h"

namespace {

using match::Action;
using match::Clock;
using replay::Phase;
using replay::Verdict;
using testing_support::FixtureLevel;

// Plays one match with random inputs the way the game screen's loop delivers them: events
// before each frame is drawn and after it is advanced, the clocks at their rates.
class RandomPlayer {
public:
    RandomPlayer(std::uint32_t seed) : rng_(seed) {}

    replay::Replay play(match::Match& m, const FixtureLevel& level, match::MatchOptions o) {
        const std::uint64_t seed = rng_();
        EXPECT_TRUE(m.setUp(level.levelFile(), level.folder(), o, seed).ok);
        replay::Recorder rec;
        rec.start(m, level.levelFile(), level.folder() + "/gfx/fix.bmp", seed, "2026-12-13T00:00:00Z");
        for (int f = 1; !m.over(); ++f) {
            events(m, rec, Phase::BeforeDraw, f);
            if (m.over()) break;
            m.frame();
            events(m, rec, Phase::AfterUpdate, f);
        }
        return rec.replay();
    }

private:
    void events(match::Match& m, replay::Recorder& rec, Phase p, int f) {
        std::uniform_int_distribution<int> pick(0, 99);
        if (pick(rng_) < 15) {
            match::PlayerAction a{1 + pick(rng_) % 2, Action(pick(rng_) % 5), pick(rng_) < 60};
            rec.action(m, p, a);
            m.input(a);
        }
        // Each clock fires in one of the two halves of its frames.
        const bool half = (f % 2 == 0) == (p == Phase::AfterUpdate);
        if (f % 50 == 0 && half && !tick(m, rec, p, Clock::Second)) return;
        if (f % 75 == 0 && half) tick(m, rec, p, Clock::Reload);
        if (f % 1000 == 0 && half) tick(m, rec, p, Clock::Pickup);
        if (half) tick(m, rec, p, Clock::Cloud);
        if (pick(rng_) == 0 && pick(rng_) < 2) {  // now and then somebody gives up
            rec.escape(m, p);
            rec.end(m, p, m.end());
        }
    }
    bool tick(match::Match& m, replay::Recorder& rec, Phase p, Clock c) {
        rec.tick(m, p, c);
        if (!m.tick(c)) {
            rec.end(m, p, m.end());
            return false;
        }
        if (c == Clock::Second) rec.sum(m, p);
        return true;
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
    for (auto& e : r.events)
        if (e.kind == replay::Event::Kind::Action && e.frame > 300 && e.action.pressed &&
            e.action.action == Action::Up) {
            e.action.action = Action::Down;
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
    other.header.levelFile = "../data/fix.kel";
    EXPECT_EQ(replay::verifyReplay(other, level.folder(), m).kind, Verdict::Kind::Unusable);
    other.header.levelFile = "gone.kel";
    Verdict missing = replay::verifyReplay(other, level.folder(), m);
    EXPECT_EQ(missing.kind, Verdict::Kind::Unusable);
    EXPECT_NE(missing.reason.find("missing"), std::string::npos);

    std::ofstream(level.levelFile(), std::ios::app) << "; edited\n";
    Verdict changed = replay::verifyReplay(r, level.folder(), m);
    EXPECT_EQ(changed.kind, Verdict::Kind::Unusable);
    EXPECT_NE(changed.reason.find("changed"), std::string::npos);
}

TEST(MatchEngine, TheSameSeedAndInputsGiveTheSameMatchDrawnOrNot) {
    FixtureLevel level("drawn");
    match::Match drawn, undrawn;
    match::MatchOptions o;
    o.level = "fix";
    ASSERT_TRUE(drawn.setUp(level.levelFile(), level.folder(), o, 99).ok);
    ASSERT_TRUE(undrawn.setUp(level.levelFile(), level.folder(), o, 99).ok);
    EXPECT_EQ(drawn.checksum(), undrawn.checksum());
    int painted = 0;
    for (int f = 0; f < 3000; ++f) {  // long enough for clouds to drift off and come back
        for (auto* m : {&drawn, &undrawn}) {
            m->cloudTick();
            m->cloudTick();
            if (f == 10) m->input({1, Action::Right, true});
            if (f == 20) m->input({2, Action::Fire, true});
        }
        drawn.frame({}, [&](const match::MatchState&) { ++painted; });
        undrawn.frame();
        ASSERT_EQ(drawn.checksum(), undrawn.checksum()) << "frame " << f;
    }
    EXPECT_EQ(painted, 3000);
    EXPECT_LT(drawn.state().cloud1X, 820);  // every cloud has been set back at least once
}

TEST(MatchEngine, ChecksumSeesEveryGroupAndNamesIt) {
    FixtureLevel level("groups");
    match::Match m;
    match::MatchOptions o;
    o.level = "fix";
    ASSERT_TRUE(m.setUp(level.levelFile(), level.folder(), o, 5).ok);
    const auto before = match::checksumGroups(m.state());
    const std::uint64_t whole = m.checksum();
    // Each change is made on a fresh set-up of the same match (a copy of the state would
    // point into the original's pictures).
    struct Change {
        const char* group;
        std::function<void(match::MatchState&)> apply;
    } changes[] = {
        {"blue position", [](auto& s) { s.player(1).soldierX += 3; }},
        {"yellow shot", [](auto& s) { s.player(2).shotY += 0.5f; }},
        {"blue state", [](auto& s) { s.player(1).hasPickup = true; }},
        {"yellow score", [](auto& s) { s.player(2).shotsFired = 1; }},
        {"yellow ammunition", [](auto& s) { s.znaboje.text = "nabíjím"; }},
        {"flags", [](auto& s) { s.blueFlagY -= 1; }},
        {"clouds", [](auto& s) { s.cloud2X += 1; }},
        {"clock and pickup", [](auto& s) { s.secondsLeft -= 1; }},
        {"random generator", [](auto& s) { s.random.next(); }},
        {"level and options", [](auto& s) { s.objects[2].tag = 'm'; }},
    };
    for (const Change& c : changes) {
        ASSERT_TRUE(m.setUp(level.levelFile(), level.folder(), o, 5).ok);
        c.apply(m.state());
        const auto after = match::checksumGroups(m.state());
        int differing = 0;
        for (int i = 0; i < match::kChecksumGroups; ++i)
            if (after[i] != before[i]) {
                ++differing;
                EXPECT_STREQ(match::kChecksumGroupNames[i], c.group);
            }
        EXPECT_EQ(differing, 1) << c.group;
        EXPECT_NE(m.checksum(), whole) << c.group;
    }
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
    r.header.options.level = "oldfarm";
    r.header.options.ctf = true;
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
