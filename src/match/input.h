// The players' actions: what a key or a game controller asks of a soldier. The match only
// ever sees these, never a key code, so a replay plays the same whatever device made them.
#pragma once
#include <cstdint>

#include "match/direction.h"

namespace match {

enum class Action : std::uint8_t { Up, Down, Left, Right, Fire };

struct PlayerAction {
    int player = 1;              // 1 blue, 2 yellow
    Action action = Action::Up;
    bool pressed = true;         // a release of Fire means nothing and is never sent
    bool operator==(const PlayerAction&) const = default;
};

// The direction a steering action asks for; None for Fire.
constexpr Dir directionOf(Action a) {
    switch (a) {
        case Action::Up: return Dir::Up;
        case Action::Down: return Dir::Down;
        case Action::Left: return Dir::Left;
        case Action::Right: return Dir::Right;
        case Action::Fire: break;
    }
    return Dir::None;
}

}  // namespace match
