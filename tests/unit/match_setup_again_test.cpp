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
    match::FrameInput shoot;
    shoot.of(1).push(match::Action::Right, true);
    shoot.of(1).push(match::Action::Fire, true);
    used.advance(shoot);
    ASSERT_EQ(used.events().size(), 1u);
    for (int i = 0; i < 60; ++i) used.advance({});
    ASSERT_FALSE(used.state().player(1).shotActive);
    ASSERT_TRUE(used.setUp(level("oldfarm"), KELOVE_SOURCE_DIR, options, 9).ok);

    match::Match fresh;
    ASSERT_TRUE(fresh.setUp(level("oldfarm"), KELOVE_SOURCE_DIR, options, 9).ok);
    const auto a = match::checksumGroups(used.state()), b = match::checksumGroups(fresh.state());
    for (int g = 0; g < match::kChecksumGroups; ++g)
        EXPECT_EQ(a[g], b[g]) << match::kChecksumGroupNames[g];
    EXPECT_EQ(used.checksum(), fresh.checksum());
    EXPECT_TRUE(used.events().empty());
    // The level is held beside the state: the new one whole, nothing of the larger one.
    const match::Level &l = used.level(), &m = fresh.level();
    EXPECT_EQ(l.name, "oldfarm");
    EXPECT_EQ(l.objectCount, m.objectCount);
    EXPECT_EQ(l.objects, m.objects);
    EXPECT_EQ(l.picturePath, m.picturePath);
    ASSERT_TRUE(l.background && m.background);
    EXPECT_TRUE(l.background->pixels() == m.background->pixels());
}

}  // namespace
