// The results screen: both bars grow together one unit a tick to the two results, under a
// common maximum; the applause and its silencing; back and help.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "shell/results_screen.h"
#include "shell/screens.h"
#include "support/recording_sound.h"

namespace {

using shell::ResultsScreen;

class ResultsScreenTest : public ::testing::Test {
protected:
    ResultsScreenTest() {
        shell::screens() = {};
        shell::screens().mainMenu = [this]() -> tk::Window& { return menu; };
        shell::screens().help = [this]() -> tk::Window& { return helpScreen; };
    }
    ~ResultsScreenTest() override { shell::screens() = {}; }

    // Ticks the bars' clock until it stops; the number of ticks it ran.
    int ticksUntilStopped(int limit = 1000) {
        int n = 0;
        while (results.Timer1.enabled() && n < limit) {
            session.clock.advance(25);
            tk::doEvents();
            ++n;
        }
        return n;
    }

    headless::Session session;
    testing_support::ScopedRecordingSound sound;
    tk::Window menu{"Kelové", 1024, 768};
    tk::Window helpScreen{"Kelové - nápověda", 1024, 768};
    ResultsScreen results;
};

TEST_F(ResultsScreenTest, BarsGrowTogetherAndTheSmallerStopsFirst) {
    results.vysledky(30, 12);
    EXPECT_TRUE(results.isVisible());
    EXPECT_TRUE(session.backend.cursorVisible());
    EXPECT_EQ(results.mbar.bar().max, 30);
    EXPECT_EQ(results.zbar.bar().max, 30);
    ASSERT_FALSE(sound.device->effects().empty());
    EXPECT_EQ(sound.device->effects().back(), "potlesk");

    std::vector<std::pair<int, int>> seen;
    int ticks = 0;
    while (results.Timer1.enabled() && ticks < 100) {
        session.clock.advance(25);
        tk::doEvents();
        ++ticks;
        seen.emplace_back(results.mbar.bar().value, results.zbar.bar().value);
    }
    EXPECT_EQ(ticks, 30);  // the clock stops on the tick that fills the blue bar
    EXPECT_EQ(seen[11], std::make_pair(12, 12));
    EXPECT_EQ(seen[12], std::make_pair(13, 12));  // yellow stopped after 12 ticks
    EXPECT_EQ(seen.back(), std::make_pair(30, 12));
}

TEST_F(ResultsScreenTest, NoResultsStopAtOnceAndKeepTheMaxima) {
    results.mbar.bar().max = 7;
    results.zbar.bar().max = 9;
    results.vysledky(0, 0);
    EXPECT_EQ(ticksUntilStopped(), 1);
    EXPECT_EQ(results.mbar.bar().max, 7);
    EXPECT_EQ(results.zbar.bar().max, 9);
    EXPECT_EQ(results.mbar.bar().value, 0);
    EXPECT_EQ(results.zbar.bar().value, 0);
}

TEST_F(ResultsScreenTest, EqualResultsFillBothAndASecondMatchStartsFromEmpty) {
    results.vysledky(7, 7);
    EXPECT_EQ(ticksUntilStopped(), 7);
    EXPECT_EQ(results.mbar.bar().value, 7);
    EXPECT_EQ(results.zbar.bar().value, 7);

    results.vysledky(2, 5);
    EXPECT_EQ(results.mbar.bar().value, 0);
    EXPECT_EQ(results.zbar.bar().value, 0);
    EXPECT_EQ(results.zbar.bar().max, 5);
    EXPECT_EQ(ticksUntilStopped(), 5);
    EXPECT_EQ(results.mbar.bar().value, 2);
}

TEST_F(ResultsScreenTest, EscapeIsBackAndSilencesTheApplause) {
    results.vysledky(3, 1);
    ticksUntilStopped();
    std::size_t before = sound.device->log.size();
    session.keyDown(tk::vk::Return).keyDown(tk::vk::Escape);
    session.settle();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(tk::app().topWindow(), &menu);
    // Back leaves the results loaded behind the menu for the next match.
    EXPECT_TRUE(results.loaded());
    // The applause's channel got something new that is not the applause: it is cut off.
    bool cut = false;
    for (std::size_t i = before; i < sound.device->log.size(); ++i) {
        const auto& r = sound.device->log[i];
        if (r.channel != 4) continue;
        if (r.op == "stop") cut = true;
        if (r.op == "open") cut = r.path.find("potlesk") == std::string::npos;
    }
    EXPECT_TRUE(cut);
}

TEST_F(ResultsScreenTest, HelpLeavesTheApplausePlaying) {
    results.vysledky(3, 1);
    session.click(760 + 30, 576 + 30);
    session.settle();
    EXPECT_TRUE(helpScreen.isVisible());
    EXPECT_FALSE(results.isVisible());
    EXPECT_EQ(tk::app().topWindow(), &helpScreen);
    EXPECT_EQ(sound.device->effects().back(), "potlesk");
}

TEST_F(ResultsScreenTest, BackButtonShowsTheMenu) {
    results.vysledky(1, 0);
    session.click(184 + 20, 584 + 20);
    session.settle();
    EXPECT_EQ(tk::app().topWindow(), &menu);
}

}  // namespace
