// A frame drawn only where it changed must be, pixel for pixel, the frame drawn whole:
// random sequences of states on the real levels and art (soldiers walking, turning, dying
// and jumping off the field, shots, flags, the pickup, clouds that drift or stand still).
#include <gtest/gtest.h>

#include <random>

#include "match/match.h"
#include "play/renderer.h"
#include "platform/damage.h"

namespace {

using platform::Rect;
using platform::Surface;

struct Case {
    const char* level;
    bool ctf, clouds;
    unsigned seed;
};

class ChangedFrame : public ::testing::TestWithParam<Case> {};

// One random change of the state between two frames.
void stir(match::MatchState& st, std::mt19937& rng) {
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const match::Dir facings[] = {match::Dir::Up, match::Dir::Down, match::Dir::Left,
                                         match::Dir::Right};
    for (int p = 1; p <= 2; ++p) {
        match::Soldier& s = st.player(p);
        switch (pick(8)) {
        case 0: s.soldierX = std::int16_t(pick(900) - 50), s.soldierY = std::int16_t(pick(650) - 50); break;
        case 1: s.dead = !s.dead; break;
        case 2: s.facing = facings[pick(4)]; break;
        case 3:
            s.shotActive = !s.shotActive;
            s.shotX = float(pick(820) - 10) + 0.5f, s.shotY = float(pick(560) - 10);
            s.shotDir = facings[pick(4)];
            break;
        default:  // most frames: a step, as a soldier walks and a shot flies
            s.soldierX = std::int16_t(s.soldierX + pick(7) - 3);
            s.soldierY = std::int16_t(s.soldierY + pick(7) - 3);
            s.shotX += float(pick(51) - 25);
        }
    }
    if (pick(10) == 0) st.pickupShown = !st.pickupShown;
    if (pick(6) == 0) st.blueFlagX = std::int16_t(st.player(pick(2) + 1).soldierX), st.blueFlagY = std::int16_t(pick(533));
    if (pick(6) == 0) st.yellowFlagX = std::int16_t(pick(800)), st.yellowFlagY = std::int16_t(pick(533));
    // Clouds move a pixel on most frames, stand still on some, jump back on a few.
    for (float& cloud : st.cloudX) {
        float* x = &cloud;
        const int r = pick(20);
        if (r < 12) *x += 1;
        else if (r == 19) *x = float(-108 - pick(300));
    }
}

TEST_P(ChangedFrame, IsTheWholeFrame) {
    const Case c = GetParam();
    match::Match m;
    match::MatchOptions o;
    o.level = c.level;
    o.ctf = c.ctf;
    o.clouds = c.clouds;
    o.timeLimit = 60;
    ASSERT_TRUE(m.setUp(std::string(KELOVE_SOURCE_DIR) + "/data/" + c.level + ".kel", KELOVE_SOURCE_DIR, o, c.seed).ok);
    match::MatchState& st = m.state();
    std::mt19937 rng(c.seed);
    Surface changed, whole;
    platform::DamageRecorder damage;
    const play::MatchArt art = play::loadMatchArt();
    long long drawn = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const std::vector<Rect>& parts = play::drawChanges(st, m.level(), art, changed, damage);
        for (const Rect& r : parts) drawn += (long long)r.w * r.h;
        play::drawFrame(st, m.level(), art, whole);
        const std::vector<Rect> wrong = platform::differingRects(whole, changed);
        ASSERT_TRUE(wrong.empty()) << "frame " << frame << ": " << wrong.front().w << " x "
                                   << wrong.front().h << " at " << wrong.front().x << ", " << wrong.front().y;
        stir(st, rng);
    }
    // Only the first frame is whole: the rest redraw a small part of the field each.
    EXPECT_LT(drawn, 400LL * match::kFieldW * match::kFieldH / 4);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChangedFrame,
                         ::testing::Values(Case{"icybridge", false, true, 1}, Case{"oldfarm", true, true, 2},
                                           Case{"oldfarm", false, false, 3}, Case{"icybridge", true, true, 4}));

// The recorder's changed area: last frame's drawing and this frame's, everything after a
// new background, and nothing outside the picture.
TEST(DamageRecorder, ChangedIsLastAndThisFramesDrawing) {
    platform::DamageRecorder d;
    const Rect field{0, 0, 100, 100};
    d.beginFrame();
    d.add({10, 10, 5, 5});
    EXPECT_EQ(d.changed(field), (std::vector<Rect>{field}));  // nothing drawn before
    d.beginFrame();
    d.add({12, 10, 5, 5});  // moved right by two: one rectangle with the old place
    EXPECT_EQ(d.changed(field), (std::vector<Rect>{{10, 10, 7, 5}}));
    d.beginFrame();
    d.add({90, 90, 20, 20});  // far away and partly off the picture
    EXPECT_EQ(d.changed(field), (std::vector<Rect>{{12, 10, 5, 5}, {90, 90, 10, 10}}));
    d.beginFrame();
    EXPECT_EQ(d.changed(field), (std::vector<Rect>{{90, 90, 10, 10}}));  // gone: back to background
    d.beginFrame();
    EXPECT_TRUE(d.changed(field).empty());
    d.everything();
    d.beginFrame();
    EXPECT_EQ(d.changed(field), (std::vector<Rect>{field}));
}

TEST(DamageRects, MergeKeepsEveryPixelAndAtMostTheCount) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<Rect> rects;
        for (int i = 0; i < 20; ++i)
            rects.push_back({int(rng() % 200), int(rng() % 200), int(rng() % 30), int(rng() % 30)});
        const std::vector<Rect> merged = platform::mergeRects(rects, 6);
        EXPECT_LE(merged.size(), 6u);
        for (const Rect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    bool in = false;
                    for (const Rect& m : merged) in = in || m.contains(x, y);
                    ASSERT_TRUE(in) << x << ", " << y;
                }
    }
}

TEST(DamageRects, DifferingRectsAreBandsAsNarrowAsTheChange) {
    Surface a(50, 40, 1), b(50, 40, 1);
    EXPECT_TRUE(platform::differingRects(a, b).empty());
    b.set(3, 5, 2);
    b.set(30, 6, 2);
    b.set(10, 20, 2);
    EXPECT_EQ(platform::differingRects(a, b), (std::vector<Rect>{{3, 5, 28, 2}, {10, 20, 1, 1}}));
    EXPECT_EQ(platform::differingRects(Surface(2, 2), b), (std::vector<Rect>{{0, 0, 50, 40}}));
}

}  // namespace
