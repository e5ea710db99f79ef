// What the network carries of a frame's input: each player's input as the game packs it,
// a few bytes of its own fixed size. The network never looks inside.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace net {

// The most bytes a game may pack one player's input of one frame into.
inline constexpr std::size_t kMaxInputBytes = 8;

// One player's input in one frame: the game's own bytes first, the rest zero. All zero is
// "nothing new", the guess for a frame not heard yet, so the game packs "nothing new"
// that way, and packs each input one way only (a wrong guess is found by comparing bytes).
struct InputBytes {
    std::array<std::uint8_t, kMaxInputBytes> bytes{};
    bool empty() const {
        for (std::uint8_t b : bytes)
            if (b) return false;
        return true;
    }
    bool operator==(const InputBytes&) const = default;
};

// Both players' input of one frame: [0] the host's (blue), [1] the joiner's (yellow).
using FrameInputs = std::array<InputBytes, 2>;

}  // namespace net
