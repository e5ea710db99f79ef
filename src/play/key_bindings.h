// Which key does what: for each player (1 blue, 2 yellow) and each of his five actions one
// key, by its place on the keyboard (a scancode, see toolkit/keys.h). No key ever does two
// things: binding a key that another action holds swaps the two actions' keys.
// Also each player's choice of game controller. Reading and writing game.ini is the
// shell's; this table is plain.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "match/input.h"

namespace play {

// The play layer speaks in the match's actions.
using match::Action;
using match::PlayerAction;

inline constexpr int kActionCount = 5;  // Up, Down, Left, Right, Fire
inline constexpr std::array<Action, kActionCount> kActions{Action::Up, Action::Down, Action::Left,
                                                           Action::Right, Action::Fire};

struct Binding {
    int player = 1;
    Action action = Action::Up;
    bool operator==(const Binding&) const = default;
};

// Which game controller a player holds besides the keyboard.
struct DeviceChoice {
    enum class Kind {
        Auto,          // the first controller connected plays blue, the second yellow
        KeyboardOnly,  // no controller for this player
        Controller,    // the controller with this GUID (its name kept to show it while away)
    };
    Kind kind = Kind::Auto;
    std::string guid;  // SDL's 32 hex digits
    std::string name;
    bool operator==(const DeviceChoice&) const = default;
};

class KeyBindings {
public:
    KeyBindings();  // the defaults

    // Blue: arrows and Delete; yellow: W, S, A, D and Tab.
    static int defaultKey(int player, Action action);

    int key(int player, Action action) const;
    // Gives the action this key; an action (either player's) that held the key gets the
    // key this action had. Player outside 1..2 or a scancode of 0 changes nothing.
    void bind(int player, Action action, int scancode);
    // The action bound to a key, if any.
    std::optional<Binding> find(int scancode) const;
    void restoreDefaults();  // keys only; the controller choices stay

    DeviceChoice& device(int player) { return devices_[slot(player)]; }
    const DeviceChoice& device(int player) const { return devices_[slot(player)]; }

    bool operator==(const KeyBindings&) const = default;

private:
    static int slot(int player) { return player == 2 ? 1 : 0; }
    static int index(Action a) { return static_cast<int>(a); }
    std::array<std::array<int, kActionCount>, 2> keys_{};
    std::array<DeviceChoice, 2> devices_{};
};

}  // namespace play
