// Whole matches run headless: the real game screen, its loop and clocks, keys pressed and
// released through the toolkit at chosen frames, on a small level written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "play/game_screen.h"
#include "play/watch_driver.h"
#include "shell/settings_screen.h"
#include "toolkit/controller.h"
#include "platform/headless/headless_backend.h"
#include "toolkit/assets.h"
#include "toolkit/keys.h"
#include "platform/picture.h"
#include "shell/match_flow.h"
#include "shell/results_screen.h"
#include "shell/screens.h"
#include "support/recording_sound.h"

namespace {

namespace fs = std::filesystem;
using play::GameScreen;

// Counts the frames the test's script has seen.
struct FrameProbe {
    int frame = 0;
};

struct MusicOn : platform::SoundSettingsSource {
    platform::SoundSettings soundSettings() override {
        platform::SoundSettings s;
        s.musicOn = true;
        s.musicPath = "/music/song.mp3";
        s.musicVolume = 70;
        return s;
    }
};

// How many pixels of a box differ from the given colour.
int differing(const platform::Surface& s, platform::Rect r, platform::Pixel colour) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += s.at(x, y) != colour;
    return n;
}

class WholeMatchTest : public ::testing::Test {
protected:
    WholeMatchTest() {
        folder = fs::temp_directory_path() /
                 ("kelove_match_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "gfx");
        platform::savePng(platform::Surface(match::kFieldW, match::kFieldH, platform::rgb(20, 90, 30)),
                          (folder / "gfx" / "fix.png").string());
        // One passable object out of everybody's way: nothing stops a soldier or a shot.
        std::ofstream(folder / "data" / "fix.kel")
            << "[vlastnosti]\npocet=0\nobr=fix.png\npzobr=7\n"
               "[0]\ntag=b\nleft=300\ntop=300\nwidth=10\nheight=10\n";
        shell::screens() = {};
        shell::screens().results = [this]() -> shell::ResultsScreen& { return results; };
        shell::screens().game = [this]() -> GameScreen& { return game; };
        game.programFolder = folder.string();
        game.beatFrames = {0, 0};  // the match alone: the beats around it are tested apart
        game.onMatchEnd = [this](const play::MatchEnd& e) { shell::showResults(results, e); };
        // The script runs after each frame; keys it presses reach the next one.
        game.onFrameEnd = [this](int f) {
            probe.frame = f;
            script(f);
        };
    }
    ~WholeMatchTest() override {
        platform::setSoundSettingsSource(nullptr);
        shell::screens() = {};
        fs::remove_all(folder);
    }

    // Starts a match and runs the event loop until it is over.
    bool play(const std::string& limit) {
        probe.frame = 0;
        setup.levelPath = (folder / "data" / "fix.kel").string();
        // A limit that is not a whole number 1..999 counts down from the default.
        const std::optional<int> seconds = shell::parseLimit(limit);
        setup.options.timeLimit = seconds.value_or(0);
        if (!game.restart(setup)) return false;
        runWhileTheMatchRuns();
        return true;
    }
    // As the program's event loop does, on whatever clock is in force; bounded by far more
    // passes than the longest match (999 s) needs.
    void runWhileTheMatchRuns() {
        for (long pass = 0; game.running() && pass < 2'000'000; ++pass) {
            tk::app().doEvents();
            const int wait = tk::app().msUntilNextTimer();
            tk::app().waitForNextPass(wait < 0 ? 100 : wait);
        }
        ASSERT_FALSE(game.running()) << "the match never ended";
    }
    void press(int vk) { session.keyDown(vk); }
    void lift(int vk) { session.keyUp(vk); }
    match::Soldier& blue() { return game.match.state().player(1); }
    match::Soldier& yellow() { return game.match.state().player(2); }

    std::function<void(int)> script = [](int) {};
    fs::path folder;
    headless::Session session;
    testing_support::ScopedRecordingSound sound;
    play::MatchSetup setup = [] {
        play::MatchSetup s;
        s.options.guided = false;
        s.options.clouds = false;
        return s;
    }();
    shell::ResultsScreen results;
    GameScreen game;
    FrameProbe probe;
};

// Blue walks right to the wall while yellow walks down to the bottom edge (both players'
// keys held at once), then blue turns down and fires into yellow.
struct DuelRecord {
    int deathCas = -1, reviveCas = -1;
    std::int16_t reviveX = 0, reviveY = 0;
    int reviveAmmo = -1;
    bool fired = false, yellowWasDead = false;
};

void duel(DuelRecord& r, int frame, GameScreen& game,
          const std::function<void(int)>& press, const std::function<void(int)>& lift) {
    auto& blue = game.match.state().player(1);
    auto& yellow = game.match.state().player(2);
    if (frame == 1) {
        press(tk::vk::Right);
        press(tk::vk::S);
    }
    if (frame == 2) {
        press(tk::vk::Tab);  // yellow's one shot goes off the field: his magazine shows 4
        lift(tk::vk::Tab);
    }
    if (!r.fired && blue.soldierX == 760) {
        r.fired = true;
        lift(tk::vk::Right);
        press(tk::vk::Down);
        lift(tk::vk::Down);
        press(tk::vk::Delete);
        lift(tk::vk::Delete);
    }
    int cas = game.match.state().secondsLeft;
    if (yellow.dead && !r.yellowWasDead) r.deathCas = cas;
    if (!yellow.dead && r.yellowWasDead) {
        r.reviveCas = cas;
        r.reviveX = yellow.soldierX;
        r.reviveY = yellow.soldierY;
        r.reviveAmmo = yellow.cartridges;
    }
    r.yellowWasDead = yellow.dead;
}

TEST_F(WholeMatchTest, BlueKillsYellowWhoComesBackAwayFromHimAndTheClassicResultIsOneToZero) {
    DuelRecord r;
    std::uint64_t start = session.clock.now();
    script = [&](int f) {
        duel(r, f, game, [&](int k) { press(k); }, [&](int k) { lift(k); });
    };
    ASSERT_TRUE(play("9"));

    EXPECT_TRUE(r.fired);
    EXPECT_EQ(blue().soldierX, 760);
    EXPECT_EQ(blue().facing, match::Dir::Down);
    EXPECT_EQ(yellow().shotsFired, 1);  // Tab reached the keys
    ASSERT_GT(r.deathCas, 0) << "yellow was never hit";
    // Back on the second tick after his death, at mid-height (240) on the side away from
    // blue (who stands at x 760), with a full magazine; the frame that revives him also
    // takes his first step down, as he still holds S.
    EXPECT_EQ(r.reviveCas, r.deathCas - 2);
    EXPECT_EQ(r.reviveX, 15);
    EXPECT_EQ(r.reviveY, 240 + 3);
    EXPECT_EQ(r.reviveAmmo, match::kMagazine);

    // A limit of 9 shows 9 .. 0 and ends on the tick after 0: ten seconds in, at frame
    // 500, which runs 499 frames of 20 ms after the first.
    std::uint64_t took = session.clock.now() - start;
    EXPECT_GE(took, 9980u);
    EXPECT_LT(took, 10100u);
    EXPECT_TRUE(game.match.state().matchOver);
    EXPECT_FALSE(game.loaded());
    EXPECT_EQ(results.mTarget, 1);
    EXPECT_EQ(results.zTarget, 0);
    EXPECT_EQ(tk::app().topWindow(), &results);
    EXPECT_EQ(tk::app().logicalWidth(), 1024);

    auto effects = sound.device->effects();
    for (const char* e : {"vystrel", "smrt", "objeveni", "potlesk"})
        EXPECT_NE(std::find(effects.begin(), effects.end(), e), effects.end()) << e;
}

TEST_F(WholeMatchTest, SniperResultsArePercentages) {
    setup.options.sniper = true;
    DuelRecord r;
    script = [&](int f) {
        if (f == 3) {
            // Until the first tick the labels show the set-up's percentages.
            EXPECT_EQ(game.modr.caption, "0 %");
            EXPECT_EQ(game.zlut.caption, "0 %");
        }
        duel(r, f, game, [&](int k) { press(k); }, [&](int k) { lift(k); });
    };
    ASSERT_TRUE(play("8"));
    // Blue: one kill with one shot. Yellow: one shot, no kill.
    EXPECT_EQ(results.mTarget, 100);
    EXPECT_EQ(results.zTarget, 0);
}

// A slow or busy machine: every wait for the next frame wakes 30 ms late. The passes then
// come every 50 ms or so and each advances the frames that fell due meanwhile, so the
// match still takes its 500 frames in the 10 s that a limit of 9 lasts, with fewer
// pictures than frames.
TEST_F(WholeMatchTest, ALateMachineAdvancesTheFramesThatFellDueAndEndsOnTime) {
    struct LateClock : platform::TestClock {
        void sleepUntil(std::uint64_t tick) override { TestClock::sleepUntil(tick + 30); }
    } clock;
    clock.set(session.clock.now());
    platform::setClock(&clock);
    int passes = 0, lastFrame = 0, mostInAPass = 0;
    script = [&](int f) {
        mostInAPass = std::max(mostInAPass, f - lastFrame);
        passes += f != lastFrame;
        lastFrame = f;
    };
    const std::uint64_t start = clock.now();
    ASSERT_TRUE(play("9"));
    platform::setClock(&session.clock);
    const std::uint64_t took = clock.now() - start;
    EXPECT_EQ(game.match.frameNumber(), 500);
    EXPECT_GE(took, 9980u);
    EXPECT_LT(took, 10100u);
    EXPECT_LT(passes, 300) << "a picture for every frame";
    EXPECT_GE(mostInAPass, 2);
    EXPECT_LE(mostInAPass, 3);
}

// A stall longer than the catch-up bound (2 s here) is not raced through: the next pass
// advances one frame and the clock starts again from it, so the match ends that much later.
TEST_F(WholeMatchTest, AStallIsNotRacedThroughAfterwards) {
    platform::TestClock& clock = session.clock;
    int afterStall = -1;
    script = [&](int f) {
        if (f == 100) clock.advance(2000);
        if (f > 100 && afterStall < 0) afterStall = f;
    };
    const std::uint64_t start = clock.now();
    ASSERT_TRUE(play("3"));
    EXPECT_EQ(afterStall, 101);
    EXPECT_EQ(game.match.frameNumber(), 200);
    const std::uint64_t took = clock.now() - start;
    EXPECT_GE(took, 3980u + 2000u);
    EXPECT_LT(took, 4000u + 2000u + 100u);
}

TEST_F(WholeMatchTest, PacingSettlesAtFiftyToFiftyFourFramesASecond) {
    std::vector<int> fps;
    script = [&](int f) {
        // A little after each second of wall time, what it wrote of the one just gone.
        if (f > 50 && f % 50 == 10) fps.push_back(std::stoi(game.fp.caption.substr(5)));
    };
    ASSERT_TRUE(play("6"));
    ASSERT_GE(fps.size(), 5u);
    for (std::size_t i = 0; i < fps.size(); ++i) {
        EXPECT_GE(fps[i], 50) << i;
        EXPECT_LE(fps[i], 54) << i;
    }
}

TEST_F(WholeMatchTest, EscapeNoChangesNothingAndYesEndsWithBothSoldiersAlive) {
    MusicOn music;
    platform::setSoundSettingsSource(&music);
    session.backend.answers = {tk::MsgResult::No, tk::MsgResult::Yes};
    std::int16_t xBefore = 0;
    bool checkedNo = false;
    int presentsAtFrame2 = 0;
    script = [&](int f) {
        if (f == 2) {
            EXPECT_EQ(game.cas.caption, "160");  // an unreadable limit falls back to 160
            EXPECT_FALSE(session.backend.cursorVisible());
            // Every frame reaches the screen: blue at (15, 10) inside the play surface's
            // frame, the field around him the level's own colour.
            const platform::Surface& shown = session.backend.lastFrame();
            ASSERT_EQ(shown.width(), 800);
            platform::Pixel field = platform::rgb(20, 90, 30);
            EXPECT_GT(differing(shown, {16, 11, 39, 39}, field), 200);
            EXPECT_EQ(differing(shown, {100, 100, 100, 100}, field), 0);
            presentsAtFrame2 = session.backend.presents();
        }
        if (f == 4) {
            EXPECT_EQ(session.backend.presents(), presentsAtFrame2 + 2);
        }
        if (f == 5) {
            yellow().dead = true;  // killed a moment ago
            xBefore = blue().soldierX;
            press(tk::vk::Escape);
        }
        if (f == 6) {
            checkedNo = true;
            EXPECT_FALSE(game.match.state().matchOver);
            EXPECT_TRUE(yellow().dead);
            EXPECT_EQ(blue().soldierX, xBefore);
            EXPECT_TRUE(session.backend.topmost());
            EXPECT_FALSE(session.backend.cursorVisible());
            press(tk::vk::Escape);
        }
    };
    ASSERT_TRUE(play("abc"));
    EXPECT_TRUE(checkedNo);
    ASSERT_EQ(session.backend.boxes.size(), 2u);
    EXPECT_EQ(session.backend.boxes[0].text, "Opravdu chcete přerušit hru ?");
    EXPECT_EQ(session.backend.boxes[0].title, "Kelové - hra");
    EXPECT_EQ(session.backend.boxes[0].buttons, tk::MsgButtons::YesNo);
    EXPECT_TRUE(game.match.state().matchOver);
    EXPECT_FALSE(yellow().dead);
    EXPECT_FALSE(blue().dead);
    EXPECT_TRUE(session.backend.cursorVisible());

    // The music played on channel 2, repeating, at the music volume, and stopped at the end.
    const auto& log = sound.device->log;
    auto has = [&](const std::string& op, int value) {
        return std::any_of(log.begin(), log.end(), [&](const auto& q) {
            return q.channel == 2 && q.op == op && (op == "open" ? q.path == "/music/song.mp3" : q.value == value);
        });
    };
    EXPECT_TRUE(has("open", 0));
    EXPECT_TRUE(has("volume", 70));
    EXPECT_TRUE(has("play", 1));
    EXPECT_TRUE(has("stop", 0));
}

TEST_F(WholeMatchTest, NextMatchStartsFreshEvenAfterAReloadAndAHeldKey) {
    session.backend.answers = {tk::MsgResult::Yes};
    script = [&](int f) {
        if (f == 2) press(tk::vk::Left);  // held over the match end: its release is lost
        if (f == 3) press(tk::vk::Escape);
    };
    ASSERT_TRUE(play("30"));
    yellow().reloading = true;
    yellow().hasPickup = true;
    yellow().deathTimer = 1;
    yellow().cartridges = 2;

    session.backend.answers = {tk::MsgResult::Yes};
    bool checked = false;
    script = [&](int f) {
        if (f == 2) {
            checked = true;
            EXPECT_EQ(blue().moveH, match::Dir::None);
            EXPECT_EQ(blue().soldierX, 15);
            EXPECT_EQ(blue().soldierY, 10);
            EXPECT_EQ(yellow().soldierX, 745);
            EXPECT_EQ(yellow().soldierY, 480);
            EXPECT_EQ(yellow().cartridges, match::kMagazine);
            EXPECT_FALSE(yellow().hasPickup);
            EXPECT_EQ(yellow().deathTimer, 0);
            press(tk::vk::Tab);
        }
        if (f == 3) {
            EXPECT_EQ(yellow().shotsFired, 1);  // not refused as "reloading"
            press(tk::vk::Escape);
        }
    };
    ASSERT_TRUE(play("30"));
    EXPECT_TRUE(checked);
}

TEST_F(WholeMatchTest, LosingTheFocusReleasesHeldKeysAndAPanelClickShowsTheFrameRate) {
    session.backend.answers = {tk::MsgResult::Yes};
    std::int16_t xAtFocusLoss = 0;
    script = [&](int f) {
        if (f == 1) {
            press(tk::vk::Right);
            press(tk::vk::Shift);
            session.keyDown(tk::vk::W, true);  // with Shift held: still yellow's up
        }
        if (f == 3) {
            EXPECT_FALSE(game.fp.visible);
        }
        if (f == 10) {
            EXPECT_GT(blue().soldierX, 15);
            EXPECT_EQ(yellow().moveV, match::Dir::Up);
            session.focusLost();
            session.click(100, 590);
        }
        if (f == 11) xAtFocusLoss = blue().soldierX;
        if (f == 20) {
            EXPECT_EQ(blue().soldierX, xAtFocusLoss);
            EXPECT_EQ(blue().moveH, match::Dir::None);
            EXPECT_EQ(yellow().moveV, match::Dir::None);
            EXPECT_TRUE(game.fp.visible);
            press(tk::vk::Escape);
        }
    };
    ASSERT_TRUE(play("30"));
    EXPECT_EQ(probe.frame, 20);
}

// The keys in force and game controllers through the shell's kind of router: blue fires
// with Space (Delete is free), a controller plugged in during the match steers and fires
// for yellow, is pulled out while steering (yellow stops) and plugged in again; a hit
// rumbles it; Start asks the question.
TEST_F(WholeMatchTest, ReboundKeysAndAControllerPluggedInDuringTheMatch) {
    namespace pad = platform::pad;
    play::KeyBindings keys;
    keys.bind(1, match::Action::Fire, platform::scancode::Space);
    keys.device(1).kind = play::DeviceChoice::Kind::KeyboardOnly;
    play::InputRouter router(keys);
    game.useInput(router);
    tk::app().onDeviceChange = [&](const tk::InputEvent& e) {
        play::RoutedInput ignored;
        if (e.kind == tk::InputEvent::Kind::ControllerAdded)
            router.controllerAdded(e.device, e.guid, e.text);
        else
            router.controllerRemoved(e.device, ignored);
    };
    session.backend.rumbleDevices = {6};
    session.backend.answers = {tk::MsgResult::Yes};
    std::int16_t yAtRemoval = 0;
    script = [&](int f) {
        if (f == 1) {
            press(tk::vk::Delete);  // no longer a key of anybody's
            session.controllerAdded(5, "Pad", "03000000aaaa00000000000000000000");
            session.axis(5, pad::LeftY, -30000);  // yellow up, from the bottom edge
        }
        if (f == 2) {
            EXPECT_EQ(blue().shotsFired, 0);
            session.key(tk::vk::Space);
        }
        if (f == 3) {
            EXPECT_EQ(blue().shotsFired, 1);
        }
        if (f == 10) {
            EXPECT_EQ(router.playerOf(5), 2);
            EXPECT_EQ(yellow().moveV, match::Dir::Up);
            EXPECT_LT(yellow().soldierY, 480);
            session.controllerRemoved(5);
        }
        if (f == 11) {
            EXPECT_EQ(yellow().moveV, match::Dir::None) << "a removed controller lets go";
            yAtRemoval = yellow().soldierY;
            session.controllerAdded(6, "Pad", "03000000aaaa00000000000000000000");
            session.button(6, pad::A, true).button(6, pad::A, false);
        }
        if (f == 12) {
            EXPECT_EQ(yellow().soldierY, yAtRemoval);
            EXPECT_EQ(yellow().shotsFired, 1);
            // Yellow steps into the way of blue's shot, still flying down the field.
            ASSERT_TRUE(blue().shotActive);
            yellow().soldierX = 15;
            yellow().soldierY = std::int16_t(blue().shotY + 10);
        }
        if (f == 14) session.key(tk::vk::Escape);
    };
    ASSERT_TRUE(play("30"));
    EXPECT_EQ(probe.frame, 14);
    EXPECT_EQ(session.backend.boxes.size(), 1u) << "Escape asked the question";
    ASSERT_EQ(session.backend.rumbles.size(), 1u);
    EXPECT_EQ(session.backend.rumbles[0].device, 6);
    // The recording holds the actions, whichever device made them.
    int fires[3] = {};
    for (const replay::Event& e : game.lastRecording().events)
        if (e.kind == replay::Event::Kind::Frame)
            for (int p : {1, 2})
                for (int i = 0; i < e.input.of(p).count; ++i)
                    fires[p] += match::PlayerInput::actionOf(e.input.of(p).codes[std::size_t(i)]) ==
                                match::Action::Fire;
    EXPECT_EQ(fires[1], 1);
    EXPECT_EQ(fires[2], 1);
}

// The pause drawn in the window, as in the game, takes the controller: Start brings it up,
// B pressed while it is up goes on and a keyboard Enter after it reaches the match, not a
// closed dialog (the match goes on); then Start again, the D-pad to "Ukončit zápas" and A
// end the match: the results are shown and stay, though A is let go only after the dialog
// has closed.
TEST_F(WholeMatchTest, TheDrawnQuestionTakesTheControllerAndNothingActsAfterIt) {
    namespace pad = platform::pad;
    session.backend.drawnBoxes = true;
    play::KeyBindings keys;
    play::InputRouter router(keys);
    game.useInput(router);
    tk::app().onDeviceChange = [&](const tk::InputEvent& e) {
        play::RoutedInput ignored;
        if (e.kind == tk::InputEvent::Kind::ControllerAdded)
            router.controllerAdded(e.device, e.guid, e.text);
        else
            router.controllerRemoved(e.device, ignored);
    };
    bool askedOnce = false, resultsSeen = false;
    int boxFrames = 0;
    session.backend.onPresent = [&](const tk::Surface&) {
        if (tk::app().modalDialog()) ++boxFrames;
    };
    script = [&](int f) {
        if (f == 1) session.controllerAdded(5, "Pad", "03000000aaaa00000000000000000000");
        if (f == 3) {
            session.button(5, pad::Start, true).button(5, pad::Start, false);
            session.wait(30).button(5, pad::B, true).button(5, pad::B, false);
            session.wait(30).key(tk::vk::Return);
        }
        if (f == 5) {
            askedOnce = boxFrames > 0;
            EXPECT_FALSE(game.match.state().matchOver) << "B answered Ne";
            EXPECT_EQ(tk::app().topWindow(), &game);
            EXPECT_FALSE(session.backend.cursorVisible());
            session.button(5, pad::Start, true).button(5, pad::Start, false);
            session.wait(30).button(5, pad::DpadRight, true).button(5, pad::DpadRight, false);
            session.wait(30).button(5, pad::A, true);
            session.wait(30).button(5, pad::A, false);
        }
    };
    ASSERT_TRUE(play("30"));
    EXPECT_TRUE(askedOnce);
    EXPECT_LE(probe.frame, 7) << "the second question ended the match at once";
    EXPECT_TRUE(game.match.state().matchOver);
    session.settle();
    resultsSeen = tk::app().topWindow() == &results && results.isVisible();
    EXPECT_TRUE(resultsSeen) << "A ended the match and the results stay";
    EXPECT_TRUE(session.backend.boxes.empty()) << "no system box was asked for";
    tk::app().onDeviceChange = nullptr;
}

TEST_F(WholeMatchTest, ARefusedLevelShowsItsMessageAndChangesNothing) {
    tk::Window selection("Kelové - výběr hry", 1024, 768);
    selection.show();
    tk::app().setLogicalSize(1024, 768);
    play::MatchSetup missing;
    missing.levelPath = (folder / "data" / "missing.kel").string();
    missing.options.timeLimit = 30;
    EXPECT_FALSE(game.restart(missing));
    ASSERT_EQ(session.backend.boxes.size(), 1u);
    EXPECT_EQ(session.backend.boxes[0].title, "Kelové - hra");
    EXPECT_NE(session.backend.boxes[0].text.find("missing.kel"), std::string::npos);
    EXPECT_FALSE(game.isVisible());
    EXPECT_FALSE(game.frameTimer.enabled());
    EXPECT_EQ(tk::app().topWindow(), &selection);
    EXPECT_EQ(tk::app().logicalWidth(), 1024);
    EXPECT_TRUE(session.backend.cursorVisible());
    EXPECT_EQ(probe.frame, 0);
}

TEST(RespawnPoint, AwayFromTheOtherSoldier) {
    struct Row {
        std::int16_t otherX, expectedX;
    };
    for (Row row : {Row{0, 745}, Row{400, 745}, Row{401, 15}, Row{760, 15}}) {
        std::int16_t x = 99, y = 99, otherY = 7;
        match::chooseRespawnPoint(x, y, row.otherX, otherY);
        EXPECT_EQ(x, row.expectedX) << row.otherX;
        EXPECT_EQ(y, 240);
    }
}

}  // namespace

// The HUD at the start of a match reads as laid out ("0", or "0 %" in sniper mode), and
// in ctf mode a small flag stands beside the score of whoever carries one.
TEST_F(WholeMatchTest, HudStartsAtZeroAndMarksTheFlagCarrier) {
    struct Row {
        bool sniper, ctf;
        const char* label;
    };
    for (Row row : {Row{false, false, "0"}, Row{true, false, "0 %"}, Row{false, true, "0"}}) {
        setup.options.sniper = row.sniper;
        setup.options.ctf = row.ctf;
        platform::Surface before, carrying;
        script = [&](int f) {
            if (f == 2) {
                EXPECT_EQ(game.modr.caption, row.label);
                EXPECT_EQ(game.zlut.caption, row.label);
                before = session.backend.lastFrame();
                game.match.state().player(1).hasFlag = true;  // as if he had just taken it
                game.fp.visible = true;
                game.fp.caption = "fps: 50";
            }
            if (f == 4) {
                carrying = session.backend.lastFrame();
                press(tk::vk::Escape);
            }
        };
        session.backend.answers = {tk::MsgResult::Yes};
        ASSERT_TRUE(play("30"));
        const platform::Rect mark = game.mvlajka.rect;
        int changed = 0;
        for (int y = mark.y; y < mark.y + mark.h; ++y)
            for (int x = mark.x; x < mark.x + mark.w; ++x) changed += before.at(x, y) != carrying.at(x, y);
        if (row.ctf) {
            EXPECT_GT(changed, mark.w * mark.h / 4) << "no flag beside blue's score";
        } else {
            EXPECT_EQ(changed, 0) << "a flag mark outside ctf mode";
        }
    }
}

// After a match the recording is in replays/, and the results screen's "Záznam" plays the
// match back in the game screen, ending on the same results.
TEST_F(WholeMatchTest, TheResultsScreenPlaysTheMatchJustFinishedBack) {
    shell::MatchFlow flow(results, game, (folder / "replays").string());
    DuelRecord r;
    script = [&](int f) {
        duel(r, f, game, [&](int k) { press(k); }, [&](int k) { lift(k); });
    };
    ASSERT_TRUE(play("8"));
    ASSERT_EQ(results.mTarget, 1);
    ASSERT_TRUE(results.zaznam.visible);
    const int framesPlayed = game.match.frameNumber();
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder / "replays")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].filename().string().find("_fix_classic.kelrep"), std::string::npos);

    results.mTarget = results.zTarget = -1;
    script = [](int) {};
    results.zaznam.onClick();  // watched at its pace under the test clock, then the results
    runWhileTheMatchRuns();
    EXPECT_EQ(game.match.frameNumber(), framesPlayed);
    EXPECT_EQ(results.mTarget, 1);
    EXPECT_EQ(results.zTarget, 0);
    EXPECT_EQ(tk::app().topWindow(), &results);
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder / "replays")) ++count;
    EXPECT_EQ(count, 1u);  // watching records nothing
}

// Watching the recording with the keys of a video player: 4 frames to each frame of the
// clock, a pause that plays none, 10 s back to the start, and the frames played before the
// jump not heard again; its results offer it again; a controller's buttons do the same.
TEST_F(WholeMatchTest, AWatchedReplayPausesSpeedsUpAndGoesBackWithoutSoundsTwice) {
    shell::MatchFlow flow(results, game, (folder / "replays").string());
    DuelRecord r;
    script = [&](int f) {
        duel(r, f, game, [&](int k) { press(k); }, [&](int k) { lift(k); });
    };
    ASSERT_TRUE(play("8"));
    const int framesPlayed = game.match.frameNumber();
    const std::uint64_t liveChecksum = game.match.checksum();
    auto effectsOfTheMatch = [&] {
        std::vector<std::string> e = sound.device->effects();
        // The results' applause, and the silence that cuts it off.
        for (const char* other : {"potlesk", ""}) e.erase(std::remove(e.begin(), e.end(), other), e.end());
        return e;
    };
    const std::vector<std::string> heardLive = effectsOfTheMatch();
    ASSERT_GE(std::count(heardLive.begin(), heardLive.end(), "vystrel"), 2);
    sound.device->log.clear();

    // The frame the match stood at after each frame of the clock, and what the keys did.
    std::vector<int> seen;
    int pausedAt = -1, pausedTicks = 0;
    script = [&](int f) {
        seen.push_back(f);
        if (seen.size() == 40) press('4');
        if (f >= 200 && pausedAt < 0) {
            pausedAt = f;
            press(tk::vk::Space);
            lift(tk::vk::Space);
        } else if (pausedAt >= 0 && f == pausedAt && ++pausedTicks == 10) {
            press(tk::vk::Left);  // back to the start, still paused
            lift(tk::vk::Left);
            press('P');  // and on again
            lift('P');
        }
    };
    results.zaznam.onClick();
    runWhileTheMatchRuns();
    ASSERT_EQ(pausedAt, 200);  // 40 frames at 1x, then 4 at a time
    const std::size_t fast = std::size_t(std::find(seen.begin(), seen.end(), pausedAt) - seen.begin());
    ASSERT_LT(fast + 11, seen.size());
    EXPECT_EQ(seen[fast - 1], 196);
    EXPECT_EQ(seen[fast + 10], pausedAt);  // ten frames of the clock went by, paused
    EXPECT_EQ(seen[fast + 11], 4);         // from the start, 4 at a time again
    EXPECT_EQ(game.match.frameNumber(), framesPlayed);
    EXPECT_EQ(game.match.checksum(), liveChecksum);
    // Every shot and death heard once, as in the match, although the first 200 frames were
    // played twice.
    EXPECT_EQ(effectsOfTheMatch(), heardLive);
    EXPECT_EQ(results.mTarget, 1);
    EXPECT_FALSE(results.zaznam.visible);
    EXPECT_TRUE(results.znovu.visible);
    results.znovu.onClick();
    EXPECT_TRUE(game.running());
    EXPECT_EQ(game.match.frameNumber(), 0);
    const auto* watching = dynamic_cast<const play::WatchDriver*>(game.driver());
    ASSERT_NE(watching, nullptr);
    EXPECT_FALSE(watching->viewer().paused());
    EXPECT_EQ(watching->viewer().speed(), 1);

    // Any controller drives it too: A pauses, the right shoulder steps the speed (1, 2, 4),
    // the left one goes back 10 s, B stops.
    namespace pad = platform::pad;
    auto push = [&](int button) { session.button(7, button, true).button(7, button, false); };
    script = [](int) {};
    session.controllerAdded(7, "Pad", "03000000bbbb00000000000000000000");
    for (int b : {pad::A, pad::RightShoulder, pad::RightShoulder}) push(b);
    session.settle();
    EXPECT_TRUE(watching->viewer().paused());
    EXPECT_EQ(watching->viewer().speed(), 4);
    int backFrom = -1, backTo = -1;
    script = [&](int f) {
        if (backFrom < 0 && f >= 300) {
            backFrom = f;
            push(pad::LeftShoulder);
        } else if (backFrom >= 0 && backTo < 0) {
            backTo = f;
            push(pad::B);
        }
    };
    push(pad::A);  // on again
    runWhileTheMatchRuns();
    ASSERT_GE(backFrom, 300);
    EXPECT_EQ(backTo, 4);  // back to the start, then one frame of the clock at 4x
    EXPECT_EQ(tk::app().topWindow(), &results);
    EXPECT_TRUE(results.znovu.visible);
}

// The frame rate and the online round trip are small white words on the HUD panel: they
// must lie on its plain steel, never over one of its bright rivets, or the figure is lost.
TEST_F(WholeMatchTest, TheHudsSmallFiguresLieBetweenThePanelsRivets) {
    const platform::Surface panel = platform::embeddedPicture("hud/panel.png");
    ASSERT_FALSE(panel.empty());
    const platform::Rect at = game.Image2.rect;
    for (const tk::Label* label : {&game.fp, &game.ping}) {
        const platform::Rect r = label->rect;
        int brightest = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const platform::Pixel p = panel.at(x - at.x, y - at.y);
                brightest = std::max(brightest, int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3);
            }
        // The steel is about 50 bright; a rivet's highlight is well over 100.
        EXPECT_LT(brightest, 100) << label->name << " lies over a rivet";
    }
}
