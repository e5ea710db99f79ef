// What goes into one frame of a match: each player's key actions in the order they
// happened, and which clocks fire. A frame input is a few fixed bytes, so it can be kept
// for every frame, sent over the network and guessed ("nothing new": held keys stay held)
// before the real one arrives.
#pragma once
#include <array>
#include <cstdint>

#include "match/input.h"

namespace match {

// One player's actions in one frame. A code is the action in its low three bits and
// "pressed" in bit 3.
struct PlayerInput {
    static constexpr int kCapacity = 4;
    std::array<std::uint8_t, kCapacity> codes{};
    std::uint8_t count = 0;

    static constexpr std::uint8_t encode(Action a, bool pressed) {
        return std::uint8_t(std::uint8_t(a) | (pressed ? 8 : 0));
    }
    // A code that names no action (from a damaged file or packet) is refused.
    static constexpr bool valid(std::uint8_t code) { return (code & 7) <= 4 && code < 16; }
    static constexpr Action actionOf(std::uint8_t code) { return Action(code & 7); }
    static constexpr bool pressedOf(std::uint8_t code) { return (code & 8) != 0; }

    // False when the frame is full: the caller keeps the action for the next frame.
    bool push(Action a, bool pressed) {
        if (count >= kCapacity) return false;
        codes[count++] = encode(a, pressed);
        return true;
    }
    bool full() const { return count >= kCapacity; }
    bool empty() const { return count == 0; }
    bool operator==(const PlayerInput& o) const {
        if (count != o.count) return false;
        for (int i = 0; i < count && i < kCapacity; ++i)
            if (codes[i] != o.codes[i]) return false;
        return true;
    }
};

// The clocks, as bits of FrameInput::ticks (the cloud clock counts separately: it ticks
// about twice a frame).
enum class Clock : std::uint8_t { Second, Reload, Pickup, Cloud };
constexpr std::uint8_t clockBit(Clock c) { return std::uint8_t(1u << unsigned(c)); }
constexpr int kMaxCloudTicks = 7;

struct FrameInput {
    std::array<PlayerInput, 2> players{};  // [0] blue, [1] yellow
    std::uint8_t ticks = 0;                // clockBit(Second | Reload | Pickup)
    std::uint8_t cloudTicks = 0;           // 0..kMaxCloudTicks

    PlayerInput& of(int player) { return players[player == 1 ? 0 : 1]; }
    const PlayerInput& of(int player) const { return players[player == 1 ? 0 : 1]; }
    bool has(Clock c) const { return (ticks & clockBit(c)) != 0; }
    // Adds a tick; false when the cloud clock has already ticked its most this frame.
    bool add(Clock c) {
        if (c != Clock::Cloud) {
            ticks = std::uint8_t(ticks | clockBit(c));
            return true;
        }
        if (cloudTicks >= kMaxCloudTicks) return false;
        ++cloudTicks;
        return true;
    }
    bool operator==(const FrameInput&) const = default;
};

}  // namespace match
