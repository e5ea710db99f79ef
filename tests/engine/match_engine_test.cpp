// The match as plain data: saved, restored, exchanged between two matches, advanced by
// frame inputs; and the sync test that makes rollback safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "match/clock_schedule.h"
#include "match/match.h"
#include "match/match_checksum.h"
#include "match/state_visit.h"
#include "support/fixture_level.h"

namespace {

using match::Action;
using match::Clock;
using match::FrameInput;
using testing_support::FixtureLevel;

// Random keys of both players, the clocks by the frame schedule.
class RandomKeys {
public:
    explicit RandomKeys(std::uint32_t seed) : rng_(seed) {}
    FrameInput next(int frame) {
        FrameInput in = match::ClockSchedule::ticksFor(frame);
        for (int player : {1, 2})
            while (pick() < 15 && !in.of(player).full())
                in.of(player).push(Action(pick() % 5), pick() < 60);
        return in;
    }

private:
    int pick() { return std::uniform_int_distribution<int>(0, 99)(rng_); }
    std::mt19937 rng_;
};

match::MatchOptions optionsFor(int i, const std::string& level) {
    match::MatchOptions o;
    o.sniper = i % 3 == 0;
    o.ctf = i % 3 == 2;
    o.guided = i % 2 == 0;
    o.clouds = i % 4 != 1;
    o.level = level;
    return o;
}

std::shared_ptr<const match::Level> shippedLevel(const std::string& name) {
    match::LevelLoadResult r = match::nacti(std::string(KELOVE_SOURCE_DIR) + "/data/" + name + ".kel",
                                            KELOVE_SOURCE_DIR);
    EXPECT_TRUE(r.ok) << r.message;
    return r.level;
}

TEST(PlainMatch, ASnapshotMovesAMatchToAnotherMatchOnTheSameLevel) {
    auto level = shippedLevel("icybridge");
    match::Match a, b;
    a.setUp(level, optionsFor(2, "icybridge"), 42);
    b.setUp(level, optionsFor(2, "icybridge"), 7);  // another seed: the snapshot brings its own
    RandomKeys keys(1);
    for (int f = 1; f <= 700; ++f) a.advance(keys.next(f));
    const match::Snapshot s = a.save();
    EXPECT_LE(sizeof s, 256u);
    b.load(s);
    EXPECT_EQ(b.checksum(), a.checksum());
    EXPECT_EQ(b.frameNumber(), 700);
    for (int f = 701; f <= 1400; ++f) {
        const FrameInput in = keys.next(f);
        a.advance(in);
        b.advance(in);
        ASSERT_EQ(a.checksum(), b.checksum()) << "frame " << f;
        ASSERT_EQ(a.events(), b.events()) << "frame " << f;
    }
    // And back: the first match, loaded with its own old snapshot, is where it was.
    a.load(s);
    EXPECT_EQ(a.checksum(), match::checksumOf(s.state));
}

// At every frame: save, advance N frames, load, advance the same N frames again; both runs
// must agree at every step, over random matches on both shipped levels in every mode.
TEST(PlainMatch, SyncTestSavingAndReplayingEveryFrameChangesNothing) {
    constexpr int kMatches = 200, kAhead = 8;
    const std::shared_ptr<const match::Level> levels[] = {shippedLevel("icybridge"),
                                                          shippedLevel("oldfarm")};
    long frames = 0;
    for (int i = 0; i < kMatches; ++i) {
        match::MatchOptions o = optionsFor(i, i % 2 ? "oldfarm" : "icybridge");
        o.timeLimit = 2 + i % 7;
        match::Match m;
        m.setUp(levels[i % 2], o, std::uint64_t(i) * 7919);
        RandomKeys keys{std::uint32_t(i)};
        std::vector<FrameInput> inputs;
        for (int f = 1; f <= (o.timeLimit + 1) * 50 + kAhead; ++f) inputs.push_back(keys.next(f));
        while (!m.over()) {
            const int at = m.frameNumber();
            const match::Snapshot saved = m.save();
            std::uint64_t first[kAhead];
            for (int k = 0; k < kAhead; ++k) {
                m.advance(inputs[std::size_t(at + k)]);
                first[k] = m.checksum();
            }
            m.load(saved);
            ASSERT_EQ(m.checksum(), match::checksumOf(saved.state));
            for (int k = 0; k < kAhead; ++k) {
                m.advance(inputs[std::size_t(at + k)]);
                ASSERT_EQ(m.checksum(), first[k]) << "match " << i << ", frame " << at + k + 1;
            }
            m.load(saved);
            m.advance(inputs[std::size_t(at)]);
            ++frames;
        }
    }
    EXPECT_GT(frames, kMatches * 100);
}

TEST(PlainMatch, OnceOverNothingChangesTheMatch) {
    auto level = shippedLevel("oldfarm");
    match::Match m;
    match::MatchOptions o = optionsFor(0, "oldfarm");  // sniper
    m.setUp(level, o, 3);
    m.state().player(1).score = 1;
    m.state().player(1).shotsFired = 2;
    const match::MatchResult first = m.end();
    EXPECT_EQ(first.blue, 50);
    const std::uint64_t sum = m.checksum();
    // A second end does not turn 50 % into 2500 %; clocks, keys and frames do nothing.
    EXPECT_EQ(m.end(), first);
    m.tick(Clock::Second);
    m.tick(Clock::Reload);
    m.input({1, Action::Fire, true});
    FrameInput in = match::ClockSchedule::ticksFor(50);
    in.of(1).push(Action::Up, true);
    m.advance(in);
    EXPECT_EQ(m.checksum(), sum);
    EXPECT_TRUE(m.events().empty());
    EXPECT_EQ(m.result(), first);
}

TEST(PlainMatch, TheCountdownEndsTheMatchOnTheTickAfterZero) {
    auto level = shippedLevel("icybridge");
    match::Match m;
    match::MatchOptions o;
    o.timeLimit = 2;
    m.setUp(level, o, 1);
    int frames = 0;
    for (int f = 1; !m.over() && f < 1000; ++f, ++frames) m.advance(match::ClockSchedule::ticksFor(f));
    EXPECT_EQ(frames, 150);  // 2, 1, 0 shown; the tick after 0 ends it
    EXPECT_EQ(m.frameNumber(), 150);
}

// A level made in memory plays without any file or picture service.
TEST(PlainMatch, ALevelMadeInMemoryPlays) {
    auto level = std::make_shared<match::Level>();
    level->name = "maze";
    level->objectCount = 1;
    level->objects[1] = {100, 20, 100, 40, 'z'};  // a wall across blue's way down
    match::Match m;
    m.setUp(level, {}, 9);
    FrameInput in;
    in.of(1).push(Action::Down, true);
    m.advance(in);
    for (int f = 2; f < 60; ++f) m.advance({});
    EXPECT_LT(m.state().player(1).soldierY, 100) << "the wall held him";
    EXPECT_GT(m.state().player(1).soldierY, 10) << "he walked";
}

TEST(PlainMatch, EventsAreThoseOfTheLastFrameStampedWithIt) {
    auto level = shippedLevel("icybridge");
    match::Match m;
    m.setUp(level, {}, 1);
    FrameInput fire;
    fire.of(2).push(Action::Fire, true);
    m.advance(fire);
    ASSERT_EQ(m.events().size(), 1u);
    EXPECT_EQ(m.events()[0], (match::GameEvent{1, match::EventKind::Shot, 2}));
    m.advance({});
    EXPECT_TRUE(m.events().empty());
    // A set-up starts afresh: no events of the last match are left.
    m.advance(fire);
    m.setUp(level, {}, 1);
    EXPECT_TRUE(m.events().empty());
}

// Every group of the checksum sees its fields, and only its own.
TEST(PlainMatch, ChecksumSeesEveryGroupAndNamesIt) {
    auto level = shippedLevel("icybridge");
    match::Match m;
    m.setUp(level, {}, 5);
    const match::MatchState fresh = m.state();
    const auto before = match::checksumGroups(fresh);
    struct Change {
        const char* group;
        void (*apply)(match::MatchState&);
    } changes[] = {
        {"blue position", [](match::MatchState& s) { s.player(1).facing = match::Dir::Left; }},
        {"yellow shot", [](match::MatchState& s) { s.player(2).shotY += 0.5f; }},
        {"blue state", [](match::MatchState& s) { s.player(1).hasPickup = true; }},
        {"yellow score", [](match::MatchState& s) { s.player(2).shownScore = 1; }},
        {"yellow ammunition", [](match::MatchState& s) { s.player(2).reloadShown = true; }},
        {"flags", [](match::MatchState& s) { s.blueFlagY -= 1; }},
        {"clouds", [](match::MatchState& s) { s.cloudX[1] += 1; }},
        {"clock and pickup", [](match::MatchState& s) { s.frame += 1; }},
        {"random generator", [](match::MatchState& s) { s.random.next(); }},
    };
    for (const Change& c : changes) {
        m.state() = fresh;
        c.apply(m.state());
        const auto after = match::checksumGroups(m.state());
        int differing = 0;
        for (int i = 0; i < match::kChecksumGroups; ++i)
            if (after[std::size_t(i)] != before[std::size_t(i)]) {
                ++differing;
                EXPECT_STREQ(match::kChecksumGroupNames[std::size_t(i)], c.group);
            }
        EXPECT_EQ(differing, 1) << c.group;
        EXPECT_NE(m.checksum(), match::checksumOf(fresh)) << c.group;
    }
    EXPECT_NE(match::dumpState(fresh).find("blue position.facing=down"), std::string::npos);
}

// The walk over the state names every byte of it but padding: a field of two bytes or more
// added to the state and forgotten in the walk leaves a hole wider than any padding.
struct Extent {
    const unsigned char* base;
    std::vector<std::pair<std::size_t, std::size_t>> fields;  // offset, size
    void group(int) {}
    template <typename T>
    void operator()(const char*, const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        // The generator's state is walked as a value; it lies inside the state all the same.
        if (p < base || p >= base + sizeof(match::MatchState)) return;
        fields.emplace_back(std::size_t(p - base), sizeof(T));
    }
};

TEST(PlainMatch, TheStateWalkLeavesNoFieldOut) {
    match::MatchState st;
    Extent e{reinterpret_cast<const unsigned char*>(&st), {}};
    match::visit(st, e);
    e.fields.emplace_back(offsetof(match::MatchState, random), sizeof(match::MatchRandom));
    std::sort(e.fields.begin(), e.fields.end());
    std::size_t end = 0;
    for (auto [offset, size] : e.fields) {
        ASSERT_GE(offset, end) << "two fields overlap at " << offset;
        // Padding is shorter than the widest alignment inside a soldier (a float's).
        EXPECT_LT(offset - end, 4u) << "a hole at " << end;
        end = offset + size;
    }
    EXPECT_LT(sizeof(match::MatchState) - end, 8u);
}

}  // namespace
