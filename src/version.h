// The game's version, as replays and packages name it.
#pragma once

namespace kelove {
inline constexpr const char* kVersion = "1.1.0";
}
