/*
 * Looks up embedded assets by linear search; the first matching name wins.
 */
#include "platform/assets.h"

namespace platform {

std::span<const unsigned char> asset(std::string_view name) {
    for (const Asset& a : allAssets())
        if (name == a.name) return a.bytes;
    return {};
}

}  // namespace platform
