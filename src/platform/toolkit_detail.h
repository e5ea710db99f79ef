// Helpers shared by the toolkit's control painters: the classic 3-D frames, the dotted
// focus mark, and counting UTF-8 text by characters rather than bytes.
#pragma once
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace tk::detail {

constexpr platform::Pixel kFace = platform::rgb(212, 208, 200);
constexpr platform::Pixel kLight = platform::rgb(255, 255, 255);
constexpr platform::Pixel kShadow = platform::rgb(128, 128, 128);
constexpr platform::Pixel kDarkShadow = platform::rgb(64, 64, 64);
constexpr platform::Pixel kSelection = platform::rgb(10, 36, 106);

// A two-pixel frame drawn inside r: raised (light top-left) or sunken (shadow top-left).
void frame3d(platform::Surface& dst, platform::Rect r, bool raised);
// A dotted rectangle on the edge of r, every other pixel.
void focusMark(platform::Surface& dst, platform::Rect r);
void outline(platform::Surface& dst, platform::Rect r, platform::Pixel p);

// Characters (code points) in a UTF-8 string, and the byte offset of character i.
int utf8Length(std::string_view s);
std::size_t utf8Offset(std::string_view s, int chars);
// The first `chars` characters of s.
std::string utf8Prefix(std::string_view s, int chars);

}  // namespace tk::detail
