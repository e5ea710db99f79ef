// The tick count in milliseconds and the one place that waits. 64-bit, so it never wraps.
// Tests replace the clock with a TestClock that only moves when told to.
#pragma once
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t now() = 0;                  // milliseconds since some start
    virtual void sleepUntil(std::uint64_t tick) = 0;  // returns at once if tick has passed
};

// The clock in force (a steady system clock unless a test installed another).
Clock& clock();
std::uint64_t tickCount();
void sleepUntil(std::uint64_t tick);

// Installs a clock; nullptr puts the system clock back. The caller keeps ownership.
void setClock(Clock* c);

// A clock for tests: time stands still until advanced; sleeping jumps straight to the
// requested tick, so a headless match runs as fast as the machine allows.
class TestClock : public Clock {
public:
    explicit TestClock(std::uint64_t start = 1000) : t_(start) {}
    std::uint64_t now() override { return t_; }
    void sleepUntil(std::uint64_t tick) override { if (tick > t_) t_ = tick; }
    void advance(std::uint64_t ms) { t_ += ms; }
    void set(std::uint64_t t) { t_ = t; }

private:
    std::uint64_t t_;
};

}  // namespace platform
