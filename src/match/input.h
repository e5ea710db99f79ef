// The players' actions: what a key or a game controller asks of a soldier. The match only
// ever sees these, never a key code, so a replay plays the same whatever device made them.
#pragma once
#include <cstdint>

namespace match {

enum class Action : std::uint8_t { Up, Down, Left, Right, Fire };

struct PlayerAction {
    int player = 1;              // 1 blue, 2 yellow
    Action action = Action::Up;
    bool pressed = true;         // a release of Fire means nothing and is never sent
    bool operator==(const PlayerAction&) const = default;
};

// "up", "down", "left", "right" for the steering actions, "" for Fire.
inline const char* directionOf(Action a) {
    switch (a) {
        case Action::Up: return "up";
        case Action::Down: return "down";
        case Action::Left: return "left";
        case Action::Right: return "right";
        case Action::Fire: break;
    }
    return "";
}

}  // namespace match
