// The computer player in whole matches: it beats a button masher and its own easy level,
// it never stands about, and in ctf it brings the flag home, on the shipped levels and on
// a maze it has never seen.
#include <gtest/gtest.h>

#include "ai/tournament.h"
#include "match/level_loader.h"

namespace {

using ai::Difficulty;
using tournament::Outcome;

constexpr int kMatchSeconds = 60;
constexpr int kStillLimit = 5 * match::ClockSchedule::kFramesPerSecond;

std::shared_ptr<const match::Level> shippedLevel(const std::string& name) {
    match::LevelLoadResult r =
        match::nacti(std::string(KELOVE_SOURCE_DIR) + "/data/" + name + ".kel", KELOVE_SOURCE_DIR);
    EXPECT_TRUE(r.ok) << r.message;
    return r.level;
}

struct Setting {
    const char* level;
    bool sniper, ctf;
};
constexpr Setting kSettings[] = {{"icybridge", false, false}, {"oldfarm", false, false},
                                 {"icybridge", true, false},  {"oldfarm", true, false},
                                 {"icybridge", false, true},  {"oldfarm", false, true}};

match::MatchOptions optionsOf(const Setting& s) {
    match::MatchOptions o;
    o.level = s.level;
    o.sniper = s.sniper;
    o.ctf = s.ctf;
    o.timeLimit = kMatchSeconds;
    return o;
}

std::string describe(const Setting& s, int i, const Outcome& o) {
    return std::string(s.level) + (s.ctf ? " ctf" : s.sniper ? " sniper" : " classic") + " match " +
           std::to_string(i) + ": " + std::to_string(o.result.blue) + ":" + std::to_string(o.result.yellow);
}

// The computer against `against`, taking each colour in turn; counts its wins and checks
// that it never stood still too long, and that it won at least `leastPerSetting` of the
// matches of each level and mode (a pooled rate can hide one it always loses).
int computerWins(Difficulty d, const std::function<tournament::Player(std::uint64_t, int)>& against,
                 int perSetting, int& played, int leastPerSetting = 0) {
    int wins = 0;
    for (const Setting& s : kSettings) {
        auto level = shippedLevel(s.level);
        const int before = wins;
        for (int i = 0; i < perSetting; ++i) {
            const std::uint64_t seed = 1000 + std::uint64_t(i) * 7 + std::uint64_t(played);
            const int side = i % 2 == 0 ? 2 : 1;
            auto me = tournament::computer(d, seed, side);
            auto other = against(seed * 31 + 5, side == 1 ? 2 : 1);
            const Outcome o = side == 1 ? tournament::play(level, optionsOf(s), seed, me, other)
                                        : tournament::play(level, optionsOf(s), seed, other, me);
            wins += o.winner() == side;
            EXPECT_LE(o.longestStill[side - 1], kStillLimit) << describe(s, i, o);
            ++played;
        }
        EXPECT_GE(wins - before, leastPerSetting)
            << s.level << (s.ctf ? " ctf" : s.sniper ? " sniper" : " classic") << ": " << wins - before << " of "
            << perSetting;
    }
    return wins;
}

TEST(ComputerTournament, HardBeatsARandomButtonMasher) {
    int played = 0;
    const int wins = computerWins(
        Difficulty::Hard, [](std::uint64_t seed, int) { return tournament::random(seed); }, 4, played);
    EXPECT_GE(wins * 100, 95 * played) << wins << " of " << played;
}

TEST(ComputerTournament, HardBeatsEasy) {
    int played = 0;
    const int wins = computerWins(
        Difficulty::Hard,
        [](std::uint64_t seed, int side) { return tournament::computer(Difficulty::Easy, seed, side); }, 4,
        played, 2);
    EXPECT_GE(wins * 100, 70 * played) << wins << " of " << played;
}

// The computer's wins in `perLevel` matches on each shipped level in one mode, taking each
// colour in turn.
int winsOnShippedLevels(Difficulty d, bool sniper, bool ctf,
                        const std::function<tournament::Player(std::uint64_t, int)>& against, int perLevel) {
    int wins = 0;
    for (const char* name : {"icybridge", "oldfarm"}) {
        auto level = shippedLevel(name);
        for (int i = 0; i < perLevel; ++i) {
            const std::uint64_t seed = 2000 + std::uint64_t(i);
            const int side = i % 2 == 0 ? 2 : 1;
            auto me = tournament::computer(d, seed, side);
            auto other = against(seed * 31 + 5, 3 - side);
            const Outcome o = side == 1 ? tournament::play(level, optionsOf({name, sniper, ctf}), seed, me, other)
                                        : tournament::play(level, optionsOf({name, sniper, ctf}), seed, other, me);
            wins += o.winner() == side;
        }
    }
    return wins;
}

// A dodger who hunts the carrier down scores nothing himself: the computer must bring the
// flag home past him (it drew 0:0 on oldfarm when it walked his lines).
TEST(ComputerTournament, HardScoresInCtfAgainstAHunter) {
    const int wins = winsOnShippedLevels(
        Difficulty::Hard, false, true, [](std::uint64_t, int side) { return tournament::dodger(side); }, 4);
    EXPECT_GE(wins, 5) << wins << " of 8";
}

// Hard against medium on the shipped levels, four matches each: hard's wins of eight.
int hardWinsAgainstMedium(bool sniper, bool ctf) {
    return winsOnShippedLevels(
        Difficulty::Hard, sniper, ctf,
        [](std::uint64_t seed, int side) { return tournament::computer(Difficulty::Medium, seed, side); }, 4);
}

// In sniper the levels differ in care: hard waits for a sure shot, medium not always.
TEST(ComputerTournament, HardOutscoresMediumInSniper) {
    const int wins = hardWinsAgainstMedium(true, false);
    EXPECT_GE(wins, 5) << wins << " of 8";
}

// In classic hard keeps its magazine for shots that tell and keeps out of every line
// while it reloads: medium, wasting shots on one who steps aside, falls behind.
TEST(ComputerTournament, HardOutscoresMediumInClassic) {
    const int wins = hardWinsAgainstMedium(false, false);
    EXPECT_GE(wins, 7) << wins << " of 8";
}

// In ctf the duels over a carried flag decide: hard, counting on medium seeing its shot
// late, wins them and brings the flag home.
TEST(ComputerTournament, HardOutscoresMediumInCtf) {
    const int wins = hardWinsAgainstMedium(false, true);
    EXPECT_GE(wins, 6) << wins << " of 8";
}

TEST(ComputerTournament, ScoresInCtfAgainstAPassivePlayer) {
    int scored = 0, played = 0;
    for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard})
        for (const char* name : {"icybridge", "oldfarm"}) {
            auto level = shippedLevel(name);
            for (std::uint64_t seed : {11u, 12u}) {
                const Outcome o = tournament::play(level, optionsOf({name, false, true}), seed,
                                                   tournament::passive(), tournament::computer(d, seed, 2));
                scored += o.captures[1] > 0;
                EXPECT_LE(o.longestStill[1], kStillLimit) << name;
                ++played;
            }
        }
    EXPECT_GE(scored * 100, 90 * played) << scored << " of " << played;
}

TEST(ComputerTournament, FindsTheFlagThroughAMazeAndBringsItHome) {
    auto maze = tournament::mazeLevel();
    match::MatchOptions o;
    o.level = "maze";
    o.ctf = true;
    o.timeLimit = kMatchSeconds;
    for (Difficulty d : {Difficulty::Medium, Difficulty::Hard}) {
        const Outcome out = tournament::play(maze, o, 3, tournament::passive(), tournament::computer(d, 3, 2));
        EXPECT_GT(out.captures[1], 0) << "difficulty " << int(d);
        EXPECT_LE(out.longestStill[1], kStillLimit);
    }
}

}  // namespace

// Against players who fight back and react at once, on levels unlike the shipped ones.
// Statistics: a few matches a setting, checked in the normal build only.
namespace statistics {

struct Made {
    const char* level;
    bool sniper;
};
constexpr Made kMadeSettings[] = {{"field", false}, {"field", true}, {"rooms", false}, {"rooms", true}};

using Against = std::function<tournament::Player(int side)>;

// The computer's wins in `perSetting` matches of each setting, taking each colour in turn;
// no setting below `least`, never standing long, and never going back and forth on one
// spot for two seconds.
int winsAgainst(Difficulty d, const Against& against, int perSetting, int least) {
    int wins = 0;
    for (const Made& s : kMadeSettings) {
        auto level = tournament::madeLevel(s.level);
        match::MatchOptions o;
        o.level = s.level;
        o.sniper = s.sniper;
        o.timeLimit = kMatchSeconds;
        int here = 0;
        for (int i = 0; i < perSetting; ++i) {
            const std::uint64_t seed = 700 + std::uint64_t(i);
            const int side = i % 2 == 0 ? 2 : 1;
            auto me = tournament::computer(d, seed, side);
            auto other = against(3 - side);
            const Outcome out = side == 1 ? tournament::play(level, o, seed, me, other)
                                          : tournament::play(level, o, seed, other, me);
            here += out.winner() == side;
            EXPECT_LE(out.longestStill[side - 1], kStillLimit) << s.level;
            EXPECT_EQ(out.dithering[side - 1], 0) << s.level << ": back and forth on one spot from frame "
                                                  << out.ditherFrame[side - 1];
        }
        EXPECT_GE(here, least) << s.level << (s.sniper ? " sniper" : " classic") << ": " << here << " of "
                               << perSetting;
        wins += here;
    }
    return wins;
}

TEST(ComputerStatistics, HardBeatsADodgerWhoStepsAsideAtOnce) {
    winsAgainst(Difficulty::Hard, [](int side) { return tournament::dodger(side); }, 2, 2);
}

TEST(ComputerStatistics, HardBeatsACamper) {
    int wins = 0;
    for (const Made& s : kMadeSettings) {
        const char* name = s.level;
        match::MatchOptions o;
        o.level = name, o.sniper = s.sniper, o.timeLimit = kMatchSeconds;
        for (int side : {1, 2}) {
            auto me = tournament::computer(Difficulty::Hard, 900, side);
            const Outcome out = side == 1 ? tournament::play(tournament::madeLevel(name), o, 900, me, tournament::camper(2))
                                          : tournament::play(tournament::madeLevel(name), o, 900, tournament::camper(1), me);
            wins += out.winner() == side;
        }
    }
    EXPECT_GE(wins, 7) << wins << " of 8";
}

TEST(ComputerStatistics, EasyIsBeatenByTheDodger) {
    const int wins = winsAgainst(Difficulty::Easy, [](int side) { return tournament::dodger(side); }, 2, 0);
    EXPECT_LE(wins, 1) << wins << " of 8";
}

// Head to head the levels of play must feel apart: medium beats a beginner in every mode
// (easy sees late, aims standing and a little off, and loses its way in ctf).
TEST(ComputerStatistics, MediumBeatsEasyInEveryMode) {
    for (int mode = 0; mode < 3; ++mode) {
        const int wins = winsOnShippedLevels(
            Difficulty::Medium, mode == 1, mode == 2,
            [](std::uint64_t seed, int side) { return tournament::computer(Difficulty::Easy, seed, side); }, 4);
        EXPECT_GE(wins, 6) << (mode == 2 ? "ctf" : mode == 1 ? "sniper" : "classic") << ": " << wins << " of 8";
    }
}

// The scripted players' bearing: going back and forth within a few pixels shows up in the
// measure, standing still does not.
TEST(ComputerTournament, JitterTellsGoingBackAndForthFromStanding) {
    tournament::Jitter back, still;
    match::Soldier s;
    s.soldierX = 100, s.soldierY = 100;
    int dithered = 0, stood = 0;
    for (int i = 0; i < 3 * tournament::Jitter::kWindow; ++i) {
        s.soldierY = std::int16_t(100 + (i % 2) * 3);
        dithered += back.add(s);
        s.soldierY = 100;
        stood += still.add(s);
    }
    EXPECT_GT(dithered, 0);
    EXPECT_EQ(stood, 0);
}

}  // namespace statistics
