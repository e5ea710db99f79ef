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
    void sleepUntil(std::uint64_t tick) override {
        std::uint64_t t = now();
        if (tick > t) std::this_thread::sleep_for(std::chrono::milliseconds(tick - t));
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
