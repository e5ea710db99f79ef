// The match's own source of chance (where the clouds come back). Its whole state is one
// number inside the match, so a match set up with the same seed replays the same way.
#pragma once
#include <cstdint>

namespace match {

class MatchRandom {
public:
    MatchRandom() = default;
    explicit MatchRandom(std::uint64_t seed) { reseed(seed); }
    void reseed(std::uint64_t seed) { state_ = seed; }

    // Uniform in [0, 1), with the 24 bits a float can hold exactly.
    float next() { return float(nextBits() >> 40) * (1.0f / 16777216.0f); }
    std::uint64_t state() const { return state_; }

    // splitmix64: tiny, fast, and every seed (zero included) gives a good sequence.
    std::uint64_t nextBits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_ = 0;
};

}  // namespace match
