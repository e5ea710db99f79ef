// The SDL implementations of the core's services: SDL_image for pictures, SDL_ttf with the
// embedded fonts for text, SDL_GetBasePath for the program's folder.
#pragma once
#include "platform/services.h"

namespace platform {

PictureCodec& sdlPictureCodec();
TextEngine& sdlTextEngine();
std::string sdlProgramFolder();

// Installs all three. Needs neither a window nor SDL_Init.
void installSdlServices();

}  // namespace platform
