// Pixel checks of the block transfers and the cloud blend on tiny pictures.
#include <gtest/gtest.h>

#include <climits>

#include "platform/surface.h"

using namespace platform;

namespace {

constexpr Pixel kBg = rgb(10, 20, 30);
constexpr Pixel kWhite = rgb(255, 255, 255);
constexpr Pixel kBlack = 0;

// A 2x2 picture with four distinct pixels: A B / C D.
Surface quad() {
    Surface s(2, 2);
    s.set(0, 0, rgb(1, 0, 0));
    s.set(1, 0, rgb(2, 0, 0));
    s.set(0, 1, rgb(3, 0, 0));
    s.set(1, 1, rgb(4, 0, 0));
    return s;
}

// Count of pixels that differ from the background colour.
int changed(const Surface& s) {
    int n = 0;
    for (Pixel p : s.pixels()) n += p != kBg;
    return n;
}

}  // namespace

TEST(Surface, SpriteThroughMaskCoversOnlyWhereMaskIsBlack) {
    // A mask that is white where the background shows through, a sprite with a black
    // background: AND then OR must keep the frame under white and show the sprite elsewhere.
    Surface frame(4, 4, kBg);
    Surface mask(2, 2, kWhite);
    mask.set(0, 0, kBlack);
    mask.set(1, 1, kBlack);
    Surface sprite(2, 2, kBlack);
    sprite.set(0, 0, rgb(200, 0, 0));
    sprite.set(1, 1, rgb(0, 200, 0));

    blitAnd(frame, 1, 1, mask, 0, 0, 2, 2);
    EXPECT_EQ(frame.at(1, 1), kBlack);
    EXPECT_EQ(frame.at(2, 1), kBg);
    blitOr(frame, 1, 1, sprite, 0, 0, 2, 2);
    EXPECT_EQ(frame.at(1, 1), rgb(200, 0, 0));
    EXPECT_EQ(frame.at(2, 2), rgb(0, 200, 0));
    EXPECT_EQ(frame.at(2, 1), kBg);
    EXPECT_EQ(frame.at(1, 2), kBg);
    EXPECT_EQ(changed(frame), 2);
}

TEST(Surface, AndOrCombineBitsNotReplace) {
    Surface d(1, 1, 0x00F0F0F0);
    Surface s(1, 1, 0x00FF0F00);
    blitAnd(d, 0, 0, s, 0, 0, 1, 1);
    EXPECT_EQ(d.at(0, 0), 0x00F00000u);
    blitOr(d, 0, 0, s, 0, 0, 1, 1);
    EXPECT_EQ(d.at(0, 0), 0x00FF0F00u);
}

TEST(Surface, CopyClipsAtEveryEdge) {
    struct Case {
        const char* name;
        int dx, dy, sx, sy, w, h;
        // Expected: which pixel of quad() lands at each 3x3 destination pixel (0 = background).
        int expect[3][3];
    };
    const Case cases[] = {
        {"inside", 1, 1, 0, 0, 2, 2, {{0, 0, 0}, {0, 1, 2}, {0, 3, 4}}},
        {"left edge, negative x", -1, 0, 0, 0, 2, 2, {{2, 0, 0}, {4, 0, 0}, {0, 0, 0}}},
        {"top edge, negative y", 0, -1, 0, 0, 2, 2, {{3, 4, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"right edge", 2, 0, 0, 0, 2, 2, {{0, 0, 1}, {0, 0, 3}, {0, 0, 0}}},
        {"bottom edge", 0, 2, 0, 0, 2, 2, {{0, 0, 0}, {0, 0, 0}, {1, 2, 0}}},
        {"corner, both negative", -1, -1, 0, 0, 2, 2, {{4, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"source start negative", 0, 0, -1, -1, 3, 3, {{0, 0, 0}, {0, 1, 2}, {0, 3, 4}}},
        {"block larger than source", 0, 0, 1, 0, 5, 5, {{2, 0, 0}, {4, 0, 0}, {0, 0, 0}}},
        {"source past its right edge", 0, 0, 2, 0, 2, 2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"far off to the left", -1000, 0, 0, 0, 2, 2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"far off below", 0, 1000, 0, 0, 2, 2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"zero width", 0, 0, 0, 0, 0, 2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"zero height", 0, 0, 0, 0, 2, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"negative size", 1, 1, 0, 0, -2, -2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"extreme positions", INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MAX,
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    const Surface src = quad();
    for (const Case& c : cases) {
        using Blit = void (*)(Surface&, int, int, const Surface&, int, int, int, int);
        for (Blit op : {Blit(blitCopy), Blit(blitOr)}) {
            Surface dst(3, 3, kBg);
            // OR onto black shows the same pixels as a copy; the AND/OR paths share clipping.
            if (op == Blit(blitOr)) dst.fill(kBlack);
            const Pixel bg = dst.at(0, 0);
            op(dst, c.dx, c.dy, src, c.sx, c.sy, c.w, c.h);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    const Pixel want = c.expect[y][x] ? rgb(c.expect[y][x], 0, 0) : bg;
                    EXPECT_EQ(dst.at(x, y), want) << c.name << " at " << x << "," << y;
                }
        }
    }
}

TEST(Surface, EmptyPicturesAreSafeBothWays) {
    Surface none;
    Surface dst(2, 2, kBg);
    blitCopy(dst, 0, 0, none, 0, 0, 5, 5);
    blitAnd(none, 0, 0, dst, 0, 0, 2, 2);
    blendTransparent(none, 0, 0, dst, 0, 0, 2, 2, 150, kBlack);
    EXPECT_EQ(changed(dst), 0);
    none.fillRect({0, 0, 3, 3}, kWhite);
    none.drawLine(0, 0, 5, 5, kWhite);
    EXPECT_TRUE(none.empty());
}

TEST(Surface, CopyWithinOnePictureTakesTheSourceWhole) {
    // Shifting a row right by one inside the same picture must not smear the first pixel.
    Surface s(4, 1);
    for (int x = 0; x < 4; ++x) s.set(x, 0, rgb(x + 1, 0, 0));
    blitCopy(s, 1, 0, s, 0, 0, 3, 1);
    EXPECT_EQ(s.at(1, 0), rgb(1, 0, 0));
    EXPECT_EQ(s.at(2, 0), rgb(2, 0, 0));
    EXPECT_EQ(s.at(3, 0), rgb(3, 0, 0));
    blitOr(s, 0, 0, s, 1, 0, 3, 1);
    EXPECT_EQ(s.at(0, 0), rgb(1, 0, 0));  // 1 | 1
    EXPECT_EQ(s.at(1, 0), rgb(3, 0, 0));  // 1 | 2
}

TEST(Surface, BlendLeavesTransparentPixelsExactlyAndMixesTheRest) {
    Surface dst(3, 1);
    dst.set(0, 0, rgb(0, 0, 0));
    dst.set(1, 0, rgb(100, 150, 200));
    dst.set(2, 0, rgb(0, 0, 0));
    Surface cloud(3, 1, kWhite);
    cloud.set(1, 0, kBlack);  // black is the see-through colour of the clouds
    blendTransparent(dst, 0, 0, cloud, 0, 0, 3, 1, 150, kBlack);
    EXPECT_EQ(dst.at(0, 0), rgb(150, 150, 150));
    EXPECT_EQ(dst.at(1, 0), rgb(100, 150, 200));
    EXPECT_EQ(dst.at(2, 0), rgb(150, 150, 150));
}

TEST(Surface, BlendOpacityEndsAndChannelsStayApart) {
    struct Case {
        Pixel src, dst;
        int opacity;
        Pixel want;
    };
    const Case cases[] = {
        {kWhite, rgb(10, 20, 30), 255, kWhite},             // full opacity copies
        {kWhite, rgb(10, 20, 30), 0, rgb(10, 20, 30)},      // none leaves it
        {kWhite, rgb(10, 20, 30), 300, kWhite},             // clamped to 255
        {kWhite, rgb(10, 20, 30), -5, rgb(10, 20, 30)},     // clamped to 0
        {rgb(255, 0, 0), rgb(0, 0, 255), 128, rgb(128, 0, 127)},  // no carry between channels
        {rgb(0, 255, 0), rgb(255, 0, 255), 150, rgb(105, 150, 105)},
    };
    for (const Case& c : cases) {
        Surface d(1, 1, c.dst), s(1, 1, c.src);
        blendTransparent(d, 0, 0, s, 0, 0, 1, 1, c.opacity, kBlack);
        EXPECT_EQ(d.at(0, 0), c.want) << std::hex << c.src << " over " << c.dst << " at "
                                      << std::dec << c.opacity;
    }
}

TEST(Surface, BlendClipsLikeTheBlits) {
    Surface dst(4, 4, kBg);
    Surface cloud(3, 3, kWhite);
    blendTransparent(dst, -2, 3, cloud, 0, 0, 3, 3, 255, kBlack);
    EXPECT_EQ(dst.at(0, 3), kWhite);
    EXPECT_EQ(changed(dst), 1);
}

TEST(Surface, FillRectAndLinesStayInside) {
    Surface s(5, 4, kBg);
    s.fillRect({-2, -2, 4, 3}, kWhite);  // covers (0..1, 0)
    EXPECT_EQ(s.at(0, 0), kWhite);
    EXPECT_EQ(s.at(1, 0), kWhite);
    EXPECT_EQ(s.at(2, 0), kBg);
    EXPECT_EQ(s.at(0, 1), kBg);
    s.fillRect({3, 3, INT_MAX, INT_MAX}, kBlack);
    EXPECT_EQ(s.at(4, 3), kBlack);
    EXPECT_EQ(s.at(2, 3), kBg);

    Surface l(5, 5, kBg);
    l.drawLine(-10, 2, 100, 2, kWhite);  // horizontal, far-off ends
    for (int x = 0; x < 5; ++x) EXPECT_EQ(l.at(x, 2), kWhite);
    l.drawLine(4, 4, 0, 0, kBlack);      // diagonal, end points included, drawn backwards
    for (int i = 0; i < 5; ++i) EXPECT_EQ(l.at(i, i), kBlack);
    EXPECT_EQ(l.at(1, 0), kBg);
    Surface far(3, 3, kBg);
    far.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kWhite);  // must finish at once
    far.drawLine(1, 1, 1, 1, kWhite);                          // a single point
    EXPECT_EQ(far.at(1, 1), kWhite);
}

TEST(Surface, SlantedLineMatchesAStepWalk) {
    // Clipping a slanted line must not shift its pixels: the part that shows is the same
    // as on a picture large enough to hold the whole line.
    Surface big(40, 40, kBg), small(10, 10, kBg);
    big.drawLine(3, 5, 37, 19, kWhite);
    small.drawLine(3 - 15, 5 - 8, 37 - 15, 19 - 8, kWhite);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(small.at(x, y), big.at(x + 15, y + 8)) << x << "," << y;
    int count = 0;
    for (Pixel p : big.pixels()) count += p == kWhite;
    EXPECT_EQ(count, 35);  // one pixel per step of the longer axis, ends included
}

TEST(Surface, LinesFromFarAwayCrossThePictureWhereTheyShould) {
    // A diagonal through the whole int range passes (0,0), (1,1), (2,2) exactly, and a
    // shallow one from far off lands on the row its slope gives.
    Surface s(3, 3, kBg);
    s.drawLine(-1000000000, -1000000000, 1000000000, 1000000000, kWhite);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.at(i, i), kWhite);
    Surface t(3, 3, kBg);
    t.drawLine(-2000000000, 0, 2000000000, 2, kWhite);  // crosses x = 0 at y = 1
    EXPECT_EQ(t.at(0, 1), kWhite);
    EXPECT_EQ(t.at(2, 1), kWhite);
    EXPECT_EQ(t.at(1, 0), kBg);
}
