// The art held by the program itself (menu screens, pointer, fonts), embedded at build
// time from the assets/ folder. Names are paths below assets/, e.g. "screens/menu.png".
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/surface.h"

namespace platform {

struct Asset {
    const char* name;
    std::span<const unsigned char> bytes;
};

const std::vector<Asset>& allAssets();

// The bytes of an embedded asset, or an empty span when there is none of that name.
std::span<const unsigned char> asset(std::string_view name);

// An embedded picture by its name below assets/ (for example "screens/menu.png"). A missing
// or broken asset is a build fault: it is logged and an empty picture comes back.
Surface embeddedPicture(const std::string& name);

}  // namespace platform
