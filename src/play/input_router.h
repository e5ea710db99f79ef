// Turns what the devices report (keys by scancode, game-controller buttons and sticks) into
// the players' actions, and remembers what is held so that it can all be let go at once
// (the window lost the focus, the match ended, a controller was pulled out).
//
// Keys: a press of a bound key, also an auto-repeat, is its action again (a held fire key
// keeps firing, a held steering key steers again); the release of a steering key is its
// release; Shift and Ctrl are keys like the others (bound, they act; held, they change no
// other key), Alt and GUI never act. Escape asks to end the match, P and Pause to pause
// it, unless they are bound to an action.
// Controllers: the D-pad and the left stick steer, A or the right trigger fires, Start asks
// to pause the match. The stick counts beyond a quarter of its range, and only its stronger
// axis, so a diagonal steers one way as a keyboard does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match/input.h"
#include "play/key_bindings.h"

namespace play {

struct RoutedInput {
    std::vector<PlayerAction> actions;  // in the order they happened
    bool escapeAsked = false;           // Escape: the "end the match?" question
    bool pauseAsked = false;            // P, Pause or a controller's Start
    void clear() {
        actions.clear();
        escapeAsked = false;
        pauseAsked = false;
    }
};

struct ConnectedController {
    int id = 0;  // the toolkit's device id, valid while connected
    std::string guid, name;
    int player = 0;  // 0: plays nobody
};

class InputRouter {
public:
    // The stick counts from here on (a quarter of its range); the trigger from half way.
    static constexpr int kStickDeadZone = 8192;
    static constexpr int kTriggerThreshold = 16384;

    // The bindings are read at every key; they must outlive the router.
    explicit InputRouter(const KeyBindings& bindings) : bindings_(&bindings) {}

    void keyDown(int scancode, bool repeat, RoutedInput& out);
    void keyUp(int scancode, RoutedInput& out);

    // Hot-plug: a controller joins, and is given to a player by the bindings' device
    // choices (a chosen controller by its GUID, else the first free one plays blue, the
    // next yellow). Its removal releases everything it held.
    void controllerAdded(int id, const std::string& guid, const std::string& name);
    void controllerRemoved(int id, RoutedInput& out);
    void button(int id, int button, bool down, RoutedInput& out);
    void axis(int id, int axis, int value, RoutedInput& out);

    // Lets go of every held key and controller input: release actions for the steering.
    void releaseAll(RoutedInput& out);
    // Presses again every steering input held now (keys, D-pads, sticks): a match that
    // starts while a player already holds a direction hears it.
    void pressHeld(RoutedInput& out) const;
    // Lets go of what one controller holds (a removal does this itself).
    void releaseDevice(int id, RoutedInput& out);

    // After the device choices changed: controllers are given to players afresh.
    void reassign();

    const KeyBindings& bindings() const { return *bindings_; }
    const std::vector<ConnectedController>& controllers() const { return controllers_; }
    int playerOf(int controllerId) const;   // 0 when it plays nobody or is unknown
    int controllerOf(int player) const;     // its id, or -1

private:
    struct HeldKey {
        int scancode;
        PlayerAction action;
    };
    // What one controller holds: the D-pad's directions and the stick's one direction.
    struct PadState {
        int id = 0;
        std::uint8_t dpad = 0;     // bit per steering action
        int stick = -1;            // the steering action the stick holds, or -1
        int stickX = 0, stickY = 0;
        bool trigger = false;
    };

    PadState* pad(int id);
    void steerPad(PadState& p, int player, int stickAction, RoutedInput& out);
    void fill();  // gives free controllers to players without one
    void press(int player, Action a, RoutedInput& out) { out.actions.push_back({player, a, true}); }
    void let(int player, Action a, RoutedInput& out);

    const KeyBindings* bindings_;
    std::vector<HeldKey> held_;
    std::vector<ConnectedController> controllers_;  // in the order they were connected
    std::vector<PadState> pads_;
};

}  // namespace play
