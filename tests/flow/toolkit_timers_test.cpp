// Timers and the event loop: a due timer fires once at the next pass, missed periods are
// not made up, stopped timers and timers of unloaded windows stay silent, the loop sleeps
// instead of spinning, and a recorded run fed back gives the same events.
#include <gtest/gtest.h>

#include "toolkit/display.h"
#include "platform/headless/headless_backend.h"
#include "toolkit/toolkit.h"

namespace {

using namespace tk;

struct Ticker {
    Timer timer;
    std::vector<std::uint64_t> at;
    Ticker(Window& w, int interval, bool enabled, const char* name) {
        timer.onTimer = [this] { at.push_back(platform::tickCount()); };
        w.add(timer, interval, enabled, name);
    }
};

TEST(ToolkitTimers, ADueTimerFiresOnceAtTheNextPassAndMissedPeriodsAreDropped) {
    headless::Session s(1000);
    Window game("Kelové - hra", 800, 600);
    Ticker cloud(game, 10, true, "Timer4");
    game.load();  // the period starts with the load

    s.clock.advance(9);
    doEvents();
    EXPECT_TRUE(cloud.at.empty());
    s.clock.advance(1);
    doEvents();
    doEvents();  // the same due time never fires twice
    EXPECT_EQ(cloud.at, (std::vector<std::uint64_t>{1010}));

    // A long frame: 35 ms pass without a pass of the loop. One tick, not three.
    s.clock.advance(35);
    doEvents();
    EXPECT_EQ(cloud.at.size(), 2u);
    s.clock.advance(9);  // the next period counts from the late tick
    doEvents();
    EXPECT_EQ(cloud.at.size(), 2u);
    s.clock.advance(1);
    doEvents();
    EXPECT_EQ(cloud.at.back(), 1055u);
}

TEST(ToolkitTimers, StoppedTimersAndTimersOfUnloadedWindowsAreSilent) {
    headless::Session s;
    Window game("Kelové - hra", 800, 600), results("Kelové - výsledky hry", 1024, 768);
    Ticker second(game, 1000, true, "Timer1"), reload(game, 1500, true, "Timer2");
    Ticker notLoaded(results, 25, true, "Timer1");
    game.show();

    s.runFor(1000);
    EXPECT_EQ(second.at.size(), 1u);
    second.timer.setEnabled(false);  // the match end stops the one-second clock
    s.runFor(2000);
    EXPECT_EQ(second.at.size(), 1u);
    EXPECT_EQ(reload.at.size(), 2u);
    EXPECT_TRUE(notLoaded.at.empty());  // a window never loaded has no running timers

    game.unload();
    s.runFor(5000);
    EXPECT_EQ(reload.at.size(), 2u);

    // Loading again starts the timers that are on afresh; the stopped one stays stopped.
    std::uint64_t loadedAt = platform::tickCount();
    game.show();
    s.runFor(1500);
    ASSERT_EQ(reload.at.size(), 3u);
    EXPECT_EQ(reload.at.back(), loadedAt + 1500);
    EXPECT_EQ(second.at.size(), 1u);
}

TEST(ToolkitTimers, ATimerHandlerMayUnloadItsWindowOrDestroyAnother) {
    headless::Session s;
    Window a("A", 10, 10);
    auto b = std::make_unique<Window>("B", 10, 10);
    Timer first, second, third;
    int secondFired = 0, thirdFired = 0;
    first.onTimer = [&] {
        a.unload();
        b.reset();
    };
    second.onTimer = [&] { ++secondFired; };
    third.onTimer = [&] { ++thirdFired; };
    a.add(first, 100, true, "first");
    a.add(second, 100, true, "second");
    b->add(third, 100, true, "third");
    a.load();
    b->load();
    s.runFor(100);
    EXPECT_EQ(secondFired, 0);  // all three were due in that pass; the handler came first
    EXPECT_EQ(thirdFired, 0);
}

TEST(ToolkitTimers, TheMainLoopSleepsUntilTheNextTimerOrInput) {
    headless::Session s;
    Window menu("Kelové", 1024, 768);
    Timer t;
    int ticks = 0;
    t.onTimer = [&] {
        if (++ticks == 3) app().quit();
    };
    menu.add(t, 250, true, "t");
    menu.show();
    std::uint64_t start = platform::tickCount();
    std::uint64_t passBefore = app().pass();
    app().run();
    EXPECT_EQ(platform::tickCount() - start, 750u);
    // With nothing to do the loop wakes at least every 100 ms, not in a tight spin.
    EXPECT_LE(app().pass() - passBefore, 12u);
}

TEST(ToolkitTimers, WhatDoEventsDeliveredCanBeFedBackInTheSameOrder) {
    auto runScript = [](bool live, const std::vector<DeliveredEvent>& feed) {
        headless::Session s;
        Window game("Kelové - hra", 800, 600);
        game.wantsTab = true;
        std::vector<std::string> seen;
        game.onKeyDown = [&](const KeyEvent& e) {
            seen.push_back("key " + std::to_string(e.keyCode));
            return true;
        };
        Timer second, cloud;
        second.onTimer = [&] { seen.push_back("Timer1"); };
        cloud.onTimer = [&] { seen.push_back("Timer4"); };
        game.add(second, 1000, true, "Timer1");
        game.add(cloud, 300, true, "Timer4");
        game.show();
        platform::navrch(game);
        std::vector<DeliveredEvent> recorded;
        app().record(&recorded);
        if (live) {
            s.wait(50).key(vk::Up).wait(600).keyDown(vk::Tab).wait(1).keyUp(vk::Tab);
            s.wait(400).click(10, 10).typeText("ž").focusLost();
        } else {
            s.backend.replay(feed);
        }
        s.runFor(2500);
        app().record(nullptr);
        return std::make_pair(recorded, seen);
    };
    auto [first, seen1] = runScript(true, {});
    auto [second, seen2] = runScript(false, first);

    ASSERT_EQ(first.size(), second.size());
    ASSERT_GE(first.size(), 15u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second[i].kind, first[i].kind);
        EXPECT_EQ(second[i].tick, first[i].tick);
        EXPECT_EQ(second[i].pass - second[0].pass, first[i].pass - first[0].pass);
        EXPECT_EQ(second[i].timer, first[i].timer);
        EXPECT_EQ(second[i].input.kind, first[i].input.kind);
        EXPECT_EQ(second[i].input.key.keyCode, first[i].input.key.keyCode);
        EXPECT_EQ(second[i].input.text, first[i].input.text);
        EXPECT_EQ(second[i].input.x, first[i].input.x);
    }
    EXPECT_EQ(seen1, seen2);
    EXPECT_EQ(first[0].timer, "");
    EXPECT_EQ(first[0].input.key.keyCode, vk::Up);
}

}  // namespace
