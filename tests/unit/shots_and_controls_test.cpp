// Steering, releasing and firing, and the flight of ordinary and guided shots.
#include <gtest/gtest.h>

#include "match/controls.h"
#include "match/shots.h"
#include "support/match_fixture.h"

using testing_support::MatchFixture;

TEST(Controls, SteerSetsOneAxisFacingAndPictures) {
    MatchFixture f;
    match::steer(f.st, 1, "up");
    EXPECT_EQ(f.blue().moveV, "up");
    EXPECT_EQ(f.blue().soldierSprite, &f.st.sprites.vojbln);
    EXPECT_EQ(f.blue().soldierMask, &f.st.sprites.vojwhn);

    match::steer(f.st, 1, "left");  // the other axis is cleared: the latest press decides
    EXPECT_EQ(f.blue().moveV, "");
    EXPECT_EQ(f.blue().moveH, "left");
    EXPECT_EQ(f.blue().facing, "left");
    EXPECT_EQ(f.blue().soldierSprite, &f.st.sprites.vojbll);

    f.yellow().dead = true;  // a dead soldier still turns
    match::steer(f.st, 2, "right");
    EXPECT_EQ(f.yellow().facing, "right");
    EXPECT_EQ(f.yellow().soldierSprite, &f.st.sprites.voj2blr);
    EXPECT_EQ(f.yellow().soldierMask, &f.st.sprites.voj2whr);
}

TEST(Controls, ReleaseEmptiesTheAxisWhicheverKeyItWas) {
    MatchFixture f;
    match::steer(f.st, 1, "up");
    match::steer(f.st, 1, "down");
    match::release(f.st, 1, "down");  // Up still held, but the soldier stops
    EXPECT_EQ(f.blue().moveV, "");
    EXPECT_EQ(f.blue().facing, "down");
    EXPECT_EQ(f.blue().soldierSprite, &f.st.sprites.vojbld);

    match::steer(f.st, 2, "left");
    match::release(f.st, 2, "up");  // the other axis: nothing changes
    EXPECT_EQ(f.yellow().moveH, "left");
    match::release(f.st, 2, "right");
    EXPECT_EQ(f.yellow().moveH, "");
}

TEST(Shots, LaunchPointsAndPicturesForEachFacing) {
    const struct {
        const char* facing;
        float x, y;
        int w, h;
    } cases[] = {
        {"up", 117, 194.5f, 5, 10},
        {"down", 117, 229.5f, 5, 10},
        {"left", 92, 215.5f, 10, 5},
        {"right", 132, 215.5f, 10, 5},
    };
    for (const auto& c : cases) {
        MatchFixture f;
        f.place(2, 100, 200);
        match::steer(f.st, 2, c.facing);
        match::fire(f.st, 2);
        const match::Soldier& s = f.yellow();
        EXPECT_TRUE(s.shotActive) << c.facing;
        EXPECT_EQ(s.shotDir, c.facing);
        EXPECT_FLOAT_EQ(s.shotX, c.x) << c.facing;
        EXPECT_FLOAT_EQ(s.shotY, c.y) << c.facing;
        EXPECT_EQ(s.shotSpriteW, c.w) << c.facing;
        EXPECT_EQ(s.shotMaskH, c.h) << c.facing;
        EXPECT_EQ(s.shotsFired, 1);
        EXPECT_EQ(f.st.znaboje.value, 4);
        EXPECT_EQ(f.st.mnaboje.value, 5);
        EXPECT_EQ(f.effects(), std::vector<std::string>{"vystrel"});
    }
}

TEST(Shots, FireWhileOwnShotFliesOrDeadCostsNothing) {
    MatchFixture f;
    match::fire(f.st, 1);
    const float x = f.blue().shotX, y = f.blue().shotY;
    match::steer(f.st, 1, "left");
    match::fire(f.st, 1);
    EXPECT_EQ(f.st.mnaboje.value, 4);
    EXPECT_EQ(f.blue().shotsFired, 1);
    EXPECT_EQ(f.blue().shotX, x);
    EXPECT_EQ(f.blue().shotY, y);

    f.blue().shotActive = false;
    f.blue().dead = true;
    match::fire(f.st, 1);
    EXPECT_FALSE(f.blue().shotActive);
    EXPECT_EQ(f.st.mnaboje.value, 4);
    EXPECT_EQ(f.effects(), std::vector<std::string>{"vystrel"});
}

TEST(Shots, OrdinaryShotKeepsItsLineAtFullSpeed) {
    MatchFixture f;
    f.place(1, 100, 100);
    match::steer(f.st, 1, "right");
    match::fire(f.st, 1);
    match::steer(f.st, 1, "up");  // turning the soldier changes nothing
    match::flyShot(f.st, 1);
    match::flyShot(f.st, 1);
    EXPECT_FLOAT_EQ(f.blue().shotX, 132 + 50);
    EXPECT_FLOAT_EQ(f.blue().shotY, 115.5f);
    EXPECT_EQ(f.blue().shotDir, "right");
    EXPECT_EQ(f.blue().shotSpriteW, 10);
}

TEST(Shots, PickupMakesOneGuidedShotThatFollowsTheFacing) {
    MatchFixture f;
    f.place(1, 100, 100);
    f.blue().hasPickup = true;
    match::steer(f.st, 1, "right");
    match::fire(f.st, 1);
    EXPECT_TRUE(f.blue().guided);
    EXPECT_FALSE(f.blue().hasPickup);

    match::flyShot(f.st, 1);
    EXPECT_EQ(f.blue().shotSpeed, 15);
    EXPECT_FLOAT_EQ(f.blue().shotX, 132 + 15);

    // Turning up: the shot turns in the next flight, from the same corner, and changes
    // its pictures in that frame. It follows even while its soldier lies dead.
    f.blue().dead = true;
    match::steer(f.st, 1, "up");
    match::flyShot(f.st, 1);
    EXPECT_EQ(f.blue().shotDir, "up");
    EXPECT_FLOAT_EQ(f.blue().shotX, 147);
    EXPECT_FLOAT_EQ(f.blue().shotY, 115.5f - 15);
    EXPECT_EQ(f.blue().shotSpriteW, 5);
    EXPECT_EQ(f.blue().shotSpriteH, 10);

    // The next shot is an ordinary one again.
    f.blue().dead = false;
    f.blue().shotActive = false;
    f.blue().guided = false;
    match::fire(f.st, 1);
    EXPECT_FALSE(f.blue().guided);
    match::flyShot(f.st, 1);
    EXPECT_EQ(f.blue().shotSpeed, 25);
}

TEST(Shots, IdleOrDirectionlessShotDoesNotMove) {
    MatchFixture f;
    f.blue().shotY = 70;
    f.blue().shotDir = "up";
    match::flyShot(f.st, 1);  // not in flight
    f.yellow().shotActive = true;
    f.yellow().shotX = 50;
    f.yellow().shotY = 60;
    f.yellow().shotDir = "";
    match::flyShot(f.st, 2);
    EXPECT_EQ(f.blue().shotY, 70);
    EXPECT_EQ(f.yellow().shotX, 50);
    EXPECT_EQ(f.yellow().shotY, 60);
}
