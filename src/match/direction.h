// The four directions a soldier can face, walk or shoot in, as one byte each. None is
// "no key held on that axis" (and, for a shot, "never fired yet").
#pragma once
#include <cstdint>

namespace match {

enum class Dir : std::uint8_t { None, Up, Down, Left, Right };

constexpr bool isVertical(Dir d) { return d == Dir::Up || d == Dir::Down; }
constexpr bool isHorizontal(Dir d) { return d == Dir::Left || d == Dir::Right; }

// "up", "down", "left", "right", or "" for None: the words the text dumps and the first
// replay format use.
constexpr const char* dirName(Dir d) {
    switch (d) {
        case Dir::Up: return "up";
        case Dir::Down: return "down";
        case Dir::Left: return "left";
        case Dir::Right: return "right";
        case Dir::None: break;
    }
    return "";
}

}  // namespace match
