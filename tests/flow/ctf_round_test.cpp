// A ctf round played through the frame's own steps (draw, then update) on an empty field:
// the blue soldier walks to the yellow flag, takes it, carries it home round the yellow
// soldier and scores.
#include <gtest/gtest.h>

#include <functional>

#include "match/frame_update.h"
#include "play/renderer.h"
#include "support/match_fixture.h"

using testing_support::MatchFixture;

namespace {

// Runs frames with `direction` held by blue until `done` or the frame budget runs out.
int walk(MatchFixture& f, match::Dir direction, const std::function<bool()>& done, int budget = 400) {
    match::steer(f.st, 1, direction);
    int frames = 0;
    while (!done() && frames < budget) {
        f.draw();
        match::updateFrame(f.st, f.level, f.events);
        ++frames;
    }
    match::release(f.st, 1, direction);
    return frames;
}

}  // namespace

TEST(CtfRound, TakeCarryRoundTheEnemyAndCapture) {
    MatchFixture f;
    f.opts.ctf = true;
    f.opts.clouds = false;
    match::Soldier& blue = f.blue();

    walk(f, match::Dir::Right, [&] { return blue.hasFlag; });
    EXPECT_EQ(blue.soldierX, 720);  // the first frame in contact with the flag's box
    walk(f, match::Dir::Right, [&] { return blue.soldierX == 760; });
    f.draw();
    EXPECT_EQ(f.st.yellowFlagX, 760);  // carried

    // Down the right edge until the yellow soldier, standing at home, blocks the way.
    const int frames = walk(f, match::Dir::Down, [] { return false; }, 200);
    EXPECT_EQ(frames, 200);
    EXPECT_EQ(blue.soldierY, 442);

    walk(f, match::Dir::Left, [&] { return blue.soldierX <= 30; });
    EXPECT_EQ(blue.score, 0);  // home, but holding left at this height touches no zone
    walk(f, match::Dir::Down, [&] { return !blue.hasFlag; }, 5);
    EXPECT_EQ(blue.score, 1);
    EXPECT_EQ(f.st.yellowFlagX, 757);
    EXPECT_EQ(f.st.yellowFlagY, 5);
    EXPECT_EQ(f.effects(), (std::vector<std::string>{"sebrvlaj", "bzvlaj"}));
}
