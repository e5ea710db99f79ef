// The developers' --match option: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "shell/direct_start.h"

namespace {

// Each row gives argv, whether a request comes back, whether an error is set, and the fields
// expected: seconds is kept as a string that defaults to "160", --windowed and --computer may come
// before or after --match, and a missing or unknown mode, a level that is empty or contains a
// path, and a missing or unknown --computer value are all refused.
TEST(DirectStart, ReadsTheRequestAndRefusesWhatIsNoLevelOrMode) {
    struct Row {
        std::vector<const char*> args;
        bool requested, refused;
        const char* level;
        const char* mode;
        const char* seconds;
        // These defaults let most rows leave out the two computer fields.
        const char* computer = "";
        bool bothComputers = false;
    };
    const Row rows[] = {
        {{"kelove"}, false, false, "", "", ""},
        {{"kelove", "--windowed"}, false, false, "", "", ""},
        {{"kelove", "--match", "oldfarm", "ctf"}, true, false, "oldfarm", "ctf", "160"},
        {{"kelove", "--windowed", "--match", "icybridge", "sniper", "30"}, true, false, "icybridge",
         "sniper", "30"},
        {{"kelove", "--match", "icybridge", "classic", "--windowed"}, true, false, "icybridge",
         "classic", "160"},
        {{"kelove", "--match", "icybridge"}, false, true, "", "", ""},
        {{"kelove", "--match", "icybridge", "deathmatch"}, false, true, "", "", ""},
        {{"kelove", "--match", "../../etc/passwd", "classic"}, false, true, "", "", ""},
        {{"kelove", "--match", "sub/level", "classic"}, false, true, "", "", ""},
        {{"kelove", "--match", "", "classic"}, false, true, "", "", ""},
        {{"kelove", "--match", "oldfarm", "ctf", "60", "--computer", "hard"}, true, false, "oldfarm",
         "ctf", "60", "hard"},
        {{"kelove", "--computer", "easy", "--match", "oldfarm", "classic"}, true, false, "oldfarm",
         "classic", "160", "easy"},
        {{"kelove", "--match", "oldfarm", "ctf", "--computer", "godlike"}, false, true, "", "", ""},
        {{"kelove", "--match", "oldfarm", "ctf", "--computer"}, false, true, "", "", ""},
        {{"kelove", "--match", "oldfarm", "ctf", "--computer-vs-computer"}, true, false, "oldfarm",
         "ctf", "160", "", true},
        {{"kelove", "--match", "oldfarm", "ctf", "--computer-vs-computer", "--computer", "easy"},
         true, false, "oldfarm", "ctf", "160", "easy", true},
    };
    for (const Row& row : rows) {
        std::vector<char*> argv;
        // The argv is built as main would receive it, with the literals cast to the char* that
        // parseDirectStart takes.
        for (const char* a : row.args) argv.push_back(const_cast<char*>(a));
        std::string error;
        auto d = shell::parseDirectStart(int(argv.size()), argv.data(), error);
        // The trace shows the third argument, which is the level in most rows that use --match.
        SCOPED_TRACE(row.args.size() > 2 ? row.args[2] : "(none)");
        EXPECT_EQ(d.has_value(), row.requested);
        EXPECT_EQ(!error.empty(), row.refused) << error;
        // A row without a request has no fields to check, refused or not.
        if (!d) continue;
        EXPECT_EQ(d->level, row.level);
        EXPECT_EQ(d->mode, row.mode);
        EXPECT_EQ(d->seconds, row.seconds);
        EXPECT_EQ(d->computer, row.computer);
        EXPECT_EQ(d->computerVsComputer, row.bothComputers);
    }
}

// The computer against itself: both sides at the level asked for, medium by default.
TEST(DirectStart, TheComputerAgainstItselfPlaysBothSides) {
    shell::DirectStart d;
    d.level = "oldfarm", d.mode = "classic", d.computerVsComputer = true;
    // With computerVsComputer set and no level given, both sides get Medium; asking for "hard"
    // gives Hard to both; without computerVsComputer, computerBlue stays empty.
    play::MatchSetup s = shell::directSetup(d, "/games/kelove");
    EXPECT_EQ(s.computer, ai::Difficulty::Medium);
    EXPECT_EQ(s.computerBlue, ai::Difficulty::Medium);
    d.computer = "hard";
    s = shell::directSetup(d, "/games/kelove");
    EXPECT_EQ(s.computer, ai::Difficulty::Hard);
    EXPECT_EQ(s.computerBlue, ai::Difficulty::Hard);
    d.computerVsComputer = false;
    EXPECT_FALSE(shell::directSetup(d, "/games/kelove").computerBlue.has_value());
}

}  // namespace
