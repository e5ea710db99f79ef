// The art held by the program itself (menu screens, pointer, fonts), embedded at build
// time from the assets/ folder. Names are paths below assets/, e.g. "screens/menu.png".
#pragma once
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

struct Asset {
    const char* name;
    std::span<const unsigned char> bytes;
};

const std::vector<Asset>& allAssets();

// The bytes of an embedded asset, or an empty span when there is none of that name.
std::span<const unsigned char> asset(std::string_view name);

}  // namespace platform
