// Loading pictures (PNG, BMP, JPEG) from files and from memory.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "platform/surface.h"

namespace platform {

// The picture at `path`, or nothing; `error` (when given) receives the reason.
std::optional<Surface> loadPicture(const std::string& path, std::string* error = nullptr);

// A picture from bytes in memory (an embedded asset), or nothing.
std::optional<Surface> loadPictureFromMemory(std::span<const unsigned char> bytes,
                                             std::string* error = nullptr);

// Writes a surface as PNG (screenshots in tests, the contact sheet). Returns success.
bool savePng(const Surface& s, const std::string& path);

}  // namespace platform
