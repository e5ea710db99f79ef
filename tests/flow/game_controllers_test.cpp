// Game controllers end to end below the screens: SDL's virtual joysticks stand in for real
// controllers, the SDL translation turns their events into the toolkit's, the headless
// backend delivers those through doEvents, and a window routes them to the players'
// actions: attach, steer, fire, remove while holding, attach again. Also B meaning Escape,
// rumble, and the scancode names the game writes against SDL's own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/input_router.h"
#include "toolkit/controller.h"
#include "platform/headless/headless_backend.h"
#include "toolkit/keys.h"
#include "platform/sdl/game_controllers.h"
#include "platform/sdl/virtual_pads.h"

using match::Action;
using match::PlayerAction;
namespace pad = platform::pad;

namespace {

class VirtualControllers : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        window.onController = [this](const tk::InputEvent& e) { return route(e); };
        window.onKeyDown = [this](const tk::KeyEvent& e) {
            escapes += e.keyCode == tk::vk::Escape;
            return true;
        };
        window.show();
        tk::app().onDeviceChange = [this](const tk::InputEvent& e) {
            if (e.kind == tk::InputEvent::Kind::ControllerAdded)
                router.controllerAdded(e.device, e.guid, e.text);
            else
                router.controllerRemoved(e.device, out);
        };
    }
    void TearDown() override {
        for (SDL_Joystick* j : sticks) SDL_JoystickClose(j);
        controllers.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // What a game screen does with them during a match.
    bool route(const tk::InputEvent& e) {
        using K = tk::InputEvent::Kind;
        if (!routing) return false;
        switch (e.kind) {
            case K::ControllerButtonDown:
            case K::ControllerButtonUp:
                router.button(e.device, e.control, e.kind == K::ControllerButtonDown, out);
                return true;
            case K::ControllerAxis: router.axis(e.device, e.control, e.value, out); return true;
            case K::ControllerRemoved: router.releaseDevice(e.device, out); return true;
            default: return false;
        }
    }

    // Attaches a virtual controller; its joystick is opened so that it can be moved.
    SDL_Joystick* attach(const char* name) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = name;
        int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        sticks.push_back(j);
        pump();
        return j;
    }
    void detach(SDL_Joystick* j) {
        std::erase(sticks, j);
        EXPECT_TRUE(platform::detachVirtualJoystick(j)) << SDL_GetError();
        pump();
    }
    void press(SDL_Joystick* j, int button, bool down) {
        SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
        pump();
    }
    void tilt(SDL_Joystick* j, int axis, int value) {
        SDL_JoystickSetVirtualAxis(j, axis, Sint16(value));
        pump();
    }
    // SDL's events, as the SDL backend translates them, through the headless backend and
    // doEvents to the window.
    void pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event ev;
        tk::InputEvent e;
        while (SDL_PollEvent(&ev))
            if (controllers->translate(ev, e)) session.input(e);
        session.settle();
    }
    std::vector<PlayerAction> take() {
        auto a = out.actions;
        out.clear();
        return a;
    }

    headless::Session session;
    tk::Window window{"test", 1024, 768};
    play::KeyBindings bindings;
    play::InputRouter router{bindings};
    play::RoutedInput out;
    std::unique_ptr<platform::GameControllers> controllers =
        std::make_unique<platform::GameControllers>();
    std::vector<SDL_Joystick*> sticks;
    bool routing = true;
    int escapes = 0;
};

}  // namespace

namespace match {
void PrintTo(const PlayerAction& a, std::ostream* os);
}

TEST_F(VirtualControllers, AttachSteerFireRemoveAndAttachAgain) {
    SDL_Joystick* blue = attach("Virtual pad one");
    SDL_Joystick* yellow = attach("Virtual pad two");
    ASSERT_EQ(router.controllers().size(), 2u);
    EXPECT_EQ(router.controllers()[0].name, "Virtual pad one");
    EXPECT_EQ(router.controllers()[0].guid.size(), 32u);
    int blueId = router.controllerOf(1);
    EXPECT_EQ(blueId, SDL_JoystickInstanceID(blue));
    EXPECT_EQ(router.controllerOf(2), SDL_JoystickInstanceID(yellow));

    press(blue, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    press(blue, SDL_CONTROLLER_BUTTON_A, true);
    tilt(yellow, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    tilt(yellow, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(take(), (std::vector<PlayerAction>{{1, Action::Up, true}, {1, Action::Fire, true},
                                                  {2, Action::Left, true}, {2, Action::Fire, true}}));

    // Pulled out while steering: blue lets go, and yellow keeps his controller.
    detach(blue);
    EXPECT_EQ(take(), (std::vector<PlayerAction>{{1, Action::Up, false}}));
    EXPECT_EQ(router.controllerOf(1), -1);
    EXPECT_EQ(router.controllers().size(), 1u);
    EXPECT_EQ(controllers->open(), 1u);

    SDL_Joystick* again = attach("Virtual pad one");
    EXPECT_EQ(router.controllerOf(1), SDL_JoystickInstanceID(again));
    EXPECT_NE(router.controllerOf(1), blueId) << "a new id for a new connection";
    tilt(again, SDL_CONTROLLER_AXIS_LEFTY, 20000);
    press(again, SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(out.escapeAsked);
    EXPECT_EQ(take(), (std::vector<PlayerAction>{{1, Action::Down, true}}));

    // The window lost the focus: everything held is let go.
    router.releaseAll(out);
    EXPECT_EQ(take(), (std::vector<PlayerAction>{{2, Action::Left, false}, {1, Action::Down, false}}));
}

TEST_F(VirtualControllers, BAndBackAreEscapeOnTheScreens) {
    routing = false;  // a screen without a controller handler of its own
    SDL_Joystick* j = attach("Virtual pad");
    press(j, SDL_CONTROLLER_BUTTON_B, true);
    press(j, SDL_CONTROLLER_BUTTON_B, false);
    press(j, SDL_CONTROLLER_BUTTON_BACK, true);
    press(j, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(escapes, 2);
    EXPECT_EQ(router.controllers().size(), 1u) << "the list is kept whatever window is on top";
    EXPECT_FALSE(controllers->rumble(SDL_JoystickInstanceID(j) + 100, 1.0, 100));
}

// The developers' stand-in controllers: every detach takes its pad away, whatever came
// and went before it (SDL's device indices shift, its instance ids do not).
TEST_F(VirtualControllers, StandInPadsDetachWhateverCameBefore) {
    const std::vector<std::vector<std::string>> cases = {
        {"attach A", "detach 1", "attach B", "detach 2"},
        {"attach A", "attach B", "detach 1", "detach 2"},
        {"attach A", "attach B", "detach 2", "detach 1"},
        {"attach A", "attach B", "attach C", "detach 2", "detach 3", "detach 1"},
        {"attach A", "detach 1", "detach 1", "detach 7"},
    };
    const int before = SDL_NumJoysticks();
    for (const auto& commands : cases) {
        std::string trace;
        platform::VirtualPads pads("");
        for (const std::string& c : commands) {
            trace += c + "; ";
            pads.run(c);
            pump();
        }
        EXPECT_EQ(SDL_NumJoysticks(), before) << trace;
        EXPECT_EQ(controllers->open(), 0u) << trace;
    }
}

TEST(ScancodeNames, AreSdlsOwn) {
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        EXPECT_STREQ(platform::scancodeName(s), SDL_GetScancodeName(SDL_Scancode(s))) << s;
    EXPECT_EQ(SDL_NUM_SCANCODES, platform::scancode::Count);
}
