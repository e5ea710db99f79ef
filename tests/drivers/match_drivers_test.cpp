// The three match drivers without a window or a game screen: each advances a match of its
// own frame by frame as the screen's clock would ask, and ends it as the screen would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "match/geometry.h"
#include "net/memory_link.h"
#include "play/input_router.h"
#include "play/key_bindings.h"
#include "play/local_driver.h"
#include "play/match_intro.h"
#include "play/online_driver.h"
#include "play/watch_driver.h"
#include "replay/replay_setup.h"
#include "replay/replay_text.h"
#include "replay/replay_verify.h"
#include "support/fixture_level.h"
#include "toolkit/controller.h"
#include "toolkit/keys.h"
#include "toolkit/toolkit.h"

namespace {

using play::Conclusion;
using play::HeardFrame;
using play::KeyUse;

match::MatchOptions options(int seconds) {
    match::MatchOptions o;
    o.timeLimit = seconds;
    o.level = "fix";
    o.guided = false;
    o.clouds = true;
    return o;
}

// The frame numbers a driver told of, in order.
struct Ears {
    std::vector<int> frames;
    int announced = 0;
    play::Heard heard() {
        return [this](const HeardFrame& f) {
            frames.push_back(f.frame);
            announced += f.announced;
        };
    }
};

bool verifies(const replay::Replay& r, const testing_support::FixtureLevel& level) {
    match::Match again;
    const replay::Verdict v = replay::verifyReplay(r, level.folder(), again);
    EXPECT_EQ(v.kind, replay::Verdict::Kind::Agrees) << v.reason;
    return v.kind == replay::Verdict::Kind::Agrees;
}

tk::KeyEvent keyOf(int scancode, int keyCode = 0) {
    tk::KeyEvent e;
    e.scancode = scancode;
    e.keyCode = keyCode;
    return e;
}

// A local match of `seconds` with blue walking right and firing now and then; runs to its
// end unless `frames` says where to stop ticking.
struct LocalRun {
    testing_support::FixtureLevel level{"local_driver"};
    match::Match m;
    std::unique_ptr<play::LocalDriver> driver;
    Ears ears;

    LocalRun(int seconds, std::optional<ai::Difficulty> blue = {},
             std::optional<ai::Difficulty> yellow = {}, std::uint64_t seed = 5) {
        EXPECT_TRUE(m.setUp(level.levelFile(), level.folder(), options(seconds), seed).ok);
        driver = std::make_unique<play::LocalDriver>(m, blue, yellow, seed);
        driver->record(level.levelFile(), level.folder() + "/gfx/fix.bmp", seed,
                       "2026-12-14T00:00:00Z");
    }
    void play(int frames, bool keys) {
        for (int f = 0; f < frames && !driver->over(); ++f) {
            if (keys && f == 0) driver->act({1, match::Action::Right, true});
            if (keys && f % 40 == 20) driver->act({1, match::Action::Fire, true});
            if (keys && f % 40 == 21) driver->act({1, match::Action::Fire, false});
            driver->tick(ears.heard());
        }
    }
};

TEST(LocalDriver, PlaysTheKeysFrameByFrameToTheEndAndRecordsWhatVerifies) {
    LocalRun run(3);
    const int blueX = run.m.state().player(1).soldierX;
    run.play(40, true);
    EXPECT_EQ(run.m.frameNumber(), 40);
    EXPECT_GT(run.m.state().player(1).soldierX, blueX) << "blue's key did not reach the match";
    run.play(1000, true);
    ASSERT_TRUE(run.driver->over());
    const int frames = (3 + 1) * 50;  // the clock shows 3, 2, 1 and 0 a second each
    EXPECT_EQ(run.m.frameNumber(), frames);
    // Each frame heard once, in order, and shown as it happens.
    ASSERT_EQ(run.ears.frames.size(), std::size_t(frames));
    EXPECT_EQ(run.ears.frames.front(), 1);
    EXPECT_EQ(run.ears.frames.back(), frames);
    EXPECT_EQ(run.ears.announced, frames);
    const Conclusion c = run.driver->conclude();
    EXPECT_EQ(c.word, "Konec");
    EXPECT_TRUE(c.message.empty());
    EXPECT_FALSE(c.end.abandoned || c.end.watched || c.end.online || c.end.computer);
    EXPECT_EQ(c.end.result, run.m.result());
    ASSERT_EQ(c.end.recording, &run.driver->recording());
    verifies(*c.end.recording, run.level);
}

// Escape's question answered Yes: what was pressed since the last frame is still played,
// then the match ends there, abandoned, with Escape in the recording.
TEST(LocalDriver, StoppedItPlaysWhatWasPressedAndEndsAbandoned) {
    LocalRun run(10);
    run.play(30, false);
    for (int i = 0; i < 6; ++i) run.driver->act({1, i % 2 ? match::Action::Left : match::Action::Up, true});
    const Conclusion c = run.driver->stop(run.ears.heard());
    EXPECT_EQ(run.m.frameNumber(), 32);  // six actions: four fit a frame, two the next
    EXPECT_TRUE(run.m.over());
    EXPECT_TRUE(c.end.abandoned);
    EXPECT_TRUE(c.word.empty());
    ASSERT_NE(c.end.recording, nullptr);
    const std::vector<replay::Event>& events = c.end.recording->events;
    EXPECT_TRUE(events.back().kind == replay::Event::Kind::End);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const replay::Event& e) {
        return e.kind == replay::Event::Kind::Escape;
    }));
    verifies(*c.end.recording, run.level);
}

// Two computers, watched: neither side hears a player's keys, the card says so, and the
// match plays to its end the same however the keys are mashed.
TEST(LocalDriver, TheComputerAgainstItselfHearsNoKeys) {
    LocalRun quiet(4, ai::Difficulty::Medium, ai::Difficulty::Hard, 9);
    LocalRun mashed(4, ai::Difficulty::Medium, ai::Difficulty::Hard, 9);
    quiet.play(1000, false);
    mashed.play(1000, true);
    for (int p = 1; p <= 2; ++p) mashed.driver->act({p, match::Action::Down, true});
    ASSERT_TRUE(quiet.driver->over());
    ASSERT_TRUE(mashed.driver->over());
    EXPECT_EQ(quiet.m.checksum(), mashed.m.checksum());
    const match::Soldier& blue = quiet.m.state().player(1);
    EXPECT_NE(blue.soldierX * 1000 + blue.soldierY, match::kBlueStartX * 1000 + match::kBlueStartY)
        << "the computer did not walk blue";
    verifies(quiet.driver->recording(), quiet.level);
    EXPECT_FALSE(quiet.driver->conclude().end.computer);  // nobody to say "Vyhrál jsi" to

    play::KeyBindings keys;
    play::InputRouter input(keys);
    const play::IntroText card =
        quiet.driver->sides(keys, input, [](int) { return std::string("k"); });
    EXPECT_EQ(card.blueKeys, "počítač");
    EXPECT_EQ(card.yellowKeys, "počítač");
}

// A recording played back: speeds, pause, the jump back, Escape's stop and the end.
TEST(WatchDriver, PlaysTheRecordingAtItsSpeedPausedAndBackToItsEnd) {
    LocalRun live(15);
    live.play(1000, true);
    ASSERT_TRUE(live.driver->over());
    const replay::Replay recording = live.driver->recording();

    match::Match m;
    ASSERT_EQ(replay::setUpFor(recording.header.setup, live.level.folder(), m).kind,
              replay::Verdict::Kind::Agrees);
    play::WatchDriver watch(m, recording);
    Ears ears;
    namespace sc = platform::scancode;
    EXPECT_FALSE(watch.hasPlayers());
    watch.tick(ears.heard());
    EXPECT_EQ(m.frameNumber(), 1);
    EXPECT_EQ(watch.key(keyOf(sc::Digit4)), KeyUse::Acted);
    watch.tick(ears.heard());
    EXPECT_EQ(m.frameNumber(), 5);
    EXPECT_EQ(watch.key(keyOf(sc::W)), KeyUse::Swallowed);  // a replay has no players' keys
    EXPECT_EQ(watch.key(keyOf(sc::Space)), KeyUse::Acted);
    watch.tick(ears.heard());
    EXPECT_EQ(m.frameNumber(), 5);  // paused
    tk::InputEvent a;
    a.kind = tk::InputEvent::Kind::ControllerButtonDown;
    a.control = platform::pad::A;
    EXPECT_EQ(watch.controller(a), KeyUse::Acted);  // on again
    for (int i = 0; i < 150; ++i) watch.tick(ears.heard());
    EXPECT_EQ(m.frameNumber(), 605);
    const std::uint64_t at605 = m.checksum();
    EXPECT_EQ(watch.key(keyOf(sc::Left)), KeyUse::Acted);
    EXPECT_EQ(m.frameNumber(), 105);
    for (int i = 0; i < 125; ++i) watch.tick(ears.heard());
    EXPECT_EQ(m.checksum(), at605);  // the same match again
    // Each frame heard in order, the ones after the jump once more.
    EXPECT_EQ(ears.frames.size(), 1u + 4 + 600 + 500);

    tk::KeyEvent held = keyOf(sc::Digit1);
    held.repeat = true;
    EXPECT_EQ(watch.key(held), KeyUse::Swallowed);
    EXPECT_EQ(watch.key(keyOf(sc::Escape, tk::vk::Escape)), KeyUse::Stop);
    const Conclusion stopped = watch.stop(ears.heard());
    EXPECT_EQ(stopped.word, "Záznam zastaven");
    EXPECT_TRUE(stopped.end.stopped && stopped.end.watched);
    EXPECT_EQ(stopped.end.result, live.m.result());  // the whole recording's results
    EXPECT_EQ(stopped.end.recording, nullptr);

    // Played to its end, it ends as the live match did.
    match::Match again;
    ASSERT_EQ(replay::setUpFor(recording.header.setup, live.level.folder(), again).kind,
              replay::Verdict::Kind::Agrees);
    play::WatchDriver toTheEnd(again, recording);
    for (int i = 0; i < 1000 && !toTheEnd.over(); ++i) toTheEnd.tick(nullptr);
    ASSERT_TRUE(toTheEnd.over());
    const Conclusion c = toTheEnd.conclude();
    EXPECT_EQ(c.word, "Konec");
    EXPECT_EQ(again.checksum(), live.m.checksum());
    EXPECT_EQ(c.end.result, live.m.result());
}

// Two online drivers joined by the in-memory link on one clock of the test's: the pause
// key leaves, the match ends alike on both, and a side whose other side is gone says so.
struct OnlinePair {
    testing_support::FixtureLevel level{"online_driver"};
    nettest::MemoryLink wire{{10, 2, 0.05, 0}, 3};
    std::uint32_t now = 0;
    match::Match live[2];
    std::unique_ptr<play::OnlineDriver> side[2];
    Ears ears[2];

    explicit OnlinePair(int seconds) {
        for (int s = 0; s < 2; ++s) {
            EXPECT_TRUE(live[s].setUp(level.levelFile(), level.folder(), options(seconds), 11).ok);
            net::SessionConfig config;
            config.localPlayer = s;
            side[s] = std::make_unique<play::OnlineDriver>(live[s], wire.end(s), config,
                                                           [this] { return now; });
            side[s]->session().record(level.levelFile(), level.folder() + "/gfx/fix.bmp", 11,
                                      "2026-12-14T00:00:00Z");
        }
    }
    // Both sides a frame of the clock at a time, the players' keys now and then, until
    // both drivers are over (or `until` ms).
    void run(std::uint32_t until, bool hangUpJoiner = false) {
        for (; now < until && !(side[0]->over() && side[1]->over()); now += 20) {
            wire.setNow(now);
            if (hangUpJoiner && now == 2000) wire.hangUp(1);
            for (int s = 0; s < 2; ++s) {
                if (hangUpJoiner && now >= 2000 && s == 1) continue;
                if (now % 400 == 0) side[s]->act({1, match::Action(now / 400 % 4), true});
                side[s]->act({2, match::Action::Fire, true});  // yellow's keys are not this player's
                side[s]->tick(ears[s].heard());
            }
        }
    }
};

TEST(OnlineDriver, BothSidesEndAliveAndRecordTheSameAfterTheirGoodbye) {
    OnlinePair pair(4);
    EXPECT_EQ(pair.side[0]->pauseKey(), play::PauseKey::Leaves);
    EXPECT_FALSE(pair.side[0]->countsDown());
    pair.run(20000);
    ASSERT_TRUE(pair.side[0]->over() && pair.side[1]->over());
    EXPECT_LT(pair.now, 4000u + play::OnlineDriver::kGoodbyeWaitMs + 1000u);
    Conclusion c[2] = {pair.side[0]->conclude(), pair.side[1]->conclude()};
    for (int s = 0; s < 2; ++s) {
        EXPECT_TRUE(c[s].word.empty());
        EXPECT_TRUE(c[s].message.empty());
        EXPECT_TRUE(c[s].end.online);
        EXPECT_EQ(pair.live[s].frameNumber(), (4 + 1) * 50);
        EXPECT_EQ(pair.ears[s].announced, 0);  // a rollback may play a frame again
        ASSERT_NE(c[s].end.recording, nullptr);
        verifies(*c[s].end.recording, pair.level);
    }
    EXPECT_EQ(c[0].end.result, c[1].end.result);
    EXPECT_EQ(pair.live[0].checksum(), pair.live[1].checksum());
    EXPECT_EQ(replay::toText(*c[0].end.recording), replay::toText(*c[1].end.recording));
    // The round trip was measured, and the label goes once the match is over.
    play::ReplayMark mark;
    play::ReplayKeys keys;
    tk::Label roundTrip;
    play::DriverHud hud{mark, keys, roundTrip};
    pair.side[0]->showHud(hud);
    EXPECT_FALSE(roundTrip.visible);
}

TEST(OnlineDriver, TheOtherSideGoneEndsItWithTheMessage) {
    OnlinePair pair(30);
    pair.run(3000);
    play::ReplayMark mark;
    play::ReplayKeys keys;
    tk::Label roundTrip;
    play::DriverHud hud{mark, keys, roundTrip};
    pair.side[0]->showHud(hud);
    EXPECT_TRUE(roundTrip.visible);
    EXPECT_NE(roundTrip.caption.find(" ms"), std::string::npos);
    EXPECT_FALSE(pair.side[0]->over());

    pair.run(20000, true);
    ASSERT_TRUE(pair.side[0]->over());
    const Conclusion c = pair.side[0]->conclude();
    EXPECT_EQ(c.message, play::kConnectionLostText);
    EXPECT_TRUE(pair.live[0].over());
    ASSERT_NE(c.end.recording, nullptr);
    verifies(*c.end.recording, pair.level);
}

}  // namespace
