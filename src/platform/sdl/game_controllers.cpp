/*
 * Keeps a list of the controllers this object opened, keyed by SDL joystick instance id. translate
 * opens a controller on its added event and closes it on its removal. It passes on button and axis
 * events only for ids in that list, as toolkit events. rumble looks the device up in the same
 * list, and the destructor closes whatever is still open. loadMappings is static and uses no list.
 */
#include "platform/sdl/game_controllers.h"

#include <algorithm>

namespace platform {

GameControllers::~GameControllers() {
    for (const Open& o : open_) SDL_GameControllerClose(o.controller);
}

int GameControllers::loadMappings(const std::string& folder) {
    std::string path = folder + "/gamecontrollerdb.txt";
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return 0;  // none beside the program: SDL's own database is enough
    // The 1 makes SDL close the file. A negative result is logged and reported as 0 added.
    int n = SDL_GameControllerAddMappingsFromRW(file, 1);
    if (n < 0) SDL_Log("%s: %s", path.c_str(), SDL_GetError());
    return std::max(n, 0);
}

SDL_GameController* GameControllers::find(SDL_JoystickID id) const {
    for (const Open& o : open_)
        if (o.id == id) return o.controller;
    return nullptr;
}

bool GameControllers::added(int deviceIndex, tk::InputEvent& out) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        SDL_Log("A game controller could not be opened: %s", SDL_GetError());
        return false;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (find(id)) {  // SDL reports controllers present at start-up once more
        SDL_GameControllerClose(gc);
        return false;
    }
    // The controller is recorded first, so its later events find it.
    open_.push_back(Open{id, gc});
    // 32 hex characters plus the terminator.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(gc)), guid,
                              sizeof guid);
    const char* name = SDL_GameControllerName(gc);
    out.kind = tk::InputEvent::Kind::ControllerAdded;
    out.device = id;
    out.text = name ? name : "";
    out.guid = guid;
    return true;
}

void GameControllers::removed(SDL_JoystickID id) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->controller);
    open_.erase(it);
}

bool GameControllers::translate(const SDL_Event& ev, tk::InputEvent& out) {
    using K = tk::InputEvent::Kind;
    out = tk::InputEvent{};
    switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: return added(ev.cdevice.which, out);
    case SDL_CONTROLLERDEVICEREMOVED:
        // A removal for an id not in the list gives no event, so a repeated or unknown removal is
        // ignored.
        if (!find(ev.cdevice.which)) return false;
        removed(ev.cdevice.which);
        out.kind = K::ControllerRemoved;
        out.device = ev.cdevice.which;
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!find(ev.cbutton.which)) return false;
        out.kind = ev.type == SDL_CONTROLLERBUTTONDOWN ? K::ControllerButtonDown : K::ControllerButtonUp;
        out.device = ev.cbutton.which;
        out.control = ev.cbutton.button;  // SDL's numbering is the toolkit's
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (!find(ev.caxis.which)) return false;
        out.kind = K::ControllerAxis;
        out.device = ev.caxis.which;
        out.control = ev.caxis.axis;
        out.value = ev.caxis.value;
        return true;
    default: return false;
    }
}

bool GameControllers::rumble(int device, double strength, int ms) {
    SDL_GameController* gc = find(device);
    // An unknown device or a non-positive duration returns false without asking SDL.
    if (!gc || ms <= 0) return false;
    // Strength is clamped to [0, 1] and scaled to 16 bits. For example, 0.5 gives 32767.5,
    // truncated to 32767. Both motors get the same level.
    auto level = Uint16(std::clamp(strength, 0.0, 1.0) * 0xFFFF);
    return SDL_GameControllerRumble(gc, level, level, Uint32(ms)) == 0;
}

}  // namespace platform
