// The magazines: spending, the empty click, and the refill by the reload clock's ticks.
#include <gtest/gtest.h>

#include "match/ammunition.h"
#include "support/match_fixture.h"

using testing_support::MatchFixture;

namespace {

void fireAndLand(MatchFixture& f, int player) {
    match::fire(f.st, player, f.events);
    f.st.player(player).shotActive = false;  // the shot ends before the next press
}

}  // namespace

TEST(Ammunition, FiveShotsThenNema) {
    MatchFixture f;
    for (int i = 0; i < 5; ++i) fireAndLand(f, 1);
    EXPECT_EQ(f.blue().cartridges, 0);
    EXPECT_FALSE(f.blue().reloading);
    fireAndLand(f, 1);
    EXPECT_EQ(f.blue().shotsFired, 5);
    EXPECT_TRUE(f.blue().reloading);
    EXPECT_EQ(f.blue().cartridges, 0);
    EXPECT_EQ(f.effects().back(), "nema");
    EXPECT_EQ(f.effects().size(), 6u);
}

TEST(Ammunition, RefillFromEmptyTakesFiveTicksWithTheText) {
    MatchFixture f;
    f.blue().cartridges = 0;
    for (int tick = 1; tick <= 4; ++tick) {
        match::reloadTick(f.st);
        EXPECT_EQ(f.blue().cartridges, tick);
        EXPECT_TRUE(f.blue().reloadShown);  // the bar reads match::kReloadingText
        EXPECT_TRUE(f.blue().reloading);
        fireAndLand(f, 1);  // refused while refilling; neither speeds up nor delays it
        EXPECT_EQ(f.blue().cartridges, tick);
        EXPECT_EQ(f.blue().shotsFired, 0);
    }
    match::reloadTick(f.st);
    EXPECT_EQ(f.blue().cartridges, 5);
    EXPECT_FALSE(f.blue().reloadShown);
    EXPECT_FALSE(f.blue().reloading);
    fireAndLand(f, 1);
    EXPECT_EQ(f.blue().shotsFired, 1);
    // The yellow magazine was full all along and is left alone.
    EXPECT_EQ(f.yellow().cartridges, 5);
    EXPECT_FALSE(f.yellow().reloadShown);
    EXPECT_FALSE(f.yellow().reloading);
}

TEST(Ammunition, PartlyUsedMagazineIsNotToppedUp) {
    MatchFixture f;
    for (int i = 0; i < 3; ++i) fireAndLand(f, 2);
    for (int i = 0; i < 10; ++i) match::reloadTick(f.st);
    EXPECT_EQ(f.yellow().cartridges, 2);
    EXPECT_FALSE(f.yellow().reloading);
}

TEST(Ammunition, RevivalFillsTheMagazineAtOnce) {
    MatchFixture f;
    f.yellow().cartridges = 2;
    f.yellow().reloadShown = true;
    f.yellow().reloading = true;
    match::refillOnRevival(f.st, 2);
    EXPECT_EQ(f.yellow().cartridges, 5);
    EXPECT_FALSE(f.yellow().reloadShown);
    EXPECT_FALSE(f.yellow().reloading);
}
