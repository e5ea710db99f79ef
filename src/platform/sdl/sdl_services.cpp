// The program's folder, found from the running program (SDL knows it on every system),
// and the installation of the SDL services.
#include <SDL.h>

#include "platform/sdl/sdl_services.h"

namespace platform {

std::string sdlProgramFolder() {
    std::string folder = ".";
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    }
    return folder;
}

void installSdlServices() {
    installServices({&sdlPictureCodec(), &sdlTextEngine(), &sdlProgramFolder});
}

}  // namespace platform
