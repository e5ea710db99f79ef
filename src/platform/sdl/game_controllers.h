// Game controllers on SDL's game-controller API: every controller SDL knows a mapping for
// (its own database, SDL_GAMECONTROLLERCONFIG, or a gamecontrollerdb.txt beside the
// program) is opened when it is connected and closed when it is removed, and its events
// become the toolkit's controller events. Usable without a window, which the tests do.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace platform {

class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers();  // closes every controller still open
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Adds the mappings of `folder`/gamecontrollerdb.txt when there is one; the number added.
    static int loadMappings(const std::string& folder);

    // An SDL controller event as the toolkit's; false for any other event, and for an
    // event of a controller this object does not hold.
    bool translate(const SDL_Event& ev, tk::InputEvent& out);
    bool rumble(int device, double strength, int ms);
    std::size_t open() const { return open_.size(); }

private:
    struct Open {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    SDL_GameController* find(SDL_JoystickID id) const;
    bool added(int deviceIndex, tk::InputEvent& out);
    void removed(SDL_JoystickID id);
    std::vector<Open> open_;
};

}  // namespace platform
