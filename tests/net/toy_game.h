// A small deterministic game with the match engine's shape, for the session tests: two
// dots steered by press/release codes, shots that score when the dots are close, a second
// clock that counts the match down. Its checksum folds in the whole history, so any frame
// simulated with a wrong input, or a rollback that loads the wrong state, shows in it.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

#include "net/input_bytes.h"

namespace toy {

struct FrameInput {
    struct Player {
        std::array<std::uint8_t, 4> codes{};
        std::uint8_t count = 0;
    };
    std::array<Player, 2> players{};
    std::uint8_t ticks = 0;
    std::uint8_t cloudTicks = 0;
};

// code = action * 2 + pressed; actions 0..3 the directions, 4 fire.
inline std::uint8_t code(int action, bool pressed) { return std::uint8_t(action * 2 + (pressed ? 1 : 0)); }

// A player's input as the session carries it: the count, then the codes, a nibble each
// (unused ones zero), in three bytes.
inline net::InputBytes pack(const FrameInput::Player& p) {
    std::array<std::uint8_t, 5> n{p.count};
    for (int i = 0; i < p.count && i < 4; ++i) n[std::size_t(1 + i)] = p.codes[std::size_t(i)];
    net::InputBytes out;
    for (std::size_t i = 0; i < n.size(); ++i)
        out.bytes[i / 2] = std::uint8_t(out.bytes[i / 2] | (n[i] & 15) << (i % 2 * 4));
    return out;
}
inline std::uint8_t nibble(const net::InputBytes& in, std::size_t i) {
    return std::uint8_t(in.bytes[i / 2] >> (i % 2 * 4) & 15);
}
inline net::InputBytes input(std::initializer_list<std::uint8_t> codes) {
    FrameInput::Player p;
    for (std::uint8_t c : codes)
        if (p.count < 4) p.codes[p.count++] = c;
    return pack(p);
}
inline FrameInput::Player unpack(const net::InputBytes& in) {
    FrameInput::Player p;
    p.count = nibble(in, 0) < 4 ? nibble(in, 0) : 4;
    for (int i = 0; i < p.count; ++i) p.codes[std::size_t(i)] = nibble(in, std::size_t(1 + i));
    return p;
}

struct State {
    int frame = 0;
    std::array<std::int32_t, 2> x{40, 200}, y{128, 128};
    std::array<std::uint8_t, 2> held{};
    std::array<std::int16_t, 2> score{};
    std::int16_t seconds = 10;
    std::uint32_t mix = 2166136261u;
    bool over = false;
};

class Game {
public:
    static constexpr std::size_t kInputBytes = 3;
    static bool validInput(const net::InputBytes& in) {
        const std::size_t count = nibble(in, 0);
        if (count > 4) return false;
        for (std::size_t i = 1; i < 2 * net::kMaxInputBytes; ++i)
            if (i <= count ? nibble(in, i) >= 10 : nibble(in, i) != 0) return false;
        return true;
    }

    explicit Game(int seconds = 10) { s_.seconds = std::int16_t(seconds); }
    State save() const { return s_; }
    void load(const State& s) { s_ = s; }
    int frame() const { return s_.frame; }
    bool over() const { return s_.over; }
    std::array<std::int16_t, 2> result() const { return s_.score; }

    // A frame as the session gives it: the second clock fires at the end of every 50th
    // frame, the cloud clock twice a frame.
    void advance(int frame, const net::FrameInputs& in) {
        FrameInput f;
        for (std::size_t p = 0; p < 2; ++p) f.players[p] = unpack(in[p]);
        f.ticks = std::uint8_t(frame % 50 == 49 ? 1 : 0);
        f.cloudTicks = 2;
        advance(f);
    }

    void advance(const FrameInput& in) {
        if (s_.over) return;
        for (int p = 0; p < 2; ++p) {
            const auto& pl = in.players[p];
            for (int i = 0; i < pl.count && i < 4; ++i) apply(p, pl.codes[i]);
        }
        for (int p = 0; p < 2; ++p) move(p);
        if (in.ticks & 1) {
            if (--s_.seconds <= 0) s_.over = true;
        }
        s_.mix = (s_.mix ^ in.cloudTicks ^ std::uint32_t(s_.x[0] * 7 + s_.y[1] * 13)) * 16777619u;
        ++s_.frame;
    }

    std::uint64_t checksum() const {
        std::uint64_t h = 1469598103934665603ull;
        auto add = [&h](std::int64_t v) {
            for (int i = 0; i < 8; ++i) h = (h ^ std::uint8_t(v >> (8 * i))) * 1099511628211ull;
        };
        add(s_.frame);
        for (int p = 0; p < 2; ++p) {
            add(s_.x[p]);
            add(s_.y[p]);
            add(s_.held[p]);
            add(s_.score[p]);
        }
        add(s_.seconds);
        add(s_.mix);
        add(s_.over);
        return h;
    }

private:
    void apply(int p, std::uint8_t c) {
        int action = c >> 1;
        bool pressed = c & 1;
        s_.mix = (s_.mix ^ (c + 16u * p)) * 16777619u;
        if (action < 4) {
            if (pressed) s_.held[p] |= std::uint8_t(1u << action);
            else s_.held[p] &= std::uint8_t(~(1u << action));
        } else if (pressed) {
            int dx = s_.x[p] - s_.x[1 - p], dy = s_.y[p] - s_.y[1 - p];
            if (dx * dx + dy * dy < 60 * 60) ++s_.score[p];
            if (s_.score[p] >= 5) s_.over = true;
        }
    }
    void move(int p) {
        static const int kDx[] = {0, 0, -1, 1}, kDy[] = {-1, 1, 0, 0};
        for (int a = 0; a < 4; ++a)
            if (s_.held[p] >> a & 1) {
                s_.x[p] = (s_.x[p] + 2 * kDx[a] + 256) % 256;
                s_.y[p] = (s_.y[p] + 2 * kDy[a] + 256) % 256;
            }
    }
    State s_;
};

}  // namespace toy
