// The binding table (defaults, swaps) and the router from device events to the players'
// actions, as rule tables: keys, repeats, modifiers, Escape, controllers' buttons, stick
// and trigger, assignment by connection order and by choice, and letting go of it all.
#include <gtest/gtest.h>

#include "play/input_router.h"
#include "toolkit/controller.h"
#include "toolkit/keys.h"

using namespace match;
using namespace play;
namespace sc = platform::scancode;
namespace pad = platform::pad;

namespace match {
// gtest calls this to print a PlayerAction in failure messages; names are indexed by the action's
// value in the order Up, Down, Left, Right, Fire.
void PrintTo(const PlayerAction& a, std::ostream* os) {
    const char* names[] = {"Up", "Down", "Left", "Right", "Fire"};
    *os << "{" << a.player << " " << names[int(a.action)] << (a.pressed ? " pressed}" : " released}");
}
}  // namespace match

namespace {

// Shorthands for an expected press (P) or release (R) of an action by a player.
PlayerAction P(int player, Action a) { return {player, a, true}; }
PlayerAction R(int player, Action a) { return {player, a, false}; }

}  // namespace

// Blue plays on the arrows with Delete to fire, yellow on W, S, A, D with Tab; find maps each key
// back to its player and action, and an unbound key such as Space finds nothing.
TEST(KeyBindings, DefaultsAreTheKeysOfOld) {
    KeyBindings b;
    const int blue[] = {sc::Up, sc::Down, sc::Left, sc::Right, sc::Delete};
    const int yellow[] = {sc::W, sc::S, sc::A, sc::D, sc::Tab};
    for (int i = 0; i < kActionCount; ++i) {
        EXPECT_EQ(b.key(1, kActions[i]), blue[i]);
        EXPECT_EQ(b.key(2, kActions[i]), yellow[i]);
        EXPECT_EQ(b.find(blue[i]), (Binding{1, kActions[i]}));
        EXPECT_EQ(b.find(yellow[i]), (Binding{2, kActions[i]}));
    }
    EXPECT_FALSE(b.find(sc::Space));
}

// Binding a key another action holds hands that action the binder's old key, so no key is bound
// twice. E.g. blue Fire onto Tab: yellow Fire held Tab and gets Delete, blue's old fire key.
TEST(KeyBindings, BindingAHeldKeySwapsNeverDuplicates) {
    struct Case {
        int player;
        Action action;
        int key;
        Binding swappedWith;  // the action that held the key before
        int itsNewKey;
    };
    const Case cases[] = {
        {1, Action::Fire, sc::Tab, {2, Action::Fire}, sc::Delete},     // across players
        {1, Action::Up, sc::Down, {1, Action::Down}, sc::Up},           // within a player
        {2, Action::Left, sc::Right, {1, Action::Right}, sc::A},
    };
    for (const Case& c : cases) {
        KeyBindings b;
        b.bind(c.player, c.action, c.key);
        EXPECT_EQ(b.key(c.player, c.action), c.key);
        EXPECT_EQ(b.key(c.swappedWith.player, c.swappedWith.action), c.itsNewKey);
        EXPECT_EQ(b.find(c.key), (Binding{c.player, c.action}));
    }
    KeyBindings b;
    // Delete, left behind here, is bound to nothing afterwards.
    b.bind(1, Action::Fire, sc::Space);  // a free key: nothing else moves
    EXPECT_EQ(b.key(1, Action::Fire), sc::Space);
    EXPECT_FALSE(b.find(sc::Delete));
    b.bind(1, Action::Fire, sc::Space);  // the same again
    EXPECT_EQ(b.key(1, Action::Fire), sc::Space);
    // A player other than 1 or 2, and key 0, are ignored: Return stays unbound and blue Up keeps
    // its key.
    b.bind(3, Action::Fire, sc::Return);  // no such player
    b.bind(1, Action::Up, 0);
    EXPECT_FALSE(b.find(sc::Return));
    EXPECT_EQ(b.key(1, Action::Up), sc::Up);
    b.restoreDefaults();
    // However the table was changed, restoreDefaults makes it equal a new one.
    EXPECT_EQ(b, KeyBindings{});
}

// An unknown or empty name gives 0, and lower-case "space" is accepted; the loop checks the round
// trip for every scancode that has a name.
TEST(ScancodeNames, RoundTripAndUnknown) {
    EXPECT_STREQ(platform::scancodeName(sc::Up), "Up");
    EXPECT_STREQ(platform::scancodeName(sc::Tab), "Tab");
    EXPECT_EQ(platform::scancodeFromName("space"), sc::Space);
    EXPECT_EQ(platform::scancodeFromName("Keypad 5"), 93);
    EXPECT_EQ(platform::scancodeFromName("Nope"), 0);
    EXPECT_EQ(platform::scancodeFromName(""), 0);
    for (int s = 1; s < sc::Count; ++s) {
        if (!*platform::scancodeName(s) || s == 158) continue;  // Return2 shares Return's name
        EXPECT_EQ(platform::scancodeFromName(platform::scancodeName(s)), s) << s;
    }
}

// bindings is declared before router, so it exists when the router is built on it, and the router
// sees later binds, as several tests rely on. take() returns the routed actions and clears out for
// the next event.
class Router : public ::testing::Test {
protected:
    KeyBindings bindings;
    InputRouter router{bindings};
    RoutedInput out;

    std::vector<PlayerAction> take() {
        auto a = out.actions;
        out.clear();
        return a;
    }
};

// Held movement keys press again on each repeat; fire acts on every press or repeat but never
// releases. Modifiers and unbound keys send nothing, and releasing S, never seen pressed, still
// sends its release.
TEST_F(Router, KeysAsTodayRepeatsActAgainUnboundModifiersNothing) {
    using V = std::vector<PlayerAction>;
    struct Step {
        enum { Down, Repeat, Up } what;
        int key;
        V expected;
    };
    const Step steps[] = {
        {Step::Down, sc::Left, V{P(1, Action::Left)}},
        {Step::Repeat, sc::Left, V{P(1, Action::Left)}},
        {Step::Down, sc::Delete, V{P(1, Action::Fire)}},
        {Step::Repeat, sc::Delete, V{P(1, Action::Fire)}},  // a held fire key fires again
        {Step::Up, sc::Delete, V{}},                         // fire has no release
        {Step::Down, sc::LeftShift, V{}},
        {Step::Down, sc::RightAlt, V{}},
        {Step::Down, sc::Space, V{}},  // not bound
        {Step::Down, sc::W, V{P(2, Action::Up)}},
        {Step::Up, sc::Left, V{R(1, Action::Left)}},
        {Step::Up, sc::W, V{R(2, Action::Up)}},
        {Step::Up, sc::S, V{R(2, Action::Down)}},  // held since before: let go all the same
    };
    for (const Step& s : steps) {
        // Down and Repeat both go to keyDown, told apart by the repeat flag.
        if (s.what == Step::Up) router.keyUp(s.key, out);
        else router.keyDown(s.key, s.what == Step::Repeat, out);
        EXPECT_EQ(take(), s.expected) << "key " << s.key;
        EXPECT_FALSE(out.escapeAsked);
    }
}

// Shift and Ctrl are keys like the others: bound, they act; Alt and GUI never do (the game
// and the system take them), even when a table names them.
TEST_F(Router, ShiftAndCtrlActWhenBoundAltAndGuiNever) {
    // All four binds are stored, yet the router ignores Alt and GUI when pressed.
    bindings.bind(1, Action::Fire, sc::RightCtrl);
    bindings.bind(2, Action::Fire, sc::LeftShift);
    bindings.bind(1, Action::Up, sc::LeftAlt);
    bindings.bind(2, Action::Up, sc::RightGui);
    const std::pair<int, std::vector<PlayerAction>> presses[] = {
        {sc::RightCtrl, {P(1, Action::Fire)}},
        {sc::LeftShift, {P(2, Action::Fire)}},
        {sc::LeftAlt, {}},
        {sc::RightGui, {}},
    };
    for (const auto& [key, expected] : presses) {
        router.keyDown(key, false, out);
        EXPECT_EQ(take(), expected) << "key " << key;
        EXPECT_FALSE(out.escapeAsked);
    }
    // A held Shift fires again as any held fire key does, and changes nothing about S.
    router.keyDown(sc::LeftShift, true, out);
    EXPECT_EQ(take(), (std::vector<PlayerAction>{P(2, Action::Fire)}));
    router.keyDown(sc::S, false, out);
    EXPECT_EQ(take(), (std::vector<PlayerAction>{P(2, Action::Down)}));
}

// Unbound, Escape asks to leave and sends no action; bound to yellow Fire it acts instead, and
// that bind leaves Tab, yellow's old fire key, unbound.
TEST_F(Router, EscapeAsksUnlessBound) {
    router.keyDown(sc::Escape, false, out);
    EXPECT_TRUE(out.escapeAsked);
    EXPECT_TRUE(take().empty());
    bindings.bind(2, Action::Fire, sc::Escape);
    router.keyDown(sc::Escape, false, out);
    EXPECT_FALSE(out.escapeAsked);
    EXPECT_EQ(take(), std::vector{P(2, Action::Fire)});
    router.keyDown(sc::Tab, false, out);  // Tab now free: ignored
    EXPECT_TRUE(take().empty());
}

// Up is pressed as blue Up, then rebound to yellow Left; its release still reports blue Up, the
// action recorded at the press.
TEST_F(Router, AReleaseUsesTheActionTheKeyWasPressedFor) {
    router.keyDown(sc::Up, false, out);
    bindings.bind(2, Action::Left, sc::Up);
    take();
    router.keyUp(sc::Up, out);
    EXPECT_EQ(take(), std::vector{R(1, Action::Up)});
}

// releaseAll lets go of every held direction, keys in press order first and then the controller's
// pad and stick, but sends nothing for Tab, a fire key; a second call finds nothing held.
TEST_F(Router, ReleaseAllLetsGoOfKeysAndControllers) {
    router.controllerAdded(7, "g", "Pad");
    router.keyDown(sc::Up, false, out);
    router.keyDown(sc::Tab, false, out);
    router.keyDown(sc::A, false, out);
    router.button(7, pad::DpadDown, true, out);
    router.axis(7, pad::LeftX, 30000, out);
    take();
    router.releaseAll(out);
    EXPECT_EQ(take(), (std::vector{R(1, Action::Up), R(2, Action::Left), R(1, Action::Down),
                                   R(1, Action::Right)}));
    router.releaseAll(out);
    EXPECT_TRUE(take().empty()) << "nothing is held twice";
    router.keyUp(sc::Tab, out);  // the real releases come later: fire still sends nothing
    EXPECT_TRUE(take().empty());
}

// The first two controllers play blue and yellow, a third plays nobody, and A and the right
// trigger both fire. Removing blue's controller releases what it held and gives blue's place to
// the spare, so one added afterwards finds no place even with the removed one's guid.
TEST_F(Router, ControllersPlayInTheOrderConnected) {
    router.controllerAdded(3, "g1", "First");
    router.controllerAdded(5, "g2", "Second");
    router.controllerAdded(9, "g3", "Third");
    EXPECT_EQ(router.playerOf(3), 1);
    EXPECT_EQ(router.playerOf(5), 2);
    EXPECT_EQ(router.playerOf(9), 0);
    router.button(9, pad::A, true, out);
    EXPECT_TRUE(take().empty()) << "a spare controller plays nobody";
    router.button(5, pad::A, true, out);
    router.axis(5, pad::TriggerRight, 32767, out);
    EXPECT_EQ(take(), (std::vector{P(2, Action::Fire), P(2, Action::Fire)}));

    router.button(3, pad::DpadLeft, true, out);
    take();
    router.controllerRemoved(3, out);
    EXPECT_EQ(take(), std::vector{R(1, Action::Left)});
    EXPECT_EQ(router.playerOf(9), 1) << "the spare takes blue's place";
    router.controllerAdded(4, "g1", "First");
    EXPECT_EQ(router.playerOf(4), 0);
}

// Keyboard only for player 1 leaves the first controller unassigned, while player 2's choice of
// guid g2 takes controller 5. After player 1 switches to Auto, reassign gives controller 3 to
// blue; controllerOf maps a player back to its controller id.
TEST_F(Router, DeviceChoicesDecide) {
    bindings.device(1).kind = DeviceChoice::Kind::KeyboardOnly;
    bindings.device(2) = {DeviceChoice::Kind::Controller, "g2", "Second"};
    router.controllerAdded(3, "g1", "First");
    EXPECT_EQ(router.playerOf(3), 0);
    router.controllerAdded(5, "g2", "Second");
    EXPECT_EQ(router.playerOf(5), 2);
    bindings.device(1).kind = DeviceChoice::Kind::Auto;
    router.reassign();
    EXPECT_EQ(router.playerOf(3), 1);
    EXPECT_EQ(router.controllerOf(2), 5);
}

// The dead zone ends between 8000 and 9000, and only the stronger stick axis gives a direction:
// with x 9000 and y 12000, y wins, so Right is released and Down pressed. The right trigger fires
// once past a point between 16000 and 17000 and fires again only after going back, here to 0.
TEST_F(Router, StickDeadZoneStrongerAxisAndTransitions) {
    router.controllerAdded(1, "g", "Pad");
    struct Step {
        int axis, value;
        std::vector<PlayerAction> expected;
    };
    const Step steps[] = {
        {pad::LeftX, 8000, {}},                      // inside the dead zone
        {pad::LeftX, 9000, {P(1, Action::Right)}},
        {pad::LeftY, 6000, {}},                      // the weaker axis: nothing changes
        {pad::LeftY, 12000, {R(1, Action::Right), P(1, Action::Down)}},
        {pad::LeftY, 20000, {}},                     // the same direction, further
        {pad::LeftX, -25000, {R(1, Action::Down), P(1, Action::Left)}},
        {pad::LeftX, 0, {R(1, Action::Left), P(1, Action::Down)}},  // back to the y axis
        {pad::LeftY, -100, {R(1, Action::Down)}},    // centred
        {pad::RightX, 32767, {}},                    // the right stick does nothing
        {pad::TriggerRight, 16000, {}},
        {pad::TriggerRight, 17000, {P(1, Action::Fire)}},
        {pad::TriggerRight, 30000, {}},              // still pulled: one shot
        {pad::TriggerRight, 0, {}},
        {pad::TriggerRight, 20000, {P(1, Action::Fire)}},
    };
    for (const Step& s : steps) {
        router.axis(1, s.axis, s.value, out);
        EXPECT_EQ(take(), s.expected) << "axis " << s.axis << " = " << s.value;
    }
}

// A button already down gives no second press, A fires without a release, B does nothing, Start
// asks to leave, and an unknown controller id is ignored.
TEST_F(Router, ButtonsOfAController) {
    router.controllerAdded(1, "g", "Pad");
    struct Step {
        int button;
        bool down;
        std::vector<PlayerAction> expected;
        bool escape = false;
    };
    const Step steps[] = {
        {pad::DpadUp, true, {P(1, Action::Up)}},
        {pad::DpadUp, true, {}},  // told twice: still one press
        {pad::DpadRight, true, {P(1, Action::Right)}},
        {pad::DpadUp, false, {R(1, Action::Up)}},
        {pad::A, true, {P(1, Action::Fire)}},
        {pad::A, false, {}},
        {pad::B, true, {}},
        {pad::Start, true, {}, true},
        {pad::Start, false, {}},
    };
    for (const Step& s : steps) {
        router.button(1, s.button, s.down, out);
        EXPECT_EQ(out.escapeAsked, s.escape) << "button " << s.button;
        EXPECT_EQ(take(), s.expected) << "button " << s.button << (s.down ? " down" : " up");
    }
    router.button(42, pad::A, true, out);  // unknown controller
    EXPECT_TRUE(take().empty());
}
