// The sound device that plays through SDL_mixer: five channels, effects decoded once and
// kept, the match music streamed on channel 2.
#pragma once
#include <memory>

#include "platform/sound.h"

namespace platform {

// The audio output opens at the first request; without an audio device the game runs silent.
std::unique_ptr<SoundDevice> makeSdlSoundDevice();

}  // namespace platform
