// Steering, releasing and firing, and the flight of ordinary and guided shots.
#include <gtest/gtest.h>

#include "match/controls.h"
#include "match/shots.h"
#include "play/renderer.h"
#include "support/match_fixture.h"

using match::Dir;
using testing_support::MatchFixture;

// steer sets one movement axis, clears the other, and sets `facing`, which alone picks the
// soldier's picture. Player 1 is blue, player 2 yellow.
TEST(Controls, SteerSetsOneAxisAndTheFacingThatPicksThePictures) {
    MatchFixture f;
    match::steer(f.st, 1, Dir::Up);
    EXPECT_EQ(f.blue().moveV, Dir::Up);
    EXPECT_EQ(f.blue().facing, Dir::Up);
    // soldierPictures returns pointers into f.art, so the checks compare addresses.
    const play::SpriteAndMask up = play::soldierPictures(f.art, 1, f.blue().facing);
    EXPECT_EQ(up.sprite, &f.art.vojbln);
    EXPECT_EQ(up.mask, &f.art.voj2whn);  // both soldiers are cut out by the yellow silhouette

    match::steer(f.st, 1, Dir::Left);  // the other axis is cleared: the latest press decides
    EXPECT_EQ(f.blue().moveV, Dir::None);
    EXPECT_EQ(f.blue().moveH, Dir::Left);
    EXPECT_EQ(f.blue().facing, Dir::Left);
    EXPECT_EQ(play::soldierPictures(f.art, 1, f.blue().facing).sprite, &f.art.vojbll);

    f.yellow().dead = true;  // a dead soldier still turns
    match::steer(f.st, 2, Dir::Right);
    EXPECT_EQ(f.yellow().facing, Dir::Right);
    const play::SpriteAndMask right = play::soldierPictures(f.art, 2, f.yellow().facing);
    EXPECT_EQ(right.sprite, &f.art.voj2blr);
    EXPECT_EQ(right.mask, &f.art.voj2whr);

    match::steer(f.st, 2, Dir::None);  // asks nothing
    EXPECT_EQ(f.yellow().facing, Dir::Right);
    EXPECT_EQ(f.yellow().moveH, Dir::Right);
}

// release clears the axis of the released direction, whatever key set it, keeps `facing`, and does
// nothing for a direction on the other axis.
TEST(Controls, ReleaseEmptiesTheAxisWhicheverKeyItWas) {
    MatchFixture f;
    match::steer(f.st, 1, Dir::Up);
    match::steer(f.st, 1, Dir::Down);
    match::release(f.st, 1, Dir::Down);  // Up still held, but the soldier stops
    EXPECT_EQ(f.blue().moveV, Dir::None);
    EXPECT_EQ(f.blue().facing, Dir::Down);

    match::steer(f.st, 2, Dir::Left);
    match::release(f.st, 2, Dir::Up);  // the other axis: nothing changes
    EXPECT_EQ(f.yellow().moveH, Dir::Left);
    match::release(f.st, 2, Dir::Right);
    EXPECT_EQ(f.yellow().moveH, Dir::None);
    EXPECT_EQ(f.yellow().facing, Dir::Left);
}

// From a soldier at 100, 200 each facing has its own launch offset: Up (+17, -5.5), Down (+17,
// +29.5), Left (-8, +15.5), Right (+32, +15.5). Up and Down shots are drawn upright, Left and
// Right lying.
TEST(Shots, LaunchPointsAndPicturesForEachFacing) {
    MatchFixture pictures;
    const platform::Surface* upright = &pictures.art.strelabln;
    const platform::Surface* lying = &pictures.art.strelabl;
    const struct {
        Dir facing;
        float x, y;
        const platform::Surface* picture;
    } cases[] = {
        {Dir::Up, 117, 194.5f, upright},
        {Dir::Down, 117, 229.5f, upright},
        {Dir::Left, 92, 215.5f, lying},
        {Dir::Right, 132, 215.5f, lying},
    };
    for (const auto& c : cases) {
        const char* why = match::dirName(c.facing);
        // A fresh fixture per row, so cartridges start at 5 for each soldier and the event and
        // effect lists are empty.
        MatchFixture f;
        f.place(2, 100, 200);
        match::steer(f.st, 2, c.facing);
        match::fire(f.st, 2, f.events);
        const match::Soldier& s = f.yellow();
        EXPECT_TRUE(s.shotActive) << why;
        EXPECT_EQ(s.shotDir, c.facing) << why;
        EXPECT_FLOAT_EQ(s.shotX, c.x) << why;
        EXPECT_FLOAT_EQ(s.shotY, c.y) << why;
        // The separate `pictures` fixture only supplies the art, whose addresses are in the table.
        const play::SpriteAndMask shot = play::shotPictures(pictures.art, s.shotDir);
        EXPECT_EQ(shot.sprite, c.picture) << why;
        EXPECT_EQ(shot.mask, c.picture == upright ? &pictures.art.strelawhn : &pictures.art.strelawh) << why;
        EXPECT_EQ(s.shotsFired, 1);
        // A shot costs its soldier one cartridge, 5 to 4, and leaves the other soldier's count
        // alone.
        EXPECT_EQ(f.yellow().cartridges, 4);
        EXPECT_EQ(f.blue().cartridges, 5);
        EXPECT_EQ(f.effects(), std::vector<std::string>{"vystrel"});
        ASSERT_EQ(f.events.size(), 1u);
        EXPECT_EQ(f.events[0].player, 2);
    }
}

// While its own shot flies, a second fire changes nothing, not even the direction after a turn; a
// dead soldier cannot fire. Neither call costs a cartridge or plays a sound.
TEST(Shots, FireWhileOwnShotFliesOrDeadCostsNothing) {
    MatchFixture f;
    match::fire(f.st, 1, f.events);
    const float x = f.blue().shotX, y = f.blue().shotY;
    match::steer(f.st, 1, Dir::Left);
    match::fire(f.st, 1, f.events);
    EXPECT_EQ(f.blue().cartridges, 4);
    EXPECT_EQ(f.blue().shotsFired, 1);
    EXPECT_EQ(f.blue().shotX, x);
    EXPECT_EQ(f.blue().shotY, y);

    // shotActive is cleared by hand, so only the dead flag stops this fire.
    f.blue().shotActive = false;
    f.blue().dead = true;
    match::fire(f.st, 1, f.events);
    EXPECT_FALSE(f.blue().shotActive);
    EXPECT_EQ(f.blue().cartridges, 4);
    EXPECT_EQ(f.effects(), std::vector<std::string>{"vystrel"});
}

// An ordinary shot moves 25 per flight along the line it left on: from x 132, two flights give
// 182, and y stays 115.5.
TEST(Shots, OrdinaryShotKeepsItsLineAtFullSpeed) {
    MatchFixture f;
    f.place(1, 100, 100);
    match::steer(f.st, 1, Dir::Right);
    match::fire(f.st, 1, f.events);
    match::steer(f.st, 1, Dir::Up);  // turning the soldier changes nothing
    match::flyShot(f.st, 1);
    match::flyShot(f.st, 1);
    EXPECT_FLOAT_EQ(f.blue().shotX, 132 + 50);
    EXPECT_FLOAT_EQ(f.blue().shotY, 115.5f);
    EXPECT_EQ(f.blue().shotDir, Dir::Right);
    EXPECT_EQ(play::shotPictures(f.art, f.blue().shotDir).sprite, &f.art.strelabl);
}

// A pickup makes the next shot guided and is used up by it. A guided shot moves 15 per flight: 132
// + 15 = 147. It takes its soldier's current facing at each flight, so after a turn up it rises
// from 147, 115.5 to 147, 100.5.
TEST(Shots, PickupMakesOneGuidedShotThatFollowsTheFacing) {
    MatchFixture f;
    f.place(1, 100, 100);
    f.blue().hasPickup = true;
    match::steer(f.st, 1, Dir::Right);
    match::fire(f.st, 1, f.events);
    EXPECT_TRUE(f.blue().guided);
    EXPECT_FALSE(f.blue().hasPickup);

    match::flyShot(f.st, 1);
    EXPECT_EQ(f.blue().shotSpeed, 15);
    EXPECT_FLOAT_EQ(f.blue().shotX, 132 + 15);

    // Turning up: the shot turns in the next flight, from the same corner, and is drawn
    // upright from that frame. It follows even while its soldier lies dead.
    f.blue().dead = true;
    match::steer(f.st, 1, Dir::Up);
    match::flyShot(f.st, 1);
    EXPECT_EQ(f.blue().shotDir, Dir::Up);
    EXPECT_FLOAT_EQ(f.blue().shotX, 147);
    EXPECT_FLOAT_EQ(f.blue().shotY, 115.5f - 15);
    EXPECT_EQ(play::shotPictures(f.art, f.blue().shotDir).sprite, &f.art.strelabln);

    // The next shot is an ordinary one again.
    f.blue().dead = false;
    f.blue().shotActive = false;
    f.blue().guided = false;
    match::fire(f.st, 1, f.events);
    EXPECT_FALSE(f.blue().guided);
    match::flyShot(f.st, 1);
    EXPECT_EQ(f.blue().shotSpeed, 25);
}

// flyShot moves nothing when the shot is not in flight, or when it is in flight but has no
// direction.
TEST(Shots, IdleOrDirectionlessShotDoesNotMove) {
    MatchFixture f;
    f.blue().shotY = 70;
    f.blue().shotDir = Dir::Up;
    match::flyShot(f.st, 1);  // not in flight
    f.yellow().shotActive = true;
    f.yellow().shotX = 50;
    f.yellow().shotY = 60;
    f.yellow().shotDir = Dir::None;
    match::flyShot(f.st, 2);
    EXPECT_EQ(f.blue().shotY, 70);
    EXPECT_EQ(f.yellow().shotX, 50);
    EXPECT_EQ(f.yellow().shotY, 60);
    // A shot that was never fired is drawn upright.
    EXPECT_EQ(play::shotPictures(f.art, f.yellow().shotDir).sprite, &f.art.strelabln);
}
