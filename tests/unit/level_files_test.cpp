// The two levels shipped in data/ load with the game's own loader, fill a sensible part
// of the object table, keep every object in the field and keep the fixed places free.
#include <gtest/gtest.h>

#include <string>

#include "match/level.h"
#include "match/level_loader.h"
#include "match/match_state.h"

namespace {

struct Box {
    const char* what;
    int x, y, w, h;
};

// Where the soldiers appear and the places of capture the flag; no level may put a
// soldier-stopping object on them.
const Box kFreePlaces[] = {
    {"blue start", 15, 10, 39, 39},   {"blue respawn", 15, 240, 39, 39},
    {"yellow start", 745, 480, 39, 39}, {"yellow respawn", 745, 240, 39, 39},
    {"blue zone", 0, 480, 53, 53},    {"yellow zone", 747, 0, 53, 53},
    {"blue flag", 8, 498, 36, 34},    {"yellow flag", 757, 5, 36, 34},
};

bool overlaps(const match::LevelObject& o, const Box& b) {
    return o.left < b.x + b.w && b.x < o.left + o.width && o.top < b.y + b.h &&
           b.y < o.top + o.height;
}

class LevelFile : public testing::TestWithParam<const char*> {};

TEST_P(LevelFile, LoadsWithSensibleObjects) {
    const std::string path = std::string(KELOVE_SOURCE_DIR) + "/data/" + GetParam() + ".kel";
    const auto result = match::nacti(path, KELOVE_SOURCE_DIR);
    ASSERT_TRUE(result) << result.message;
    const match::Level& level = *result.level;
    ASSERT_TRUE(level.background);
    EXPECT_EQ(level.background->width(), match::kFieldW);
    EXPECT_EQ(level.background->height(), match::kFieldH);
    ASSERT_GE(level.objectCount, 16);
    ASSERT_LE(level.objectCount, 65);
    // the pickup picture is drawn at object 16: it must be a place a soldier can step on
    EXPECT_EQ(level.objects[16].tag, 'b');
    for (int i = 0; i <= level.objectCount; ++i) {
        const match::LevelObject& o = level.objects[i];
        SCOPED_TRACE("object " + std::to_string(i));
        EXPECT_GT(o.width, 0);
        EXPECT_GT(o.height, 0);
        EXPECT_GE(o.left, 0);
        EXPECT_GE(o.top, 0);
        EXPECT_LE(o.left + o.width, match::kFieldW);
        EXPECT_LE(o.top + o.height, match::kFieldH);
        if (o.tag == 'b') continue;
        for (const Box& b : kFreePlaces) EXPECT_FALSE(overlaps(o, b)) << b.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFile, testing::Values("icybridge", "oldfarm"));

TEST(LevelFile, FarmRoofStandsOnOpenGround) {
    // Soldiers walk under the roof drawn at (225, 425), so nothing may stand there.
    const auto result = match::nacti(std::string(KELOVE_SOURCE_DIR) + "/data/oldfarm.kel",
                                     KELOVE_SOURCE_DIR);
    ASSERT_TRUE(result) << result.message;
    const match::Level& level = *result.level;
    const Box roof{"roof", 225, 425, 149, 52};
    for (int i = 0; i <= level.objectCount; ++i)
        EXPECT_FALSE(overlaps(level.objects[i], roof)) << "object " << i;
}

}  // namespace
