// The scripted players of the computer's tournaments read the lines of fire as the shot
// rules draw them, their own and the enemy's.
#include <gtest/gtest.h>

#include "ai/scripted_players.h"
#include "match/match.h"

namespace {

using match::Dir;

std::shared_ptr<const match::Level> openLevel() {
    auto level = std::make_shared<match::Level>();
    level->name = "open";
    return level;
}

bool pressed(const match::PlayerInput& in, match::Action a) {
    for (int i = 0; i < in.count; ++i)
        if (in.codes[std::size_t(i)] == match::PlayerInput::encode(a, true)) return true;
    return false;
}

// The camper (yellow) on the right, the blue enemy far to its left at `below` px lower.
match::Match facingOff(int below) {
    match::Match m;
    m.setUp(openLevel(), match::MatchOptions{}, 1);
    m.state().player(2).soldierX = 600, m.state().player(2).soldierY = 300;
    m.state().player(1).soldierX = 100, m.state().player(1).soldierY = std::int16_t(300 + below);
    return m;
}

// The gun is held a little high: 16 to 18 px lower the enemy's shot meets the camper while
// its own would pass over him. It steps down toward him instead of standing there, and
// fires once its lane meets him; out of both lanes it does neither.
TEST(ScriptedPlayers, TheCamperSeesTheLinesOfBothGuns) {
    struct Case {
        int below;
        bool fires, stepsDown;
    };
    for (const Case c : {Case{0, true, false}, Case{15, true, false}, Case{17, false, true}, Case{18, false, true},
                         Case{-18, true, false}, Case{19, false, false}}) {
        match::Match m = facingOff(c.below);
        ai::ScriptedPlayer camper(ai::ScriptedPlayer::Kind::Camper, 2);
        const match::PlayerInput in = camper.decide(m);
        EXPECT_EQ(pressed(in, match::Action::Fire), c.fires) << c.below;
        EXPECT_EQ(pressed(in, match::Action::Down), c.stepsDown) << c.below;
    }
}

}  // namespace
