// The plates a watched replay lays over the field: blended over whatever lies beneath as
// the painting itself would be (opaque parts cover, translucent ones mix, untouched ones
// leave it), and a part composed again gives the same pixels as the whole.
#include <gtest/gtest.h>

#include "toolkit/toolkit_look.h"
#include "play/replay_overlay.h"

namespace {

using platform::Rect;
using platform::rgb;
using platform::Surface;

// A 6 x 2 painting: its left half opaque red, the next two pixels green at 40 %, the last
// one untouched.
class Fixture : public play::OverlayPlate {
protected:
    void paintOn(Surface& s) const override {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) s.set(x, y, rgb(200, 0, 0));
            for (int x = 3; x < 5; ++x) s.set(x, y, tk::look::mix(s.at(x, y), rgb(0, 255, 0), 0.4));
        }
    }
};

// A field of distinct colours, 10 x 4.
Surface field() {
    Surface s(10, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) s.set(x, y, rgb(x * 25, y * 60, 255 - x * 20));
    return s;
}

int channelGap(platform::Pixel a, platform::Pixel b) {
    int most = 0;
    for (int shift : {16, 8, 0})
        most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return most;
}

TEST(OverlayPlate, BlendsAsThePaintingWouldAndAPartAsTheWhole) {
    Fixture plate;
    plate.rect = {2, 1, 6, 2};
    const Surface under = field();
    Surface whole = under;
    plate.paint(whole, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) {
            const platform::Pixel u = under.at(x, y);
            platform::Pixel want = u;  // outside the plate, and its untouched pixel
            const bool inside = plate.rect.contains(x, y);
            if (inside && x - 2 < 3) want = rgb(200, 0, 0);
            else if (inside && x - 2 < 5) want = tk::look::mix(u, rgb(0, 255, 0), 0.4);
            EXPECT_LE(channelGap(whole.at(x, y), want), 1) << x << "," << y;
        }
    // The field under its right half changed: only that part is composed again, over the
    // changed field, and it matches a whole composition of the changed field.
    Surface changed = under;
    changed.fillRect({5, 0, 5, 4}, rgb(9, 99, 199));
    Surface byPart = whole;
    const Rect part{5, 0, 5, 4};
    for (int y = part.y; y < part.y + part.h; ++y)
        for (int x = part.x; x < part.x + part.w; ++x) byPart.set(x, y, changed.at(x, y));
    EXPECT_TRUE(plate.paintPart(byPart, part, false));
    Surface wholeAgain = changed;
    plate.paint(wholeAgain, false);
    EXPECT_EQ(byPart.pixels(), wholeAgain.pixels());
    EXPECT_FALSE(plate.lookChanged());
}

}  // namespace
