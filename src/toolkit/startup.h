// Bringing the real program up: SDL, the one OS window with the game's caption and icon,
// the SDL backend in the toolkit, the sound device and the folder of the sounds. Tests
// use headless::Session instead.
#pragma once
#include <memory>
#include <string>

namespace platform {

struct StartOptions {
    bool windowed = false;  // --windowed: a window of the logical size, not full screen
};

// Reads the options the program understands; anything else is ignored.
StartOptions parseStartOptions(int argc, char** argv);

// Lives as long as the program: everything it set up is taken down again at its end.
class SdlSession {
public:
    SdlSession(int argc, char** argv);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool ok() const;            // false: SDL or the window could not be set up
    std::string error() const;  // why not, for the message the program prints

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
