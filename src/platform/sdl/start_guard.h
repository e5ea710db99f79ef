// What keeps the real program from hanging silently at start-up. SDL waits without limit
// inside SDL_CreateWindow for the window system to map the window (a window manager that is
// stuck or starved never does), and it turns SIGTERM into a quit event that only its event
// loop reads. So:
//   - SIGTERM and SIGINT end the program at once while it starts (with a line on standard
//     error), and become a quit event once the event loop runs (takeQuitSignal);
//   - WindowWatch, alive around the window's creation, says on standard error when the
//     window has not been shown after a few seconds, and ends the program with a message
//     when it still has not after a longer time.
// KELOVE_WINDOW_WAIT=WARN,LIMIT (seconds) sets the two times; the default is 10,60.
#pragma once
#include <memory>

namespace platform {

// Installed before SDL_Init: SDL then leaves both signals to these handlers.
void installStartSignals();
// From now on a signal asks the event loop to quit instead of ending the program.
void eventLoopTakesSignals();
// Whether SIGTERM or SIGINT came since the last call (once the event loop takes them).
bool takeQuitSignal();

class WindowWatch {
public:
    WindowWatch();
    ~WindowWatch();  // the window is there: the watch ends quietly
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
