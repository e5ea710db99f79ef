// The window's size with --windowed: a whole zoom where the desktop has room, the picture
// scaled down (aspect kept) where it has not, so no part of a screen lies off the desktop.
#include <gtest/gtest.h>

#include "toolkit/display.h"

namespace {

TEST(WindowSize, WholeZoomWhereThereIsRoomElseScaledDownToFit) {
    struct Case {
        int logicalW, logicalH, roomW, roomH, w, h;
    } cases[] = {
        {1024, 768, 1920, 1040, 1024, 768},  // a full-HD desktop less its bars: zoom 1
        {800, 600, 1920, 1040, 800, 600},    // 1040 / 600 is no whole zoom of 2
        {800, 600, 2560, 1400, 1600, 1200},  // zoom 2
        {1024, 768, 1024, 728, 970, 728},    // a 1024 x 768 desktop less a title bar
        {1024, 768, 700, 728, 700, 525},     // narrow: the width decides
        {800, 600, 0, 0, 800, 600},          // no room known: the logical size
    };
    for (const Case& c : cases) {
        platform::WindowSize s = platform::windowSizeFor(c.logicalW, c.logicalH, c.roomW, c.roomH);
        EXPECT_EQ(s.w, c.w) << c.logicalW << "x" << c.logicalH << " in " << c.roomW << "x" << c.roomH;
        EXPECT_EQ(s.h, c.h) << c.logicalW << "x" << c.logicalH << " in " << c.roomW << "x" << c.roomH;
        EXPECT_LE(s.w, std::max(c.roomW, c.logicalW));
    }
}

}  // namespace
