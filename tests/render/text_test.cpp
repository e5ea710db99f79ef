// Text with the embedded fonts: sizes at 96 dpi, Czech letters, colour blending, alignment
// and clipping at the edges of the surface and of a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text.h"

using platform::Align;
using platform::Font;
using platform::FontFace;
using platform::Pixel;
using platform::Rect;
using platform::rgb;
using platform::Surface;

namespace {

constexpr Pixel kPaper = rgb(10, 20, 30);

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

// The bounding box of every pixel that differs from the paper.
Ink inkOf(const Surface& s) {
    Ink ink;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) != kPaper) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

Ink inkOfText(const Font& font, const std::string& text) {
    Surface s(200, 80, kPaper);
    platform::drawText(s, font, text, 10, 10, rgb(255, 255, 255));
    return inkOf(s);
}

TEST(Text, EveryFaceDraws) {
    for (FontFace face : {FontFace::Hud, FontFace::Ui, FontFace::UiBold, FontFace::Narrow}) {
        SCOPED_TRACE(int(face));
        Font font{face, 12};
        auto size = platform::measureText(font, "Kelové");
        EXPECT_GT(size.w, 20);
        EXPECT_TRUE(inkOfText(font, "Kelové").any());
    }
}

TEST(Text, PointsAreAt96Dpi) {
    // A capital's height is about 0.7 em; 12 points at 96 dpi make a 16-pixel em (at 72 dpi
    // it would be 12 pixels and the capital about 8 high).
    Ink h12 = inkOfText(Font{FontFace::Ui, 12}, "H");
    int cap12 = h12.bottom - h12.top + 1;
    EXPECT_GE(cap12, 10);
    EXPECT_LE(cap12, 13);
    Ink h24 = inkOfText(Font{FontFace::Ui, 24}, "H");
    EXPECT_NEAR(h24.bottom - h24.top + 1, 2 * cap12, 2);
}

TEST(Text, CzechLettersAreSingleGlyphsWithTheirMarks) {
    Font font{FontFace::Hud, 20};
    struct Pair { const char* accented; const char* plain; };
    for (Pair p : {Pair{"Ž", "Z"}, Pair{"Ů", "U"}, Pair{"Ě", "E"}, Pair{"Í", "I"},
                   Pair{"ň", "n"}, Pair{"ů", "u"}, Pair{"é", "e"}}) {
        SCOPED_TRACE(p.accented);
        int wa = platform::measureText(font, p.accented).w;
        int wp = platform::measureText(font, p.plain).w;
        // Read byte by byte, "Ž" would come out as two glyphs, about twice as wide.
        EXPECT_LT(wa, wp * 3 / 2);
        EXPECT_GT(wa, wp / 2);
        // The mark stands above the plain letter's ink.
        EXPECT_LT(inkOfText(font, p.accented).top, inkOfText(font, p.plain).top);
    }
    int sentence = platform::measureText(font, "Žluťoučký kůň úpěl ďábelské ódy").w;
    int ascii = platform::measureText(font, "Zlutoucky kun upel dabelske ody").w;
    EXPECT_GE(sentence, ascii);
    EXPECT_LT(sentence, ascii * 6 / 5);
}

TEST(Text, GlyphsBlendTheColourOverWhatIsThere) {
    Surface s(120, 40, kPaper);
    const Pixel red = rgb(250, 0, 0);
    platform::drawText(s, Font{FontFace::UiBold, 16}, "Kelové", 2, 2, red);
    int solid = 0, edge = 0;
    for (Pixel p : s.pixels()) {
        if (p == kPaper) continue;
        if (p == red) { ++solid; continue; }
        ++edge;
        int r = int(p >> 16) & 255, g = int(p >> 8) & 255, b = int(p) & 255;
        // Partly covered pixels lie between the paper and the ink, never elsewhere.
        EXPECT_GE(r, 10); EXPECT_LE(r, 250);
        EXPECT_LE(g, 20);
        EXPECT_LE(b, 30);
    }
    EXPECT_GT(solid, 20);
    EXPECT_GT(edge, 0) << "text is drawn anti-aliased";
}

TEST(Text, AlignsInsideTheBox) {
    Font font{FontFace::Ui, 10};
    const Rect box{20, 10, 100, 30};
    int w = platform::measureText(font, "střed").w;
    struct Case { Align align; int expectedLeft; };
    for (Case c : {Case{Align::Left, 20}, Case{Align::Center, 20 + (100 - w) / 2},
                   Case{Align::Right, 120 - w}}) {
        SCOPED_TRACE(int(c.align));
        Surface s(160, 60, kPaper);
        platform::drawTextIn(s, font, "střed", box, rgb(255, 255, 0), c.align);
        Ink ink = inkOf(s);
        ASSERT_TRUE(ink.any());
        // Side bearings keep the ink a pixel or two inside the advance.
        EXPECT_NEAR(ink.left, c.expectedLeft, 3);
        EXPECT_LE(ink.right, c.expectedLeft + w);
        // Centred vertically: as much room above the ink as below, give or take the descent.
        EXPECT_GT(ink.top, box.y);
        EXPECT_LT(ink.bottom, box.y + box.h);
    }
}

TEST(Text, ClipsToTheSurfaceAndTheBox) {
    Font font{FontFace::Hud, 24};
    const std::string text = "Žluťoučký kůň úpěl ďábelské ódy";
    Surface s(50, 20, kPaper);
    for (int x : {-1000, -30, 0, 25, 49, 50, 1000})
        for (int y : {-100, -12, 0, 10, 19, 20, 100})
            platform::drawText(s, font, text, x, y, rgb(255, 255, 255));
    Surface tiny(1, 1, kPaper);
    platform::drawText(tiny, font, text, 0, 0, rgb(255, 255, 255));
    Surface none;
    platform::drawText(none, font, text, 0, 0, rgb(255, 255, 255));
    platform::drawTextIn(none, font, text, Rect{0, 0, 10, 10}, rgb(255, 255, 255));

    Surface boxed(80, 40, kPaper);
    const Rect box{10, 10, 30, 12};
    platform::drawTextIn(boxed, font, text, box, rgb(255, 255, 255), Align::Center);
    Ink ink = inkOf(boxed);
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.left, box.x);
    EXPECT_GE(ink.top, box.y);
    EXPECT_LT(ink.right, box.x + box.w);
    EXPECT_LT(ink.bottom, box.y + box.h);

    Surface partly(40, 40, kPaper);
    platform::drawTextIn(partly, font, text, Rect{-20, 30, 100, 40}, rgb(255, 255, 255));
    EXPECT_TRUE(inkOf(partly).any());
}

TEST(Text, EmptyTextDrawsNothing) {
    Font font{FontFace::Ui, 10};
    EXPECT_EQ(platform::measureText(font, "").w, 0);
    EXPECT_EQ(platform::measureText(font, "").h, platform::measureText(font, "Ág").h);
    Surface s(30, 30, kPaper);
    platform::drawText(s, font, "", 0, 0, rgb(255, 255, 255));
    platform::drawTextIn(s, font, "", Rect{0, 0, 30, 30}, rgb(255, 255, 255), Align::Right);
    EXPECT_FALSE(inkOf(s).any());
}

}  // namespace
