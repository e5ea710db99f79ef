// Every start and respawn point of the shipped levels can be reached, and no open ground
// is out of every soldier's reach: a walk over all positions a soldier can stand at, from
// the blue start, taking each step with the game's own movement rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "match/geometry.h"
#include "match/level_loader.h"
#include "match/match_state.h"
#include "match/movement.h"

namespace {

using match::kFieldH;
using match::kFieldW;
using match::kSoldierH;
using match::kSoldierW;

constexpr int kMaxX = kFieldW - kSoldierW, kMaxY = kFieldH - kSoldierH;

struct Point {
    const char* what;
    int x, y;
};
const Point kStarts[] = {{"blue start", 15, 10},
                         {"blue respawn", 15, 240},
                         {"yellow start", 745, 480},
                         {"yellow respawn", 745, 240}};

// Where the blue soldier can get to from (x, y), alone on the field, one step at a time.
std::vector<bool> reachableFrom(const match::Level& level, int x, int y) {
    std::vector<bool> seen(std::size_t(kMaxX + 1) * (kMaxY + 1));
    auto at = [](int px, int py) { return std::size_t(py) * (kMaxX + 1) + std::size_t(px); };
    std::vector<std::pair<int, int>> todo{{x, y}};
    seen[at(x, y)] = true;
    match::MatchState state;
    match::Soldier& blue = state.player(1);
    state.other(1).dead = true;  // the other soldier stands in nobody's way
    using match::Dir;
    const std::pair<Dir, Dir> moves[] = {
        {Dir::Up, Dir::None}, {Dir::Down, Dir::None}, {Dir::None, Dir::Left}, {Dir::None, Dir::Right}};
    while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        for (const auto& [v, h] : moves) {
            blue.soldierX = std::int16_t(px);
            blue.soldierY = std::int16_t(py);
            blue.moveV = v;
            blue.moveH = h;
            match::moveSoldier(state, level, 1);
            const int nx = blue.soldierX, ny = blue.soldierY;
            if (nx < 0 || ny < 0 || nx > kMaxX || ny > kMaxY) {
                ADD_FAILURE() << "a step left the field at (" << nx << ", " << ny << ")";
                continue;
            }
            if (seen[at(nx, ny)]) continue;
            seen[at(nx, ny)] = true;
            todo.emplace_back(nx, ny);
        }
    }
    return seen;
}

// The starts no soldier gets within 2 pixels of (steps are 3 pixels long).
std::vector<std::string> startsOutOfReach(const std::vector<bool>& seen) {
    std::vector<std::string> out;
    for (const Point& p : kStarts) {
        bool near = false;
        for (int y = std::max(p.y - 2, 0); y <= std::min(p.y + 2, kMaxY); ++y)
            for (int x = std::max(p.x - 2, 0); x <= std::min(p.x + 2, kMaxX); ++x)
                near = near || seen[std::size_t(y) * (kMaxX + 1) + std::size_t(x)];
        if (!near) out.push_back(p.what);
    }
    return out;
}

// How many pixels that no solid object covers lie under no reachable soldier.
int openPixelsOutOfReach(const match::Level& level, const std::vector<bool>& seen) {
    std::vector<int> covered(std::size_t(kFieldW + 1) * (kFieldH + 1));
    auto cell = [](int x, int y) { return std::size_t(y) * (kFieldW + 1) + std::size_t(x); };
    for (int y = 0; y <= kMaxY; ++y)
        for (int x = 0; x <= kMaxX; ++x)
            if (seen[std::size_t(y) * (kMaxX + 1) + std::size_t(x)]) {
                ++covered[cell(x, y)];
                --covered[cell(x + kSoldierW, y)];
                --covered[cell(x, y + kSoldierH)];
                ++covered[cell(x + kSoldierW, y + kSoldierH)];
            }
    for (int y = 0; y <= kFieldH; ++y)  // running sums turn the corner marks into counts
        for (int x = 0; x <= kFieldW; ++x) {
            if (x > 0) covered[cell(x, y)] += covered[cell(x - 1, y)];
            if (y > 0) covered[cell(x, y)] += covered[cell(x, y - 1)];
            if (x > 0 && y > 0) covered[cell(x, y)] -= covered[cell(x - 1, y - 1)];
        }
    int missed = 0;
    for (int y = 0; y < kFieldH; ++y)
        for (int x = 0; x < kFieldW; ++x) {
            bool solid = false;
            for (int i = 0; i <= level.objectCount && !solid; ++i) {
                const match::LevelObject& o = level.objects[std::size_t(i)];
                solid = o.tag != 'b' && o.left <= x && x < o.left + o.width && o.top <= y &&
                        y < o.top + o.height;
            }
            missed += !solid && covered[cell(x, y)] <= 0;
        }
    return missed;
}

class ShippedLevel : public testing::TestWithParam<const char*> {};

TEST_P(ShippedLevel, EveryStartIsReachedAndNoOpenGroundIsOutOfReach) {
    const std::string path = std::string(KELOVE_SOURCE_DIR) + "/data/" + GetParam() + ".kel";
    const auto loaded = match::nacti(path, KELOVE_SOURCE_DIR);
    ASSERT_TRUE(loaded) << loaded.message;
    const std::vector<bool> seen = reachableFrom(*loaded.level, kStarts[0].x, kStarts[0].y);
    EXPECT_EQ(startsOutOfReach(seen), std::vector<std::string>{});
    EXPECT_EQ(openPixelsOutOfReach(*loaded.level, seen), 0);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedLevel, testing::Values("icybridge", "oldfarm"));

TEST(LevelReachability, AWalledCornerIsFound) {
    // A small level: a wall round the yellow start's corner, and a pickup place ("b") that
    // soldiers walk over, not round.
    const std::string text =
        "[vlastnosti]\npocet=2\nobr=bg.png\npzobr=6\n"
        "[0]\ntag=m\nleft=700\ntop=440\nwidth=10\nheight=93\n"
        "[1]\ntag=m\nleft=700\ntop=440\nwidth=99\nheight=10\n"
        "[2]\ntag=b\nleft=300\ntop=200\nwidth=100\nheight=100\n";
    const auto loaded = match::nactiZTextu(text, "walled.kel", "", [](const std::string&, std::string*) {
        return std::optional<platform::Surface>(platform::Surface(4, 4));
    });
    ASSERT_TRUE(loaded) << loaded.message;
    const std::vector<bool> seen = reachableFrom(*loaded.level, kStarts[0].x, kStarts[0].y);
    EXPECT_EQ(startsOutOfReach(seen), std::vector<std::string>{"yellow start"});
    // The walled corner inside: (710..798) x (450..532).
    EXPECT_EQ(openPixelsOutOfReach(*loaded.level, seen), 89 * 83);
}

}  // namespace
