// The program's folder, found from the running program (SDL knows it on every system).
#include <SDL.h>

#include "platform/toolkit.h"

namespace tk {

std::string programFolder() {
    std::string folder = ".";
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
        while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    }
    return folder;
}

}  // namespace tk
