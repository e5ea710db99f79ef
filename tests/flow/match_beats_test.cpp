// The beats around a match, headless on the real game screen: the countdown before it
// (the match and its clock stand still, keys steer nobody, the recording is the same match
// and verifies), the pause and the Escape question (drawn over the dimmed field, the clock
// standing while they are up, "Ne" at first), the ending's word before the results, and a
// replay stopped early that still offers its whole match's results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "toolkit/controller.h"
#include "platform/damage.h"
#include "match/geometry.h"
#include "platform/headless/headless_backend.h"
#include "platform/picture.h"
#include "toolkit/toolkit_dialog.h"
#include "toolkit/toolkit_look.h"
#include "play/game_screen.h"
#include "play/match_setup.h"
#include "play/pause.h"
#include "replay/replay_verify.h"
#include "shell/match_flow.h"
#include "shell/results_screen.h"
#include "support/recording_sound.h"

namespace {

namespace fs = std::filesystem;
using play::GameScreen;

constexpr platform::Pixel kGround = platform::rgb(20, 90, 30);

class MatchBeatsTest : public ::testing::Test {
protected:
    MatchBeatsTest() {
        folder = fs::temp_directory_path() /
                 ("kelove_beats_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "gfx");
        platform::savePng(platform::Surface(match::kFieldW, match::kFieldH, kGround),
                          (folder / "gfx" / "fix.png").string());
        std::ofstream(folder / "data" / "fix.kel")
            << "[vlastnosti]\npocet=0\nobr=fix.png\npzobr=7\n"
               "[0]\ntag=b\nleft=300\ntop=300\nwidth=10\nheight=10\n";
        game.programFolder = folder.string();
        game.onMatchEnd = [this](const play::MatchEnd& e) {
            ended = e;
            shell::showResults(results, e);
        };
        game.onFrameEnd = [this](int f) { script(f); };
        session.backend.drawnBoxes = true;
    }
    ~MatchBeatsTest() override {
        fs::remove_all(folder);
    }

    bool start(const std::string& limit) {
        ended.reset();
        play::MatchSetup setup;
        setup.levelPath = (folder / "data" / "fix.kel").string();
        setup.options.guided = false;
        setup.options.clouds = false;
        setup.options.timeLimit = std::stoi(limit);
        return game.restart(setup);
    }
    // The event loop until the game window has gone (the results are up), bounded.
    void runUntilTheResults() {
        for (long pass = 0; game.loaded() && pass < 2'000'000; ++pass) {
            tk::app().doEvents();
            const int wait = tk::app().msUntilNextTimer();
            tk::app().waitForNextPass(wait < 0 ? 100 : wait);
        }
        ASSERT_FALSE(game.loaded()) << "the match never ended";
    }
    // The event loop for ms of test time.
    void runFor(int ms) {
        const std::uint64_t until = session.clock.now() + std::uint64_t(ms);
        while (session.clock.now() < until && game.loaded()) {
            tk::app().doEvents();
            const int wait = tk::app().msUntilNextTimer();
            tk::app().waitForNextPass(std::min<std::int64_t>(wait < 0 ? 100 : wait,
                                                             std::int64_t(until - session.clock.now())));
        }
    }
    match::Soldier& blue() { return game.match.state().player(1); }
    match::Soldier& yellow() { return game.match.state().player(2); }

    std::function<void(int)> script = [](int) {};
    fs::path folder;
    headless::Session session;
    testing_support::ScopedRecordingSound sound;
    shell::ResultsScreen results;
    GameScreen game;
    std::optional<play::MatchEnd> ended;
};

// The countdown: three seconds in which the match does not move (no frame, no tick of any
// clock, keys pressed then steer nobody yet), then the match runs its whole limit, a key
// held through the countdown steering from its start; its
// recording holds only the match and verifies.
TEST_F(MatchBeatsTest, CountdownHoldsTheMatchAndItsClock) {
    game.beatFrames = {150, 0};
    ASSERT_TRUE(start("2"));
    const auto cloudsAtStart = game.match.state().cloudX;
    const std::uint64_t t0 = session.clock.now();
    session.keyDown(tk::vk::Right);  // held through the countdown: it moves nobody
    runFor(2900);
    EXPECT_EQ(game.match.frameNumber(), 0);
    EXPECT_EQ(game.match.state().secondsLeft, 2);
    EXPECT_EQ(blue().soldierX, match::kBlueStartX);
    EXPECT_EQ(blue().moveH, match::Dir::None);
    EXPECT_EQ(game.match.state().cloudX, cloudsAtStart) << "the cloud clock ran";
    // Held through the countdown, Right steers from the first frames on.
    runFor(400);
    EXPECT_GT(game.match.frameNumber(), 0);
    EXPECT_GT(blue().soldierX, match::kBlueStartX);
    session.keyUp(tk::vk::Right);
    runUntilTheResults();
    // 150 frames of countdown (50 to 54 frames a second), then a limit of 2 ends on the
    // tick after 0: three seconds of play.
    const std::uint64_t took = session.clock.now() - t0;
    EXPECT_GE(took, 5750u);
    EXPECT_LT(took, 6100u);
    EXPECT_GE(game.match.frameNumber(), 148);
    EXPECT_LE(game.match.frameNumber(), 164);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->abandoned);
    const replay::Replay recording = *ended->recording;
    match::Match again;
    const replay::Verdict v = replay::verifyReplay(recording, folder.string(), again);
    EXPECT_EQ(v.kind, replay::Verdict::Kind::Agrees) << v.reason;
    EXPECT_EQ(again.frameNumber(), game.match.frameNumber());
}

// The pause: P brings up "Pauza" over the dimmed field; while it is up nothing moves (ten
// seconds of it take nothing from the limit); Enter on the first button goes on.
TEST_F(MatchBeatsTest, PauseStopsTheClockAndGoesOn) {
    game.beatFrames = {0, 0};
    int framesAtPause = -1, secondsAtPause = -1;
    bool sawPause = false, sawSameField = true;
    script = [&](int f) {
        if (f != 60) return;
        framesAtPause = f;
        secondsAtPause = game.match.state().secondsLeft;
        session.key('P').wait(10000).key(tk::vk::Return);
    };
    session.backend.onPresent = [&](const tk::Surface& frame) {
        auto* d = dynamic_cast<play::PauseDialog*>(tk::app().modalDialog());
        if (!d || !d->isVisible()) return;
        sawPause = true;
        EXPECT_EQ(d->focus(), &d->resume) << "Pokračovat is where the focus starts";
        sawSameField = sawSameField && game.match.frameNumber() == framesAtPause &&
                       game.match.state().secondsLeft == secondsAtPause;
        // The field lies dimmed beneath it, not another screen.
        platform::Surface dimmed(1, 1, kGround);
        tk::look::dim(dimmed, {0, 0, 1, 1}, 0.45);
        EXPECT_EQ(frame.at(100, 300), dimmed.at(0, 0));
    };
    const std::uint64_t t0 = session.clock.now();
    ASSERT_TRUE(start("3"));
    runUntilTheResults();
    EXPECT_TRUE(sawPause);
    EXPECT_TRUE(sawSameField) << "the match moved while paused";
    // Four seconds of play (a limit of 3) and the ten of the pause: the second under way
    // when the pause came is not cut short by it.
    const std::uint64_t took = session.clock.now() - t0;
    EXPECT_GE(took, 13950u);
    EXPECT_LT(took, 14200u);
    EXPECT_GE(game.match.frameNumber(), 198);
    EXPECT_LE(game.match.frameNumber(), 216);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->abandoned);
}

// "Ukončit zápas" ends the match there, as abandoned; a controller's Start pauses too.
TEST_F(MatchBeatsTest, PauseEndsTheMatchOnRequest) {
    game.beatFrames = {0, 0};
    play::KeyBindings keys;
    play::InputRouter router(keys);
    router.controllerAdded(7, "03000000000000000000000000000001", "Pad");
    game.useInput(router);
    script = [&](int f) {
        if (f != 30) return;
        session.button(7, platform::pad::Start, true).button(7, platform::pad::Start, false);
        session.wait(500).key(tk::vk::Right).key(tk::vk::Return);
    };
    ASSERT_TRUE(start("20"));
    runUntilTheResults();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->abandoned);
    EXPECT_LT(game.match.frameNumber(), 40);
    EXPECT_EQ(tk::app().topWindow(), &results);
}

// The Escape question: Enter at once answers "Ne" (the match goes on); from the second
// match of a session it still lies over the dimmed field, not over the last results.
TEST_F(MatchBeatsTest, EscapeQuestionOverTheFieldWithNeFirst) {
    game.beatFrames = {0, 0};
    ASSERT_TRUE(start("1"));
    runUntilTheResults();  // the first match: its results stay up behind the next screens
    ASSERT_EQ(tk::app().topWindow(), &results);

    int questions = 0;
    session.backend.onPresent = [&](const tk::Surface& frame) {
        auto* box = dynamic_cast<tk::MessageBoxDialog*>(tk::app().modalDialog());
        if (!box || !box->isVisible()) return;
        ++questions;
        EXPECT_EQ(box->focus(), &box->no);
        EXPECT_EQ(tk::app().logicalWidth(), 800);
        platform::Surface dimmed(1, 1, kGround);
        tk::look::dim(dimmed, {0, 0, 1, 1}, 0.45);
        EXPECT_EQ(frame.at(100, 300), dimmed.at(0, 0)) << "the question is not over the field";
    };
    script = [&](int f) {
        if (f == 20) session.key(tk::vk::Escape).wait(200).key(tk::vk::Return);
    };
    ASSERT_TRUE(start("2"));
    runUntilTheResults();
    EXPECT_GT(questions, 0);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(ended->abandoned) << "Enter answered Ano";
    EXPECT_GE(game.match.frameNumber(), 145);
}

// The ending: when the time is up the last picture stays with its word a moment before
// the results come; the match itself is over at once.
TEST_F(MatchBeatsTest, KonecBeforeTheResults) {
    game.beatFrames = {0, 75};
    ASSERT_TRUE(start("1"));
    std::uint64_t overAt = 0;
    for (long pass = 0; game.loaded() && pass < 200'000; ++pass) {
        if (!overAt && game.match.over()) overAt = session.clock.now();
        tk::app().doEvents();
        const int wait = tk::app().msUntilNextTimer();
        tk::app().waitForNextPass(wait < 0 ? 100 : wait);
    }
    ASSERT_TRUE(ended);
    ASSERT_GT(overAt, 0u);
    const std::uint64_t beat = session.clock.now() - overAt;
    EXPECT_GE(beat, 1400u);
    EXPECT_LT(beat, 1700u);
}

// Blue kills yellow after about three seconds; the replay, stopped with Escape a second
// in, says so and offers the whole match's results (1 : 0), not the score at the stop.
TEST_F(MatchBeatsTest, StoppedReplayOffersTheWholeMatchsResults) {
    game.beatFrames = {0, 0};
    script = [&](int f) {
        if (f == 1) session.keyDown(tk::vk::Right);
        if (f > 1 && blue().soldierX >= 760 && blue().moveH != match::Dir::None) {
            session.keyUp(tk::vk::Right).key(tk::vk::Down).key(tk::vk::Delete);
        }
        if (f == 2) session.keyDown('S');
    };
    ASSERT_TRUE(start("6"));
    runUntilTheResults();
    ASSERT_TRUE(ended);
    ASSERT_EQ(ended->result, (match::MatchResult{1, 0})) << "the duel did not end 1 : 0";
    const replay::Replay recording = *ended->recording;

    game.beatFrames = {150, 75};  // a replay has no countdown; its stop has its word
    script = [&](int f) {
        if (f == 50) session.key(tk::vk::Escape);
    };
    std::string error;
    ended.reset();
    ASSERT_TRUE(game.watch(recording, error)) << error;
    runUntilTheResults();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->watched);
    EXPECT_TRUE(ended->stopped);
    EXPECT_LT(game.match.frameNumber(), 60);
    EXPECT_EQ(ended->result, (match::MatchResult{1, 0}));
    EXPECT_EQ(results.mTarget, 1);
    EXPECT_EQ(results.zTarget, 0);
}

// The replay's mark lies where no soldier starts or comes back (the two corners and the
// middle of each side), so it never hides one at the moment he appears.
TEST_F(MatchBeatsTest, ReplayMarkCoversNoPlaceASoldierAppears) {
    const tk::Control* mark = nullptr;
    for (const tk::Control* c : game.controls())
        if (c->name == "zaznam") mark = c;
    ASSERT_NE(mark, nullptr);
    const platform::Rect places[] = {{match::kBlueStartX, match::kBlueStartY, 39, 39},
                                     {match::kYellowStartX, match::kYellowStartY, 39, 39},
                                     {15, 240, 39, 39},
                                     {745, 240, 39, 39}};
    for (const platform::Rect& p : places) {
        const platform::Rect inWindow{p.x + 1, p.y + 1, p.w, p.h};  // the field's frame
        EXPECT_TRUE(platform::isEmpty(platform::intersect(mark->rect, inWindow)))
            << "the mark covers " << p.x << ", " << p.y;
    }
}

}  // namespace
