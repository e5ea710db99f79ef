// The core's services with no media library: enough for rules, matches and replays.
// Pictures: BMP files are decoded in full; of a PNG only its size is read (the picture
// comes out mid grey), which is all the rules take from a picture. Text: every character
// is a box of a fixed width, measured but drawn as nothing. The program's folder is the
// working folder.
#pragma once
#include "platform/services.h"

namespace headless {

void installHeadlessServices();

// The size of a PNG from its header, or nothing when the bytes are not a PNG.
std::optional<std::pair<int, int>> pngSize(std::span<const unsigned char> bytes);

// An uncompressed 24- or 32-bit BMP, bottom-up or top-down.
std::optional<platform::Surface> decodeBmp(std::span<const unsigned char> bytes);

// Writes a 24-bit BMP, which the SDL decoder reads as well (tests' fixture pictures).
bool saveBmp(const platform::Surface& s, const std::string& path);

}  // namespace headless
