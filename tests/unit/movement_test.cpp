// Soldier movement: the gate against the other soldier, the level objects, the pickup and
// the field bounds.
#include <gtest/gtest.h>

#include "match/movement.h"
#include "support/match_fixture.h"

using match::Dir;
using testing_support::MatchFixture;

namespace {

// One row of a movement table. The soldier tables use ox, oy for yellow's position; the object
// tables use ox, oy, ow, oh as the object's rectangle.
struct Step {
    const char* why;
    Dir dir;
    int x, y;      // the mover (blue) before the step
    int ox, oy;    // the other soldier (yellow), or an object's left/top
    int ow, oh;    // the object's size (unused for the soldier table)
    int ex, ey;    // the mover after the step
};

// Splits a single direction into the vertical and horizontal requests that moveSoldier reads; the
// other one is cleared to None.
void hold(match::Soldier& s, Dir dir) {
    s.moveV = match::isVertical(dir) ? dir : Dir::None;
    s.moveH = match::isHorizontal(dir) ? dir : Dir::None;
}

}  // namespace

// Each step is 3 pixels. Yellow may overlap blue's path sideways by up to 3 pixels and the step is
// still taken; 4 pixels stop it, and blue keeps his old position. Edges that only touch never stop
// him.
TEST(Movement, GateAgainstTheOtherSoldier) {
    const Step cases[] = {
        {"up: 3 px sideways overlap passes", Dir::Up, 100, 100, 136, 62, 0, 0, 100, 97},
        {"up: 4 px sideways overlap stops", Dir::Up, 100, 100, 135, 62, 0, 0, 100, 100},
        {"up: 3 px overlap on the left passes", Dir::Up, 100, 100, 64, 62, 0, 0, 100, 97},
        {"up: 4 px overlap on the left stops", Dir::Up, 100, 100, 65, 62, 0, 0, 100, 100},
        {"up: edges only touching passes", Dir::Up, 100, 100, 100, 61, 0, 0, 100, 97},
        {"down: one pixel inside stops", Dir::Down, 100, 100, 100, 138, 0, 0, 100, 100},
        {"down: edges touching passes", Dir::Down, 100, 100, 100, 139, 0, 0, 100, 103},
        {"down: 3 px sideways overlap passes", Dir::Down, 100, 100, 136, 120, 0, 0, 100, 103},
        {"down: 4 px sideways overlap stops", Dir::Down, 100, 100, 135, 120, 0, 0, 100, 100},
        {"left: zone reaches 3 px past his right edge", Dir::Left, 100, 100, 59, 100, 0, 0, 100, 100},
        {"left: 3 px gap passes", Dir::Left, 100, 100, 58, 100, 0, 0, 97, 100},
        {"left: 3 px vertical overlap passes", Dir::Left, 100, 100, 70, 136, 0, 0, 97, 100},
        {"left: 4 px vertical overlap stops", Dir::Left, 100, 100, 70, 135, 0, 0, 100, 100},
        {"right: edges touching passes", Dir::Right, 100, 100, 139, 100, 0, 0, 103, 100},
        {"right: one pixel overlap stops", Dir::Right, 100, 100, 138, 100, 0, 0, 100, 100},
        {"right: zone ends 3 px short of his right edge", Dir::Right, 100, 100, 64, 100, 0, 0, 103, 100},
        {"right: 4 px short of it stops", Dir::Right, 100, 100, 65, 100, 0, 0, 100, 100},
    };
    for (const Step& c : cases) {
        MatchFixture f;
        f.place(1, c.x, c.y);
        f.place(2, c.ox, c.oy);
        hold(f.blue(), c.dir);
        match::moveSoldier(f.st, f.level, 1);
        EXPECT_EQ(f.blue().soldierX, c.ex) << c.why;
        EXPECT_EQ(f.blue().soldierY, c.ey) << c.why;
        // Yellow's position is checked too: a blocked step moves nobody.
        EXPECT_EQ(f.yellow().soldierX, c.ox) << c.why;
    }
}

TEST(Movement, DeadSoldiersAndGuidedShots) {
    MatchFixture f;
    f.place(1, 100, 100);
    f.place(2, 100, 62);  // squarely in the way upwards
    hold(f.blue(), Dir::Up);

    // A dead yellow, standing squarely in the way, does not block.
    f.yellow().dead = true;  // a grave is walked through
    match::moveSoldier(f.st, f.level, 1);
    EXPECT_EQ(f.blue().soldierY, 97);

    f.blue().dead = true;  // a dead soldier never moves
    match::moveSoldier(f.st, f.level, 1);
    EXPECT_EQ(f.blue().soldierY, 97);

    // Steering a guided shot: no step while the other soldier lives, even far away.
    f.blue().dead = false;
    f.yellow().dead = false;
    f.place(2, 600, 400);
    f.blue().guided = true;
    match::moveSoldier(f.st, f.level, 1);
    EXPECT_EQ(f.blue().soldierY, 97);
    f.yellow().dead = true;
    match::moveSoldier(f.st, f.level, 1);
    EXPECT_EQ(f.blue().soldierY, 94);
}

TEST(Movement, VerticalRequestWinsAndNoRequestStandsStill) {
    MatchFixture f;
    f.place(1, 100, 100);
    // With both requests held, only the vertical one is taken: blue goes down to 103 and x stays
    // at 100.
    f.blue().moveV = Dir::Down;
    f.blue().moveH = Dir::Right;
    match::moveSoldier(f.st, f.level, 1);
    EXPECT_EQ(f.blue().soldierX, 100);
    EXPECT_EQ(f.blue().soldierY, 103);
    f.blue().moveV = Dir::None;
    f.blue().moveH = Dir::None;
    match::moveSoldier(f.st, f.level, 1);
    EXPECT_EQ(f.blue().soldierY, 103);
}

// The object tables test against blue's position before the step. An object spanning y 60 to 99
// lets blue at y 100 step up to 97, but one more row of height stops him.
TEST(Movement, LevelObjectsByDirection) {
    const Step cases[] = {
        {"up: top edge inside stops", Dir::Up, 100, 100, 80, 60, 40, 41, 100, 100},
        {"up: top edge on its bottom passes", Dir::Up, 100, 100, 80, 60, 40, 40, 100, 97},
        {"up: 3 px overlap at its right passes", Dir::Up, 100, 100, 60, 60, 43, 41, 100, 97},
        {"up: 4 px overlap at its right stops", Dir::Up, 100, 100, 60, 60, 44, 41, 100, 100},
        {"up: 3 px overlap at its left passes", Dir::Up, 100, 100, 136, 60, 40, 41, 100, 97},
        {"up: 4 px overlap at its left stops", Dir::Up, 100, 100, 135, 60, 40, 41, 100, 100},
        {"down: straddling its top stops", Dir::Down, 100, 100, 80, 138, 40, 40, 100, 100},
        {"down: feet on its top passes", Dir::Down, 100, 100, 80, 139, 40, 40, 100, 103},
        {"left: zone reaches 3 px past its right edge", Dir::Left, 100, 100, 50, 90, 48, 40, 100, 100},
        {"left: 3 px gap passes", Dir::Left, 100, 100, 50, 90, 47, 40, 97, 100},
        {"left: 3 px vertical overlap passes", Dir::Left, 100, 100, 50, 136, 60, 40, 97, 100},
        {"right: touching its left edge passes", Dir::Right, 100, 100, 139, 90, 40, 40, 103, 100},
        {"right: one pixel into it stops", Dir::Right, 100, 100, 138, 90, 40, 40, 100, 100},
        {"right: zone ends 3 px short of its right edge", Dir::Right, 100, 100, 50, 90, 53, 40, 103, 100},
    };
    for (const Step& c : cases) {
        MatchFixture f;
        f.place(1, c.x, c.y);
        // Yellow is parked far from every object so that only the object decides.
        f.place(2, 700, 480);
        f.addObject(3, c.ox, c.oy, c.ow, c.oh, 'x');
        hold(f.blue(), c.dir);
        match::moveSoldier(f.st, f.level, 1);
        EXPECT_EQ(f.blue().soldierX, c.ex) << c.why;
        EXPECT_EQ(f.blue().soldierY, c.ey) << c.why;
    }
}

TEST(Movement, TagsDecideWhoPasses) {
    const struct {
        char tag;
        bool passes;
    } cases[] = {{'b', true}, {'m', false}, {'B', false}, {0, false}, {'x', false}};
    // The same table is run with the object at index 0 and at index 5.
    for (int index : {0, 5}) {  // object 0 takes part like any other
        for (const auto& c : cases) {
            MatchFixture f;
            f.place(1, 100, 100);
            f.addObject(index, 80, 60, 40, 41, c.tag);
            f.blue().moveV = Dir::Up;
            match::moveSoldier(f.st, f.level, 1);
            EXPECT_EQ(f.blue().soldierY, c.passes ? 97 : 100) << "tag '" << c.tag << "' object " << index;
        }
    }
}

TEST(Movement, PickupIsTakenOnlyThroughAStep) {
    MatchFixture f;
    f.place(1, 100, 100);
    f.addObject(2, 80, 60, 40, 41, 'b');
    f.st.pickupShown = true;

    // Standing on the pickup without a request takes nothing; a step must be asked for.
    match::moveSoldier(f.st, f.level, 1);  // standing on it with no key held
    EXPECT_FALSE(f.blue().hasPickup);
    EXPECT_TRUE(f.st.pickupShown);

    f.blue().moveV = Dir::Up;
    match::moveSoldier(f.st, f.level, 1);
    // Taking the pickup hides it, and the step itself goes through.
    EXPECT_TRUE(f.blue().hasPickup);
    EXPECT_FALSE(f.st.pickupShown);
    EXPECT_EQ(f.blue().soldierY, 97);

    // With no pickup shown a pass over "b" gives nothing new.
    f.blue().hasPickup = false;
    f.place(1, 100, 100);
    match::moveSoldier(f.st, f.level, 1);
    EXPECT_FALSE(f.blue().hasPickup);
}

TEST(Movement, PickupBeforeASolidObjectIsTakenThoughTheStepIsCancelled) {
    for (bool pickupFirst : {true, false}) {
        MatchFixture f;
        f.place(1, 100, 100);
        // The pickup and a solid object both lie in the way up, which the solid object blocks. The
        // pickup is taken only when its index is lower than the solid object's; at the higher
        // index it stays shown.
        f.addObject(pickupFirst ? 1 : 2, 80, 60, 40, 41, 'b');
        f.addObject(pickupFirst ? 2 : 1, 90, 70, 40, 41, 'x');
        f.st.pickupShown = true;
        f.blue().moveV = Dir::Up;
        match::moveSoldier(f.st, f.level, 1);
        EXPECT_EQ(f.blue().soldierY, 100);
        EXPECT_EQ(f.blue().hasPickup, pickupFirst);
        EXPECT_EQ(f.st.pickupShown, !pickupFirst);
    }
}

// The field keeps blue's x within 0..760 and y within 0..494. A step that would pass a bound ends
// on it: from 757, a step right lands on 760.
TEST(Movement, HeldInsideTheField) {
    const Step cases[] = {
        {"up from 1 ends at 0", Dir::Up, 100, 1, 0, 0, 0, 0, 100, 0},
        {"left from 2 ends at 0", Dir::Left, 2, 100, 0, 0, 0, 0, 0, 100},
        {"right stops at 760", Dir::Right, 758, 100, 0, 0, 0, 0, 760, 100},
        {"right from 757 lands on 760", Dir::Right, 757, 100, 0, 0, 0, 0, 760, 100},
        {"down stops at 494", Dir::Down, 100, 492, 0, 0, 0, 0, 100, 494},
        {"down at the bound stays", Dir::Down, 100, 494, 0, 0, 0, 0, 100, 494},
    };
    for (const Step& c : cases) {
        MatchFixture f;
        f.place(1, c.x, c.y);
        f.place(2, 400, 250);
        hold(f.blue(), c.dir);
        match::moveSoldier(f.st, f.level, 1);
        EXPECT_EQ(f.blue().soldierX, c.ex) << c.why;
        EXPECT_EQ(f.blue().soldierY, c.ey) << c.why;
    }
}
