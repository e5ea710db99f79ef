// The game's version, as replays and packages name it; the build sets it from the
// project's version.
#pragma once

#ifndef KELOVE_VERSION
#define KELOVE_VERSION "0.0.0"
#endif

namespace kelove {
inline constexpr const char* kVersion = KELOVE_VERSION;
}
