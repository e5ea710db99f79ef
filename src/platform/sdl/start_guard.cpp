// Signals and the window's watch at start-up (see start_guard.h).
#include "platform/sdl/start_guard.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace platform {
namespace {

// Switches the handler from ending the program to recording the signal; it is only ever set from
// false to true.
std::atomic<bool> loopTakesSignals{false};
// Set by the handler and cleared by takeQuitSignal, so two signals before one poll count as a
// single quit.
std::atomic<bool> quitSignalled{false};

#ifndef _WIN32
// Only async-signal-safe calls here: write and _exit.
extern "C" void onQuitSignal(int sig) {
    if (loopTakesSignals.load()) {
        quitSignalled.store(true);
        return;
    }
    const char msg[] = "kelove: ended by a signal while starting\n";
    ssize_t ignored = write(2, msg, sizeof msg - 1);
    (void)ignored;
    // The exit status is 128 plus the signal number: SIGTERM (15) gives 143, SIGINT (2) gives 130.
    _exit(128 + sig);
}
#endif

struct WaitTimes {
    // Seconds counted from the watch's start: the warning comes at warn, the exit at limit.
    int warn = 10, limit = 60;
};

[[maybe_unused]] WaitTimes waitTimesFromEnvironment() {
    WaitTimes t;
    if (const char* v = std::getenv("KELOVE_WINDOW_WAIT")) {
        int warn = 0, limit = 0;
        // Both numbers must parse, warn must be positive and limit not below warn, or the defaults
        // stay: "5,30" gives 5 and 30, while "30,5" or "5" keeps 10 and 60.
        if (std::sscanf(v, "%d,%d", &warn, &limit) == 2 && warn > 0 && limit >= warn)
            t.warn = warn, t.limit = limit;
    }
    return t;
}

}  // namespace

void installStartSignals() {
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#endif
}

void eventLoopTakesSignals() { loopTakesSignals.store(true); }

// exchange reads and clears in one step, so a signal that lands between a separate read and clear
// is not lost.
bool takeQuitSignal() { return quitSignalled.exchange(false); }

// Windows shows a window without waiting on a window manager: no watch there.
#ifndef _WIN32
struct WindowWatch::Impl {
    std::mutex mutex;
    std::condition_variable shown;
    bool done = false;
    std::thread thread;

    void watch(WaitTimes t) {
        std::unique_lock<std::mutex> lock(mutex);
        // Both waits are measured from this one start, so limit is the total time and not the time
        // after the warning.
        auto start = std::chrono::steady_clock::now();
        // The predicate returns at once if done was set before the wait began, and it sends
        // spurious wakeups back to waiting.
        if (shown.wait_until(lock, start + std::chrono::seconds(t.warn), [this] { return done; })) return;
        std::fprintf(stderr,
                     "kelove: the window has not been shown after %d s: the window system has not "
                     "mapped it yet (is the window manager stuck or the machine very busy?); "
                     "waiting up to %d s\n",
                     t.warn, t.limit);
        std::fflush(stderr);
        if (shown.wait_until(lock, start + std::chrono::seconds(t.limit), [this] { return done; })) return;
        std::fprintf(stderr, "kelove: the window was not shown within %d s; giving up\n", t.limit);
        std::fflush(stderr);
        // The main thread is inside the window system's wait, which nothing else ends.
        std::_Exit(1);
    }
};

WindowWatch::WindowWatch() : impl_(std::make_unique<Impl>()) {
    // The times are read on the constructing thread. The raw Impl pointer stays valid because the
    // destructor joins the thread before impl_ is freed.
    impl_->thread = std::thread([impl = impl_.get(), t = waitTimesFromEnvironment()] { impl->watch(t); });
}

WindowWatch::~WindowWatch() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // done is set under the mutex, so the watch thread either sees it before it waits or is
        // woken by the notify below.
        impl_->done = true;
    }
    impl_->shown.notify_all();
    // The destructor waits for the watch to return, which is quick once done is set.
    impl_->thread.join();
}
#else
struct WindowWatch::Impl {};
WindowWatch::WindowWatch() = default;
WindowWatch::~WindowWatch() = default;
#endif

}  // namespace platform
