// Hits and deaths: the soldier's hit box, the objects that stop shots, the field edges,
// and who scores.
#include <gtest/gtest.h>

#include "match/frame_update.h"
#include "match/hits.h"
#include "support/match_fixture.h"

using testing_support::MatchFixture;

namespace {

// Gives the soldier a live, guided shot standing exactly at (x, y); testShotHit checks that point
// without moving it.
void shotAt(match::Soldier& s, float x, float y) {
    s.shotActive = true;
    s.guided = true;
    s.shotX = x;
    s.shotY = y;
}

}  // namespace

// Yellow stands at (300, 300), and the table puts his hit box from 300 to 334 inclusive on both
// axes, so 334 hits while 334.5, 335 and 299.9 miss. A hit kills yellow, ends blue's shot and its
// guidance, gives blue a point and plays one smrt effect.
TEST(Hits, HitBoxEdges) {
    const struct {
        float x, y;
        bool hit;
    } cases[] = {
        {300, 300, true},     {334, 334, true},  {335, 300, false}, {300, 335, false},
        {299.9f, 310, false}, {310, 299.9f, false}, {334.5f, 320, false},
    };
    for (const auto& c : cases) {
        // A fresh fixture per row, so a death or point from one row cannot leak into the next.
        MatchFixture f;
        f.place(2, 300, 300);
        shotAt(f.blue(), c.x, c.y);
        // Shooter 1 is blue and target 2 is yellow.
        match::testShotHit(f.st, f.level, 1, 2, f.events);
        EXPECT_EQ(f.yellow().dead, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(f.blue().shotActive, !c.hit) << c.x << "," << c.y;
        EXPECT_EQ(f.blue().score, c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_FALSE(f.blue().guided);
            EXPECT_EQ(f.effects(), std::vector<std::string>{"smrt"});
        }
    }
}

// Tags 'x', 0 and 'B' stop a shot while 'm' and 'b' let it pass, so the case of the tag matters.
// The count rows expect objects 1 to objectCount inclusive to be tested: object 0 with count 0 and
// object 3 with count 2 stop nothing, object 3 with count 3 does.
TEST(Hits, ObjectsStopShotsByTagAndIndex) {
    // Object rectangle (100, 100, 20 x 20) shifted 2.5 px up and left: 97.5 .. 117.5.
    const struct {
        int index;
        char tag;
        int objectCount;
        float x, y;
        bool stops;
    } cases[] = {
        {1, 'x', 1, 97.5f, 97.5f, true},    {1, 'x', 1, 117.5f, 117.5f, true},
        {1, 'x', 1, 97.4f, 100, false},     {1, 'x', 1, 100, 117.6f, false},
        {1, 0, 1, 105, 105, true},          {1, 'B', 1, 105, 105, true},
        {1, 'm', 1, 105, 105, false},       {1, 'b', 1, 105, 105, false},
        {0, 'x', 0, 105, 105, false},       {3, 'x', 2, 105, 105, false},
        {3, 'x', 3, 105, 105, true},
    };
    for (const auto& c : cases) {
        MatchFixture f;
        f.level.objects[std::size_t(c.index)] = {20, 20, 100, 100, c.tag};
        f.level.objectCount = std::uint8_t(c.objectCount);
        shotAt(f.blue(), c.x, c.y);
        match::testShotHit(f.st, f.level, 1, 2, f.events);
        EXPECT_EQ(f.blue().shotActive, !c.stops) << "object " << c.index << " tag " << c.tag
                                                 << " at " << c.x << "," << c.y;
        EXPECT_EQ(f.blue().guided, !c.stops);
    }
}

// The edges count as inside: a shot at x 0 or 801, or y 0 or 535, keeps flying, and half a pixel
// beyond any of them ends it.
TEST(Hits, FieldEdgesEndOnlyBeyond) {
    const struct {
        float x, y;
        bool flies;
    } cases[] = {
        {0, 200, true},       {801, 200, true},  {200, 0, true},    {200, 535, true},
        {-0.5f, 200, false},  {801.5f, 200, false}, {200, -0.5f, false}, {200, 535.5f, false},
    };
    for (const auto& c : cases) {
        MatchFixture f;
        shotAt(f.blue(), c.x, c.y);
        match::testShotHit(f.st, f.level, 1, 2, f.events);
        EXPECT_EQ(f.blue().shotActive, c.flies) << c.x << "," << c.y;
    }
}

// Yellow stands inside the object, so both cover the point. The first shot kills him; the second,
// at the same point over his grave, is stopped by the object and adds no point and no effect.
TEST(Hits, SoldierBeforeObjectAndGravesLetShotsPass) {
    MatchFixture f;
    f.place(2, 100, 100);
    f.addObject(1, 100, 100, 40, 40, 'x');
    shotAt(f.blue(), 110, 110);
    match::testShotHit(f.st, f.level, 1, 2, f.events);
    EXPECT_TRUE(f.yellow().dead);  // in both: the soldier is tested first

    shotAt(f.blue(), 110, 110);  // over the grave, into the object behind it
    match::testShotHit(f.st, f.level, 1, 2, f.events);
    EXPECT_FALSE(f.blue().shotActive);
    EXPECT_EQ(f.blue().score, 1);
    EXPECT_EQ(f.effects().size(), 1u);
}

// A self-kill gives the point to the other soldier; in capture the flag no kill scores for anyone.
TEST(Hits, WhoScoresByModeAndTarget) {
    const struct {
        const char* why;
        bool ctf;
        int shooter, target;
        int blueScore, yellowScore;
    } cases[] = {
        {"blue kills yellow", false, 1, 2, 1, 0},
        {"blue kills himself: a point for yellow", false, 1, 1, 0, 1},
        {"yellow kills himself: a point for blue", false, 2, 2, 1, 0},
        {"ctf kill scores nothing", true, 1, 2, 0, 0},
        {"ctf self-kill scores nothing", true, 2, 2, 0, 0},
    };
    for (const auto& c : cases) {
        MatchFixture f;
        f.opts.ctf = c.ctf;
        f.place(c.target, 300, 300);
        // player(1) is blue and player(2) yellow, so each row can shoot from either side.
        shotAt(f.st.player(c.shooter), 310, 310);
        match::testShotHit(f.st, f.level, c.shooter, c.target, f.events);
        EXPECT_TRUE(f.st.player(c.target).dead) << c.why;
        EXPECT_EQ(f.blue().score, c.blueScore) << c.why;
        EXPECT_EQ(f.yellow().score, c.yellowScore) << c.why;
    }
}

// Blue's shot kills yellow first, yet yellow's shot, already in flight, still reaches blue in the
// same frame: both die and each scores one.
TEST(FrameUpdate, BothSoldiersCanDieInOneFrameBlueFirst) {
    MatchFixture f;
    f.place(1, 100, 300);
    f.place(2, 600, 300);
    // Each shot is one flight short of the other soldier.
    f.blue().shotActive = true;
    f.blue().shotDir = match::Dir::Right;
    f.blue().shotX = 580;
    f.blue().shotY = 310;
    f.yellow().shotActive = true;
    f.yellow().shotDir = match::Dir::Left;
    f.yellow().shotX = 130;
    f.yellow().shotY = 310;
    // Each reported event carries this frame number, as the expected deaths below show.
    f.st.frame = 40;
    f.update();
    EXPECT_TRUE(f.yellow().dead);
    EXPECT_TRUE(f.blue().dead);
    EXPECT_EQ(f.blue().score, 1);
    EXPECT_EQ(f.yellow().score, 1);
    // Each death is reported for the soldier who fell, yellow's first, stamped with the frame.
    const match::Events deaths{{40, match::EventKind::Death, 2}, {40, match::EventKind::Death, 1}};
    EXPECT_EQ(f.events, deaths);
    EXPECT_EQ(f.effects(), (std::vector<std::string>{"smrt", "smrt"}));
}

// A guided shot follows its shooter's facing: at x 140, just past blue's box of 100 to 134,
// turning left brings it back 15 px to 125, inside the box, so blue's own shot kills him and the
// point goes to yellow.
TEST(FrameUpdate, GuidedShotTurningBackKillsItsShooter) {
    MatchFixture f;
    f.place(1, 100, 100);
    f.blue().guided = true;
    f.blue().shotActive = true;
    f.blue().shotDir = match::Dir::Right;
    f.blue().shotX = 140;  // just right of his own hit box, flying away
    f.blue().shotY = 110;
    f.blue().facing = match::Dir::Left;  // he turned: the shot comes back 15 px into him
    f.update();
    EXPECT_TRUE(f.blue().dead);
    EXPECT_FALSE(f.yellow().dead);
    EXPECT_EQ(f.yellow().score, 1);
    EXPECT_EQ(f.blue().score, 0);
}
