// The game's source of chance: uniform numbers in [0, 1), seeded from the clock at the
// start of a match. Tests install a fixed sequence so a match replays the same way.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

float rnd();                      // next uniform number in [0, 1)
void randomize();                 // seed from the tick count
void seedRandom(std::uint32_t seed);

// Replaces the generator (nullptr or an empty function puts the built-in one back).
void setRandomSource(std::function<float()> source);

}  // namespace platform
