// Ctf mode: the zone contact test, taking, carrying, returning and capturing flags.
#include <gtest/gtest.h>

#include "match/flags.h"
#include "match/frame_update.h"
#include "match/movement.h"
#include "support/match_fixture.h"

using match::Dir;
using testing_support::MatchFixture;

namespace {

struct CtfFixture : MatchFixture {
    CtfFixture() { opts.ctf = true; }
};

}  // namespace

TEST(Flags, ContactNeedsAHeldDirection) {
    // A soldier overlapping the blue zone (0, 480, 53 x 53) from above and to the right.
    const struct {
        Dir moveV;
        Dir moveH;
        int x, y;
        bool contact;
    } cases[] = {
        {Dir::None, Dir::None, 20, 470, false},
        {Dir::Down, Dir::None, 20, 470, true},       // straddles the zone's top edge
        {Dir::Down, Dir::None, 20, 480, false},      // no longer straddles it
        {Dir::Up, Dir::None, 20, 490, true},
        {Dir::Up, Dir::None, 20, 480, false},        // strict: top edge on the zone's top
        {Dir::None, Dir::Left, 40, 490, true},
        {Dir::None, Dir::Left, 56, 490, false},      // reaches 3 px past the right edge, not 4
        {Dir::None, Dir::Left, 55, 490, true},
        {Dir::None, Dir::Right, 49, 490, true},
        {Dir::None, Dir::Right, 50, 490, false},     // ends 3 px short of the right edge
        {Dir::Up, Dir::None, -35, 490, true},        // from the side the overlap must exceed 3 px
        {Dir::Up, Dir::None, -36, 490, false},
    };
    for (const auto& c : cases) {
        MatchFixture f;
        f.place(1, c.x, c.y);
        f.blue().moveV = c.moveV;
        f.blue().moveH = c.moveH;
        EXPECT_EQ(match::inContact(f.blue(), 0, 480, 53, 53), c.contact)
            << match::dirName(c.moveV) << match::dirName(c.moveH) << " at " << c.x << "," << c.y;
    }
}

TEST(Flags, TakeCarryAndCapture) {
    CtfFixture f;
    // Blue walks up onto the yellow flag at its home (757, 5).
    f.place(1, 757, 20);
    f.blue().moveV = Dir::Up;
    match::checkFlagTouch(f.st, 1, f.events);
    EXPECT_TRUE(f.blue().hasFlag);
    EXPECT_EQ(f.effects(), std::vector<std::string>{"sebrvlaj"});

    // The next frame's drawing step puts the flag on its carrier.
    f.place(1, 30, 470);
    match::prepareFrame(f.st);
    EXPECT_EQ(f.st.yellowFlagX, 30);
    EXPECT_EQ(f.st.yellowFlagY, 470);

    // Moving down into his zone, straddling its top edge, with his own flag at home.
    f.blue().moveV = Dir::Down;
    match::checkCapture(f.st, 1, f.events);
    EXPECT_TRUE(f.st.inBlueZone);
    EXPECT_FALSE(f.blue().hasFlag);
    EXPECT_EQ(f.blue().score, 1);
    EXPECT_EQ(f.st.yellowFlagX, 757);
    EXPECT_EQ(f.st.yellowFlagY, 5);
    EXPECT_EQ(f.effects().back(), "bzvlaj");
}

TEST(Flags, CaptureNeedsTheOwnFlagInsideItsHomeBoxAndAHeldKey) {
    const struct {
        const char* why;
        int flagX, flagY;
        Dir moveV;
        bool scores;
    } cases[] = {
        {"flag on its home spot", 8, 498, Dir::Down, true},
        {"flag elsewhere inside the home box", 52, 481, Dir::Down, true},
        {"flag at x = 53 is not home", 53, 498, Dir::Down, false},
        {"flag at y = 480 is not home", 8, 480, Dir::Down, false},
        {"standing still in the zone", 8, 498, Dir::None, false},
    };
    for (const auto& c : cases) {
        CtfFixture f;
        f.blue().hasFlag = true;
        f.st.blueFlagX = std::int16_t(c.flagX);
        f.st.blueFlagY = std::int16_t(c.flagY);
        f.place(1, 10, 460);
        f.blue().moveV = c.moveV;
        match::checkCapture(f.st, 1, f.events);
        EXPECT_EQ(f.blue().score, c.scores ? 1 : 0) << c.why;
        EXPECT_EQ(f.blue().hasFlag, !c.scores) << c.why;
    }
}

TEST(Flags, YellowCarrierScoresMovingUpOrSidewaysButNeverDown) {
    const struct {
        Dir moveV;
        Dir moveH;
        int x, y;
        bool scores;
    } cases[] = {
        {Dir::Up, Dir::None, 750, 20, true},
        {Dir::None, Dir::Right, 720, 10, true},
        {Dir::None, Dir::Left, 770, 10, true},
        {Dir::Down, Dir::None, 750, 0, false},
        {Dir::Down, Dir::None, 750, 10, false},
    };
    for (const auto& c : cases) {
        CtfFixture f;
        f.yellow().hasFlag = true;
        f.place(2, c.x, c.y);
        f.yellow().moveV = c.moveV;
        f.yellow().moveH = c.moveH;
        match::checkCapture(f.st, 2, f.events);
        EXPECT_EQ(f.yellow().score, c.scores ? 1 : 0) << match::dirName(c.moveV) << match::dirName(c.moveH);
        if (c.scores) {
            EXPECT_EQ(f.st.blueFlagX, 8);
        }
    }
}

TEST(Flags, ReturnSoundFollowsTheReturningSoldiersOwnZoneContact) {
    const struct {
        const char* why;
        int flagX, flagY, x, y;
        Dir moveV;
        bool yellowInHisZone;
        bool sound;
    } cases[] = {
        {"lying in the field", 300, 300, 300, 320, Dir::Up, false, true},
        {"at home, soldier in his zone", 8, 498, 10, 470, Dir::Down, false, false},
        // The yellow soldier's own capture check ran last and left inBlueZone false; the
        // blue soldier's contact is what counts.
        {"at home, yellow in his own zone", 8, 498, 10, 470, Dir::Down, true, false},
    };
    for (const auto& c : cases) {
        CtfFixture f;
        f.st.blueFlagX = std::int16_t(c.flagX);
        f.st.blueFlagY = std::int16_t(c.flagY);
        f.place(1, c.x, c.y);
        f.blue().moveV = c.moveV;
        f.place(2, c.yellowInHisZone ? 750 : 400, c.yellowInHisZone ? 20 : 200);
        f.yellow().moveV = Dir::Up;
        match::checkCapture(f.st, 1, f.events);
        match::checkCapture(f.st, 2, f.events);
        EXPECT_FALSE(f.st.inBlueZone);
        match::checkFlagTouch(f.st, 1, f.events);
        EXPECT_EQ(f.st.blueFlagX, 8) << c.why;
        EXPECT_EQ(f.st.blueFlagY, 498) << c.why;
        EXPECT_EQ(!f.effects().empty() && f.effects().back() == "vratvlaj", c.sound) << c.why;
    }
}

TEST(Flags, CarriedFlagCannotBeTakenBackOrTouchedWhileItsCarrierLiesDead) {
    CtfFixture f;
    f.yellow().hasFlag = true;  // yellow carries the blue flag, and lies dead on it
    f.yellow().dead = true;
    f.st.blueFlagX = 300;
    f.st.blueFlagY = 300;
    f.place(2, 300, 300);
    f.place(1, 300, 320);
    f.blue().moveV = Dir::Up;
    match::checkFlagTouch(f.st, 1, f.events);
    EXPECT_EQ(f.st.blueFlagX, 300);
    EXPECT_TRUE(f.yellow().hasFlag);
    EXPECT_TRUE(f.effects().empty());

    // A dead soldier takes nothing either.
    CtfFixture g;
    g.blue().dead = true;
    g.place(1, 757, 20);
    g.blue().moveV = Dir::Up;
    match::checkFlagTouch(g.st, 1, g.events);
    EXPECT_FALSE(g.blue().hasFlag);
}

TEST(Flags, BlueReturnsTheLyingFlagBeforeYellowCanTakeIt) {
    CtfFixture f;
    f.st.blueFlagX = 300;
    f.st.blueFlagY = 300;
    f.place(1, 300, 320);
    f.blue().moveV = Dir::Up;
    f.place(2, 300, 270);
    f.yellow().moveV = Dir::Down;
    f.update();  // both step onto the flag; blue's check comes first
    EXPECT_EQ(f.st.blueFlagX, 8);
    EXPECT_FALSE(f.yellow().hasFlag);
}

TEST(Flags, OutsideCtfModeNothingIsChecked) {
    MatchFixture f;  // classic mode
    f.place(1, 757, 20);
    f.blue().moveV = Dir::Up;
    f.update();
    EXPECT_FALSE(f.blue().hasFlag);
    EXPECT_TRUE(f.effects().empty());
}
