/*
 * Replays a growing command file on SDL virtual joysticks. fromEnvironment makes a reader only
 * when KELOVE_VIRTUAL_PADS is set and non-empty. poll reads whole new lines from the byte offset
 * done_ and hands each to run, which attaches, detaches or drives the pads kept in pads_ in attach
 * order. poll stops after an attach, so the caller takes the new joystick's SDL events before
 * later lines use it.
 */
#include "platform/sdl/virtual_pads.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

std::unique_ptr<VirtualPads> VirtualPads::fromEnvironment() {
    const char* path = std::getenv("KELOVE_VIRTUAL_PADS");
    if (!path || !*path) return nullptr;
    return std::make_unique<VirtualPads>(path);
}

// SDL 2 detaches a virtual joystick by its device index, which shifts as others come and
// go, and not by the instance id an open joystick keeps: the index is looked up here.
bool detachVirtualJoystick(SDL_Joystick* joystick) {
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    // The instance id is read first, because the handle is closed here.
    SDL_JoystickClose(joystick);
    // Device indexes are scanned for the one whose instance id matches the closed joystick.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == id) return SDL_JoystickDetachVirtual(index) == 0;
    SDL_SetError("no joystick with instance id %d", int(id));
    return false;
}

VirtualPads::~VirtualPads() {
    for (SDL_Joystick* j : pads_)
        if (j) SDL_JoystickClose(j);
}

SDL_Joystick* VirtualPads::pad(int n) const {
    // N counts from 1: after two attaches, pad(2) is pads_[1]. Zero, negative and too-large N give
    // null, and so does a detached slot.
    return n >= 1 && n <= int(pads_.size()) ? pads_[std::size_t(n - 1)] : nullptr;
}

bool VirtualPads::poll() {
    std::error_code ec;
    auto size = std::filesystem::file_size(path_, ec);
    // Nothing is run when the file is missing or unreadable, or when it is no larger than what was
    // already run.
    if (ec || size <= done_) return false;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return false;
    in.seekg(std::streamoff(done_));
    std::string line;
    // Only whole lines: the writer may be half way through one.
    bool ran = false;
    // A last line with no newline sets eof, so it is left unrun with done_ unchanged, to be read
    // whole by a later poll.
    while (std::getline(in, line) && !in.eof()) {
        // Adds 1 for the newline that getline consumed: "attach P1\n" moves done_ on by 10.
        done_ += line.size() + 1;
        run(line);
        ran = true;
        if (line.rfind("attach", 0) == 0) break;
    }
    return ran;
}

void VirtualPads::run(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    int n = 0, which = 0, value = 0;
    if (command == "attach") {
        std::string name;
        std::getline(words >> std::ws, name);
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = name.c_str();
        int index = SDL_JoystickAttachVirtualEx(&d);
        // A failed attach still takes a null slot, so N keeps counting every attach line.
        pads_.push_back(index >= 0 ? SDL_JoystickOpen(index) : nullptr);
        if (index < 0) SDL_Log("virtual pad: %s", SDL_GetError());
    } else if (command == "detach" && (words >> n) && pad(n)) {
        SDL_Joystick* j = pad(n);
        // The slot is nulled rather than erased, so the other pads keep their numbers.
        pads_[std::size_t(n - 1)] = nullptr;
        if (!detachVirtualJoystick(j)) SDL_Log("virtual pad: detach %d: %s", n, SDL_GetError());
    } else if (command == "button" && (words >> n >> which >> value) && pad(n)) {
        SDL_JoystickSetVirtualButton(pad(n), which, Uint8(value != 0));
    } else if (command == "axis" && (words >> n >> which >> value) && pad(n)) {
        // Values are clamped to the Sint16 range: 40000 becomes 32767.
        SDL_JoystickSetVirtualAxis(pad(n), which, Sint16(SDL_clamp(value, -32768, 32767)));
    } else if (!command.empty()) {
        SDL_Log("virtual pad: no such command: %s", line.c_str());
        // Only unknown commands skip the update. A blank line, or a known command with bad
        // arguments, still reaches SDL_JoystickUpdate.
        return;
    }
    SDL_JoystickUpdate();
}

}  // namespace platform
