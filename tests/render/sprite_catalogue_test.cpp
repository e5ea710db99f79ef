// The embedded picture catalogue: every picture has the size the rules count with, and
// every mask lets the background through exactly where its sprite is black.
#include <gtest/gtest.h>

#include "match/sprites.h"

using platform::Surface;

namespace {

// Entries given this null mask, such as "rizen" and "mrak", are checked for size only.
const Surface* none = nullptr;

}  // namespace

// Loads the sprite set once, then checks each entry's sprite size and, where a mask is listed, the
// mask's size and every mask pixel against its sprite.
TEST(SpriteCatalogue, SizesAndMasksMatchTheirSprites) {
    match::SpriteSet p;
    match::loadSpriteSet(p);
    // Each entry refers into p, so p must outlive the table; vlajka and vlajka2 share one mask,
    // vlajkam.
    const struct {
        const char* name;
        const Surface& sprite;
        const Surface* mask;
        int w, h;
    } catalogue[] = {
        {"vojbln", p.vojbln, &p.vojwhn, 39, 39},     {"vojbld", p.vojbld, &p.vojwhd, 39, 39},
        {"vojbll", p.vojbll, &p.vojwhl, 39, 39},     {"vojblr", p.vojblr, &p.vojwhr, 39, 39},
        {"voj2bln", p.voj2bln, &p.voj2whn, 39, 39},  {"voj2bld", p.voj2bld, &p.voj2whd, 39, 39},
        {"voj2bll", p.voj2bll, &p.voj2whl, 39, 39},  {"voj2blr", p.voj2blr, &p.voj2whr, 39, 39},
        {"strelabl", p.strelabl, &p.strelawh, 10, 5}, {"strelabln", p.strelabln, &p.strelawhn, 5, 10},
        {"hrob", p.hrob, &p.hrobm, 39, 39},          {"vlajka", p.vlajka, &p.vlajkam, 36, 34},
        {"vlajka2", p.vlajka2, &p.vlajkam, 36, 34},  {"plochm", p.plochm, &p.plochmm, 53, 53},
        {"plochaz", p.plochaz, &p.plochazm, 53, 53}, {"zav", p.zav, &p.zmask, 149, 52},
        {"rizen", p.rizen, none, 25, 25},            {"mrak", p.mrak, none, 182, 106},
    };
    const platform::Pixel white = platform::rgb(255, 255, 255);
    for (const auto& c : catalogue) {
        ASSERT_EQ(c.sprite.width(), c.w) << c.name;
        ASSERT_EQ(c.sprite.height(), c.h) << c.name;
        // Sprites without a mask stop after the size check.
        if (!c.mask) continue;
        ASSERT_EQ(c.mask->width(), c.w) << c.name;
        ASSERT_EQ(c.mask->height(), c.h) << c.name;
        // Bad pixels are counted rather than asserted one by one, so a faulty picture fails with
        // one message under its name.
        int badPixels = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const platform::Pixel m = c.mask->at(x, y);
                if (m != 0 && m != white) ++badPixels;                // masks are black or white
                // A white mask pixel keeps the frame through AND, so the sprite must be 0 there;
                // any set bit would be ORed into the frame.
                if (m == white && c.sprite.at(x, y) != 0) ++badPixels;  // OR would tint the frame
            }
        EXPECT_EQ(badPixels, 0) << c.name;
    }
}
