#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SystemClock : public Clock {
public:
    std::uint64_t now() override {
        using namespace std::chrono;
        return std::uint64_t(duration_cast<milliseconds>(steady_clock::now() - start_).count()) + 1;
    }
    // Wakes at the moment now() reaches tick, not a whole millisecond count later: the
    // frame loop sleeps to each frame's start, and the truncated reading would add up to a
    // millisecond to every frame.
    void sleepUntil(std::uint64_t tick) override {
        if (tick > now()) std::this_thread::sleep_until(start_ + std::chrono::milliseconds(tick - 1));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

SystemClock systemClock;
Clock* current = &systemClock;

}  // namespace

Clock& clock() { return *current; }
std::uint64_t tickCount() { return current->now(); }
void sleepUntil(std::uint64_t tick) { current->sleepUntil(tick); }
void setClock(Clock* c) { current = c ? c : &systemClock; }

}  // namespace platform
