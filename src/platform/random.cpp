#include "platform/random.h"

#include <random>

#include "platform/clock.h"

namespace platform {
namespace {
std::mt19937 engine{12345u};
std::function<float()> override;
}  // namespace

float rnd() {
    if (override) return override();
    // 24 random bits make every float in [0, 1) reachable without ever rounding up to 1.
    return float(engine() >> 8) * (1.0f / 16777216.0f);
}

void seedRandom(std::uint32_t seed) { engine.seed(seed); }
void randomize() { seedRandom(std::uint32_t(tickCount() * 2654435761u)); }
void setRandomSource(std::function<float()> source) { override = std::move(source); }

}  // namespace platform
