// The flash of a kill or a capture, painted: a ring in the scorer's colour around the
// spot, the plate moved so the spot lies in it and it lies in the field, and the field
// untouched away from the ring and the word.
#include <gtest/gtest.h>

#include "toolkit/progress_bar.h"
#include "toolkit/toolkit_look.h"
#include "play/announcements.h"
#include "play/team_colours.h"

namespace {

using platform::Rect;
using platform::rgb;
using platform::Surface;

constexpr platform::Pixel kField = rgb(20, 90, 30);

int gap(platform::Pixel a, platform::Pixel b) {
    int most = 0;
    for (int s : {16, 8, 0}) most = std::max(most, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return most;
}

// The plate over a field of one colour, the field's (0, 0) at the surface's (0, 0).
Surface painted(play::FlashPlate& plate, const play::Flash& f, int fieldW = 300, int fieldH = 200) {
    plate.rect = {0, 0, play::FlashPlate::kWidth, play::FlashPlate::kHeight};
    plate.show(f, fieldW, fieldH);
    Surface s(fieldW, fieldH, kField);
    plate.paint(s, false);
    return s;
}

TEST(FlashPlate, RingInTheScorersColourAroundTheSpot) {
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        play::FlashPlate plate;
        const Surface s = painted(plate, {player, "zásah!", 150, 120, 0});
        const platform::Pixel colour = play::teamColours(player).word;
        // At the start the ring reaches 10 pixels out, 3 wide: right, left and below.
        EXPECT_LE(gap(s.at(158, 120), colour), 8);
        EXPECT_LE(gap(s.at(141, 120), colour), 8);
        EXPECT_LE(gap(s.at(150, 128), colour), 8);
        EXPECT_EQ(s.at(150, 120), kField) << "the spot itself shows";
        EXPECT_EQ(s.at(150, 120 + 40), kField) << "nothing far below the spot";
    }
}

TEST(FlashPlate, StaysInTheFieldAtItsEdgesAndFades) {
    play::FlashPlate plate;
    // A death in the top left corner: the plate lies at the field's corner, the ring
    // still around the spot.
    const Surface corner = painted(plate, {2, "zásah!", 20, 20, 0});
    EXPECT_EQ(plate.rect.x, 0);
    EXPECT_EQ(plate.rect.y, 0);
    EXPECT_LE(gap(corner.at(28, 20), play::kYellowTeam.word), 8);
    // In the bottom right corner.
    painted(plate, {1, "vlajka!", 290, 190, 0});
    EXPECT_EQ(plate.rect.x + plate.rect.w, 300);
    EXPECT_EQ(plate.rect.y + plate.rect.h, 200);
    // Late in its time the ring is gone; only the word is left.
    const Surface late = painted(plate, {1, "zásah!", 150, 120, play::Announcer::kFlashFrames - 2});
    for (int x = 100; x < 200; ++x) EXPECT_EQ(late.at(x, 120), kField) << x;
}

// "nabíjím" ringed with the outline colour where it is asked for: the letters read over
// the light end of the bar's gradient.
TEST(FlashPlate, ReloadCaptionOutlinedOnALightBar) {
    platform::ProgressBar bar;
    bar.max = 5;
    bar.value = 5;
    bar.colourFrom = bar.colourTo = rgb(204, 238, 255);
    bar.textColour = rgb(255, 255, 255);
    bar.text = "nabíjím";
    Surface plain(41, 19, 0), outlined(41, 19, 0);
    paintProgressBar(plain, {3, 3, 35, 13}, bar);
    bar.textOutlined = true;
    bar.textOutline = tk::look::kShadow;
    paintProgressBar(outlined, {3, 3, 35, 13}, bar);
    int dark = 0;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 41; ++x) {
            if (outlined.at(x, y) == plain.at(x, y)) continue;
            EXPECT_TRUE(Rect({4, 4, 33, 11}).contains(x, y)) << x << "," << y;
            dark += gap(outlined.at(x, y), tk::look::kShadow) <= 40;
        }
    EXPECT_GT(dark, 20) << "no outline around the letters";
}

}  // namespace
