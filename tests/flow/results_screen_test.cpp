// The results screen: both bars grow together one unit a tick to the two results, under a
// common maximum; the applause and its silencing; back and help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "toolkit/toolkit_look.h"
#include "shell/results_screen.h"
#include "support/recording_sound.h"

namespace {

using shell::ResultsScreen;

class ResultsScreenTest : public ::testing::Test {
protected:
    ResultsScreenTest() {
        results.menuScreen = [this]() -> tk::Window& { return menu; };
        results.helpScreen = [this]() -> tk::Window& { return helpScreen; };
    }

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
    session.click(results.Image3.rect.x + 30, results.Image3.rect.y + 30);
    session.settle();
    EXPECT_TRUE(helpScreen.isVisible());
    EXPECT_FALSE(results.isVisible());
    EXPECT_EQ(tk::app().topWindow(), &helpScreen);
    EXPECT_EQ(sound.device->effects().back(), "potlesk");
}

// Pixels of the last frame inside `box` within 40 of `colour` in every channel.
int pixelsNear(const platform::Surface& frame, platform::Rect box, platform::Pixel colour) {
    auto ch = [](platform::Pixel p, int shift) { return int((p >> shift) & 255); };
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const platform::Pixel p = frame.at(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) near = near && std::abs(ch(p, shift) - ch(colour, shift)) <= 40;
            n += near;
        }
    return n;
}

TEST_F(ResultsScreenTest, EachBarCarriesItsNumberAsItGrows) {
    results.vysledky(30, 12);
    std::vector<int> blueTops;
    for (int t = 1; t <= 30; ++t) {
        session.clock.advance(25);
        tk::doEvents();
        session.settle();
        if (t == 10) {
            EXPECT_EQ(results.mnum.text(), "10");
            EXPECT_EQ(results.znum.text(), "10");
        }
        blueTops.push_back(results.mnum.textBox().y);
    }
    EXPECT_EQ(results.mnum.text(), "30");
    EXPECT_EQ(results.znum.text(), "12");
    // The number rides above the filled part: higher each tick, clear of the fill, and
    // above the bar itself once the bar is full.
    EXPECT_LT(blueTops.back(), blueTops.front());
    const platform::Rect blue = results.mnum.textBox(), yellow = results.znum.textBox();
    EXPECT_LE(blue.y + blue.h, results.mbar.rect.y);
    const int inner = results.zbar.rect.h - 2;
    const int yellowFillTop = results.zbar.rect.y + 1 + inner - inner * 12 / 30;
    EXPECT_LE(yellow.y + yellow.h, yellowFillTop);
    EXPECT_GE(yellow.y, results.zbar.rect.y);  // a part-full bar has room for it inside
    // Each number is on the screen in its side's colour, centred over its bar.
    const platform::Surface& frame = session.backend.lastFrame();
    EXPECT_GT(pixelsNear(frame, blue, results.mnum.colour), 10);
    EXPECT_GT(pixelsNear(frame, yellow, results.znum.colour), 10);
    EXPECT_NEAR(blue.x + blue.w / 2.0, results.mbar.rect.x + results.mbar.rect.w / 2.0, 1.0);
}

TEST_F(ResultsScreenTest, SniperResultsReadAsPercentages) {
    results.vysledky(40, 7, shell::ResultUnit::Percent);
    ticksUntilStopped();
    EXPECT_EQ(results.mnum.text(), "40%");
    EXPECT_EQ(results.znum.text(), "7%");
    results.vysledky(3, 1);  // the next match counts points again
    ticksUntilStopped();
    EXPECT_EQ(results.mnum.text(), "3");
}

TEST_F(ResultsScreenTest, TheReplayButtonShowsOnlyWhenAReplayIsOffered) {
    const platform::Rect button = results.zaznam.rect;
    results.vysledky(2, 1);
    session.settle();
    EXPECT_FALSE(results.zaznam.visible);
    const platform::Surface without = session.backend.lastFrame();
    session.click(button.x + 30, button.y + 30).settle();  // nothing there to click
    EXPECT_TRUE(results.isVisible());

    int replays = 0;
    results.onReplay = [&] { ++replays; };
    results.vysledky(2, 1);
    session.settle();
    EXPECT_TRUE(results.zaznam.visible);
    const platform::Surface& with = session.backend.lastFrame();
    // The button art shows in its place and nowhere else changes.
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.at(x, y) == without.at(x, y)) continue;
            const bool inside = x >= button.x && x < button.x + button.w && y >= button.y &&
                                y < button.y + button.h;
            (inside ? changedInside : changedOutside)++;
        }
    EXPECT_GT(changedInside, 500);
    EXPECT_EQ(changedOutside, 0);

    session.click(button.x + 30, button.y + 30).settle();
    EXPECT_EQ(replays, 1);
    EXPECT_FALSE(results.isVisible());
    EXPECT_EQ(sound.device->effects().back(), "");  // the applause's channel falls silent
}

TEST_F(ResultsScreenTest, BackButtonShowsTheMenu) {
    results.vysledky(1, 0);
    session.click(results.Image2.rect.x + 20, results.Image2.rect.y + 20);
    session.settle();
    EXPECT_EQ(tk::app().topWindow(), &menu);
}

}  // namespace

// The outcome is the headline, in the winner's colour; the trophy stands only for a win,
// in the winner's colour; an abandoned match gets no applause.
TEST(ResultsHeadline, OutcomeColourTrophyAndApplause) {
    struct Case {
        int blue, yellow;
        shell::Outcome outcome;
        const char* headline;
        int winner;  // 1 blue, 2 yellow, 0 nobody
    };
    const Case cases[] = {
        {3, 1, {}, "Vyhrál modrý", 1},
        {1, 3, {}, "Vyhrál žlutý", 2},
        {2, 2, {}, "Remíza", 0},
        {0, 0, {}, "Remíza", 0},
        {3, 1, {false, true}, "Vyhrál jsi", 1},
        {0, 5, {false, true}, "Vyhrál počítač", 2},
        {4, 1, {true, false}, "Zápas přerušen", 0},
        {0, 2, {true, true}, "Zápas přerušen", 0},
    };
    headless::Session session;
    testing_support::ScopedRecordingSound sound;
    shell::ResultsScreen results;
    const platform::Surface yellowTrophy = platform::Surface(results.Image1.surface());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        sound.device->log.clear();
        results.vysledky(std::int16_t(c.blue), std::int16_t(c.yellow), shell::ResultUnit::Points, c.outcome);
        EXPECT_EQ(results.vitez.caption, c.headline);
        EXPECT_EQ(results.trophyFor(), c.winner);
        const platform::Pixel colour = c.winner == 1   ? tk::look::kBlue
                                       : c.winner == 2 ? tk::look::kYellow
                                                       : tk::look::kInk;
        EXPECT_EQ(results.vitez.foreColour, colour);
        // The cup's middle: gold for yellow, blue for blue, the bare board otherwise.
        const platform::Pixel cup = results.Image1.surface().at(480, 200);
        const int r = (cup >> 16) & 0xFF, b = cup & 0xFF;
        if (c.winner == 2) {
            EXPECT_EQ(cup, yellowTrophy.at(480, 200));
        } else if (c.winner == 1) {
            EXPECT_GT(b, r + 60);
        } else {
            EXPECT_NE(cup, yellowTrophy.at(480, 200));
        }
        const auto effects = sound.device->effects();
        const bool applause = std::find(effects.begin(), effects.end(), "potlesk") != effects.end();
        EXPECT_EQ(applause, !c.outcome.abandoned);
    }
}
