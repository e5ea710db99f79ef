// A match set up a second time must equal a freshly made one: replays are recorded on the
// game screen's one match, used again and again, and checked on a fresh one.
#include <gtest/gtest.h>

#include <string>

#include "match/match.h"
#include "match/match_checksum.h"

namespace {

std::string level(const char* name) { return std::string(KELOVE_SOURCE_DIR) + "/data/" + name + ".kel"; }

TEST(MatchSetUpAgain, LeavesNothingOfTheLevelOrMatchBefore) {
    match::MatchOptions options;
    options.level = "oldfarm";
    // A larger level first, and a shot that flew and ended.
    match::Match used;
    ASSERT_TRUE(used.setUp(level("icybridge"), KELOVE_SOURCE_DIR, {}, 7).ok);
    used.input({1, match::Action::Right, true});
    used.input({1, match::Action::Fire, true});
    for (int i = 0; i < 60; ++i) used.frame();
    ASSERT_FALSE(used.state().player(1).shotActive);
    ASSERT_TRUE(used.setUp(level("oldfarm"), KELOVE_SOURCE_DIR, options, 9).ok);

    match::Match fresh;
    ASSERT_TRUE(fresh.setUp(level("oldfarm"), KELOVE_SOURCE_DIR, options, 9).ok);
    const auto a = match::checksumGroups(used.state()), b = match::checksumGroups(fresh.state());
    for (int g = 0; g < match::kChecksumGroups; ++g)
        EXPECT_EQ(a[g], b[g]) << match::kChecksumGroupNames[g];
}

}  // namespace
