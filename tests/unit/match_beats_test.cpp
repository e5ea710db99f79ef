// The plain state of the beats around a match: the countdown's and the ending's frames,
// the card's words about each side's keys, and the flashes of kills and captures.
#include <gtest/gtest.h>

#include "match/geometry.h"
#include "toolkit/keys.h"
#include "play/announcements.h"
#include "play/input_router.h"
#include "play/key_bindings.h"
#include "play/match_intro.h"

namespace {

using play::MatchBeats;
using Step = MatchBeats::Step;
namespace sc = platform::scancode;

// tick gives Play while nothing runs. A countdown of n frames gives Hold on each tick but the
// last, which gives Go. number() counts 3, 2, 1 over those frames.
TEST(MatchBeats, CountdownShowsThreeTwoOneThenGoes) {
    MatchBeats b;
    EXPECT_EQ(b.tick(), Step::Play);  // nothing holds a match by itself
    b.startCountdown(150);
    EXPECT_EQ(b.number(), 3);
    std::vector<int> shown;
    Step last = Step::Hold;
    for (int i = 0; i < 150; ++i) {
        // The number is taken before each tick, and only changes are kept, so shown lists each
        // number once.
        if (shown.empty() || shown.back() != b.number()) shown.push_back(b.number());
        last = b.tick();
        if (i < 149) EXPECT_EQ(last, Step::Hold) << i;
    }
    EXPECT_EQ(last, Step::Go);
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(b.holding());
    EXPECT_EQ(b.tick(), Step::Play);

    // An ending of 2 frames gives one Hold, then Finish, then plain Play again.
    b.startEnding(2);
    EXPECT_TRUE(b.ending());
    EXPECT_EQ(b.tick(), Step::Hold);
    EXPECT_EQ(b.tick(), Step::Finish);
    EXPECT_EQ(b.tick(), Step::Play);

    // A length of zero or below starts nothing: holding() stays false.
    b.startCountdown(0);  // no countdown: the match plays at once
    EXPECT_FALSE(b.holding());
    b.startEnding(-5);
    EXPECT_FALSE(b.holding());
}

// Turns a scancode into the key name that introText puts into the words.
std::string name(int scancode) { return platform::scancodeName(scancode); }

// Blue's defaults read as arrows plus Delete and yellow's as W A S D plus Tab. Against the
// computer, yellow's keys become "počítač" and the headline names blue's keys.
TEST(MatchIntro, EachSidesKeysInWords) {
    play::KeyBindings keys;
    play::InputRouter input(keys);
    struct Case {
        const char* what;
        bool computer;
        std::function<void()> arrange;
        std::string headline, blue, yellow;
    };
    const Case cases[] = {
        {"two players, the usual keys", false, [] {}, "Připravte se", "šipky + Delete",
         "W A S D + Tab"},
        {"against the computer", true, [] {}, "Jsi modrý (šipky + Delete)", "šipky + Delete",
         "počítač"},
        {"blue fires with Right Ctrl", true, [&] { keys.bind(1, play::Action::Fire, sc::RightCtrl); },
         "Jsi modrý (šipky + Right Ctrl)", "šipky + Right Ctrl", "počítač"},
        {"blue steers with I J K L", false,
         [&] {
             keys.bind(1, play::Action::Up, 12), keys.bind(1, play::Action::Left, 13);
             keys.bind(1, play::Action::Down, 14), keys.bind(1, play::Action::Right, 15);
         },
         "Připravte se", "I J K L + Delete", "W A S D + Tab"},
        {"a controller plays blue", false,
         [&] { input.controllerAdded(3, "0300", "Pad"); }, "Připravte se",
         "šipky + Delete\nnebo ovladač", "W A S D + Tab"},
    };
    for (const Case& c : cases) {
        // The bindings are shared by all cases and changed by some arrange steps, so they are
        // reset before each one. The controller added in the last case stays in input, which is
        // why that case comes last.
        keys.restoreDefaults();
        c.arrange();
        const play::IntroText t = play::introText(keys, input, c.computer, name);
        EXPECT_EQ(t.headline, c.headline) << c.what;
        EXPECT_EQ(t.blueKeys, c.blue) << c.what;
        EXPECT_EQ(t.yellowKeys, c.yellow) << c.what;
    }
}

match::MatchState stateWith(int blueX, int blueY, int yellowX, int yellowY) {
    // Value-initialised, so everything but the two positions starts at zero.
    match::MatchState st{};
    st.player(1).soldierX = std::int16_t(blueX), st.player(1).soldierY = std::int16_t(blueY);
    st.player(2).soldierX = std::int16_t(yellowX), st.player(2).soldierY = std::int16_t(yellowY);
    return st;
}

TEST(Announcer, KillsAtTheGraveCapturesAtTheHomeZoneInTheScorersColour) {
    using K = match::EventKind;
    play::Announcer a;
    const match::MatchState st = stateWith(100, 200, 500, 300);
    // Only Death and FlagCaptured make flashes; Shot, Empty, FlagTaken and Revival make none. A
    // death flash goes to the dead soldier's opponent, drawn at the dead soldier's position plus
    // 19: yellow dead at (500, 300) gives blue a flash at (519, 319).
    a.hear({{1, K::Shot, 1}, {1, K::Death, 2}, {1, K::Empty, 1}}, st);
    ASSERT_EQ(a.flashes().size(), 1u);
    EXPECT_EQ(a.flashes()[0], (play::Flash{1, "zásah!", 500 + 19, 300 + 19, 0}));
    a.hear({{2, K::Death, 1}}, st);  // blue's death is yellow's hit
    EXPECT_EQ(a.flashes()[1], (play::Flash{2, "zásah!", 100 + 19, 200 + 19, 0}));
    a.hear({{3, K::FlagCaptured, 2}, {3, K::FlagTaken, 1}, {3, K::Revival, 2}}, st);
    ASSERT_EQ(a.flashes().size(), 3u);
    // A capture is drawn in the scorer's colour, 26 pixels inside the corner of the scorer's home
    // zone.
    EXPECT_EQ(a.flashes()[2], (play::Flash{2, "vlajka!", match::kYellowZoneX + 26, 26, 0}));
    a.hear({{4, K::FlagCaptured, 1}}, st);  // a fourth: the oldest goes
    ASSERT_EQ(a.flashes().size(), 3u);
    EXPECT_EQ(a.flashes()[0].player, 2);
    EXPECT_EQ(a.flashes()[2], (play::Flash{1, "vlajka!", 26, match::kBlueZoneY + 26, 0}));
    // All three flashes were heard with no tick between them, so they share an age. They stay for
    // kFlashFrames - 1 ticks and all go together on the next.
    for (int i = 0; i < play::Announcer::kFlashFrames - 1; ++i) a.tick();
    EXPECT_EQ(a.flashes().size(), 3u);
    a.tick();
    EXPECT_TRUE(a.flashes().empty());
}

}  // namespace
