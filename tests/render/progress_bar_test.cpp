// Pixel checks of the progress bar: how much fills, from which end, in which colours, and
// that nothing lands outside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "toolkit/progress_bar.h"

using namespace platform;

namespace {

constexpr Pixel kOutside = rgb(9, 9, 9);
constexpr Pixel kEmpty = rgb(1, 2, 3);  // the background picture's colour
constexpr Pixel kFrom = rgb(0, 100, 200);
constexpr Pixel kTo = rgb(90, 10, 250);

struct Painted {
    Surface surface;
    Rect box;
};

// Paints a bar into a box with a two-pixel margin of kOutside around it.
Painted paint(int boxW, int boxH, int value, int max, BarDirection dir) {
    static const Surface background(64, 64, kEmpty);
    ProgressBar bar;
    bar.value = value;
    bar.max = max;
    bar.direction = dir;
    bar.colourFrom = kFrom;
    bar.colourTo = kTo;
    bar.background = &background;
    Painted p{Surface(boxW + 4, boxH + 4, kOutside), Rect{2, 2, boxW, boxH}};
    paintProgressBar(p.surface, p.box, bar);
    return p;
}

bool isFill(Pixel p) { return p != kEmpty && p != kOutside && ((p >> 16) & 255) <= 90; }

// The number of filled pixels along the middle line of the bar's inner part.
int filledAlong(const Painted& p, bool vertical) {
    int n = 0;
    const Rect& b = p.box;
    if (vertical)
        for (int y = b.y + 1; y < b.y + b.h - 1; ++y) n += isFill(p.surface.at(b.x + b.w / 2, y));
    else
        for (int x = b.x + 1; x < b.x + b.w - 1; ++x) n += isFill(p.surface.at(x, b.y + b.h / 2));
    return n;
}

void expectMarginUntouched(const Painted& p) {
    const Surface& s = p.surface;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (!p.box.contains(x, y)) {
                ASSERT_EQ(s.at(x, y), kOutside) << x << "," << y;
            }
}

}  // namespace

TEST(ProgressBar, FillLengthPerDirectionAndClamp) {
    struct Case {
        const char* name;
        int value, max;
        int want;  // filled pixels of the 10-pixel inner length
    };
    const Case cases[] = {
        {"half", 5, 10, 5},   {"empty", 0, 10, 0},         {"full", 10, 10, 10},
        {"ammo 3 of 5", 3, 5, 6}, {"rounds down", 1, 3, 3}, {"over max is full", 20, 10, 10},
        {"negative is empty", -1, 10, 0}, {"max zero is empty", 5, 0, 0}, {"max negative", 5, -3, 0},
        {"huge values", INT_MAX, INT_MAX, 10}, {"huge max", INT_MAX - 1, INT_MAX, 9},
    };
    for (const Case& c : cases) {
        for (BarDirection dir : {BarDirection::FromLeft, BarDirection::FromRight, BarDirection::FromBottom}) {
            const bool vertical = dir == BarDirection::FromBottom;
            const Painted p = vertical ? paint(5, 12, c.value, c.max, dir) : paint(12, 5, c.value, c.max, dir);
            EXPECT_EQ(filledAlong(p, vertical), c.want) << c.name << " direction " << int(dir);
            expectMarginUntouched(p);
        }
    }
}

TEST(ProgressBar, FillsFromItsOwnEndWithTheGradient) {
    // Inner part of a 12 x 5 box at (2, 2): x 3..12, y 3..5.
    const Painted left = paint(12, 5, 10, 10, BarDirection::FromLeft);
    EXPECT_EQ(left.surface.at(3, 4), kFrom);
    EXPECT_EQ(left.surface.at(12, 4), kTo);
    EXPECT_EQ(left.surface.at(7, 4), rgb(40, 60, 222));  // 4/9 of the way
    EXPECT_EQ(left.surface.at(7, 3), left.surface.at(7, 5));  // one colour across the bar

    const Painted right = paint(12, 5, 3, 10, BarDirection::FromRight);
    EXPECT_EQ(right.surface.at(12, 4), kFrom);
    EXPECT_TRUE(isFill(right.surface.at(10, 4)));
    EXPECT_EQ(right.surface.at(9, 4), kEmpty);
    EXPECT_EQ(right.surface.at(3, 4), kEmpty);

    // Inner part of a 5 x 12 box at (2, 2): x 3..5, y 3..12.
    const Painted up = paint(5, 12, 2, 10, BarDirection::FromBottom);
    EXPECT_EQ(up.surface.at(4, 12), kFrom);
    EXPECT_TRUE(isFill(up.surface.at(4, 11)));
    EXPECT_EQ(up.surface.at(4, 10), kEmpty);
    EXPECT_EQ(up.surface.at(4, 3), kEmpty);
}

TEST(ProgressBar, BorderFramesTheBoxAndTheTextureShadesOnlyTheFill) {
    static const Surface grey(64, 64, rgb(128, 128, 128));
    ProgressBar bar;
    bar.value = 4;
    bar.max = 8;
    Surface plain(14, 7, kOutside);
    paintProgressBar(plain, {2, 2, 10, 3}, bar);
    bar.barPicture = &grey;  // multiplied over the filled part only
    Surface s(14, 7, kOutside);
    paintProgressBar(s, {2, 2, 10, 3}, bar);
    EXPECT_EQ(s.at(2, 2), s.at(11, 4));  // border corners share a colour
    EXPECT_NE(s.at(2, 2), kOutside);
    for (int x : {3, 6}) {
        const Pixel a = plain.at(x, 3);
        auto half = [&](int shift) { return int(((a >> shift) & 255) * 128 / 255); };
        EXPECT_EQ(s.at(x, 3), rgb(half(16), half(8), half(0))) << "x " << x;
    }
    EXPECT_EQ(s.at(7, 3), plain.at(7, 3));  // the empty part keeps its colour
    EXPECT_EQ(s.at(1, 3), kOutside);
    EXPECT_EQ(s.at(12, 3), kOutside);
}

TEST(ProgressBar, BoxPartlyOrWhollyOffTheSurfaceIsSafe) {
    ProgressBar bar;
    bar.value = 5;
    bar.max = 5;
    Surface s(6, 6, kOutside);
    paintProgressBar(s, {-4, 3, 8, 10}, bar);
    EXPECT_NE(s.at(0, 5), kOutside);
    EXPECT_EQ(s.at(4, 5), kOutside);
    EXPECT_EQ(s.at(0, 2), kOutside);
    Surface untouched(6, 6, kOutside);
    for (Rect box : {Rect{100, 0, 5, 5}, Rect{0, -50, 5, 5}, Rect{1, 1, 0, 4}, Rect{1, 1, -3, -3},
                     Rect{INT_MIN, INT_MIN, 5, 5}, Rect{1, 1, INT_MAX, INT_MAX}, Rect{1, 1, 2, 2}}) {
        paintProgressBar(untouched, box, bar);
    }
    int changed = 0;
    for (Pixel p : untouched.pixels()) changed += p != kOutside;
    EXPECT_EQ(changed, 4);  // only the 2 x 2 box, which is all border
}

TEST(ProgressBar, CaptionIsDrawnInsideTheBoxAndGoesWithAnEmptyText) {
    ProgressBar bar;
    bar.value = 2;
    bar.max = 5;
    bar.textColour = rgb(255, 0, 255);
    Surface plain(120, 40, kOutside);
    paintProgressBar(plain, {10, 10, 100, 20}, bar);

    bar.text = "nabíjím";
    Surface captioned(120, 40, kOutside);
    paintProgressBar(captioned, {10, 10, 100, 20}, bar);
    int differing = 0, left = 120, right = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (captioned.at(x, y) != plain.at(x, y)) {
                ++differing;
                left = std::min(left, x);
                right = std::max(right, x);
                EXPECT_TRUE(Rect({11, 11, 98, 18}).contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(differing, 20);
    EXPECT_NEAR((left + right) / 2.0, 59.5, 3.0);  // centred

    bar.text.clear();
    Surface cleared(120, 40, kOutside);
    paintProgressBar(cleared, {10, 10, 100, 20}, bar);
    EXPECT_EQ(cleared.pixels(), plain.pixels());
}

TEST(ProgressBar, TheReloadCaptionFitsWholeOnTheAmmunitionBar) {
    // The HUD's bar is 35 x 13; the caption used to stick out over the frame at the left
    // and be cut at the right ("ıabíjír"). Its ink must now lie inside the frame with a
    // column to spare at each side, so no letter is cut, on a full and an empty bar.
    for (int value : {0, 10}) {
        SCOPED_TRACE(value);
        ProgressBar bar;
        bar.value = value;
        bar.max = 10;
        bar.textColour = rgb(255, 255, 255);
        const Rect box{3, 3, 35, 13};
        Surface plain(41, 19, kOutside);
        paintProgressBar(plain, box, bar);
        bar.text = "nabíjím";
        Surface captioned(41, 19, kOutside);
        paintProgressBar(captioned, box, bar);
        int left = 41, right = -1, top = 19, bottom = -1;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 41; ++x)
                if (captioned.at(x, y) != plain.at(x, y)) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "no caption drawn";
        EXPECT_GE(left, box.x + 2);                  // the frame and a spare column
        EXPECT_LE(right, box.x + box.w - 3);
        EXPECT_GE(top, box.y + 1);                   // nothing on the frame's top or bottom
        EXPECT_LE(bottom, box.y + box.h - 2);
        EXPECT_GE(right - left + 1, 20);             // a whole word, not a letter or two
        EXPECT_NEAR((left + right) / 2.0, box.x + box.w / 2.0, 1.5);
        EXPECT_GE(bottom - top + 1, 7);              // letters, not a smudge
    }
}
