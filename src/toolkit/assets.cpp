// The embedded art: its bytes by name, and its pictures decoded.
#include "toolkit/assets.h"

#include <cstdio>

#include "platform/picture.h"

namespace platform {

std::span<const unsigned char> asset(std::string_view name) {
    // A linear search by name, in which the first entry of that name wins.
    for (const Asset& a : allAssets())
        if (name == a.name) return a.bytes;
    return {};
}

Surface embeddedPicture(const std::string& name) {
    auto bytes = asset(name);
    // Both failures, a missing name and bytes that do not decode, log to stderr and return an
    // empty Surface, so the caller cannot tell them apart.
    if (bytes.empty()) {
        std::fprintf(stderr, "Kelové: the program holds no picture named %s\n", name.c_str());
        return {};
    }
    std::string reason;
    auto s = loadPictureFromMemory(bytes, &reason);
    if (!s) {
        std::fprintf(stderr, "Kelové: the picture %s is broken: %s\n", name.c_str(),
                     reason.c_str());
        return {};
    }
    return std::move(*s);
}

}  // namespace platform
