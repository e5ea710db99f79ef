// The developers' stand-in game controllers: with KELOVE_VIRTUAL_PADS=file the program
// reads commands appended to that file and plays them on SDL's virtual joysticks, so an
// end-to-end test can plug controllers in and out of the real program, steer and fire.
// Each line is one command; N counts the pads attached so far, from 1:
//   attach NAME        a new controller (all buttons and axes of SDL's layout)
//   detach N
//   button N B 0|1     B by SDL's game-controller button number
//   axis N A VALUE     A by SDL's game-controller axis number, VALUE -32768..32767
// A line that is not a command is logged and skipped.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Closes an open virtual joystick and detaches it; false (SDL_GetError says why) when SDL
// knows it no more.
bool detachVirtualJoystick(SDL_Joystick* joystick);

class VirtualPads {
public:
    // Nothing when the variable is not set.
    static std::unique_ptr<VirtualPads> fromEnvironment();
    explicit VirtualPads(std::string path) : path_(std::move(path)) {}
    ~VirtualPads();
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;

    // Runs the commands appended since the last call, up to and including the next attach
    // (a controller's events come only once its arrival has been read); their SDL events
    // follow. True when it ran any.
    bool poll();
    void run(const std::string& line);

private:
    SDL_Joystick* pad(int n) const;
    std::string path_;
    std::uintmax_t done_ = 0;       // bytes of the file already run
    std::vector<SDL_Joystick*> pads_;  // by N - 1; null once detached
};

}  // namespace platform
