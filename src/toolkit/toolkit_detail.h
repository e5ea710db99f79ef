// Helpers shared by the toolkit's controls: a one-pixel outline, and counting UTF-8 text
// by characters rather than bytes.
#pragma once
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace tk::detail {

void outline(platform::Surface& dst, platform::Rect r, platform::Pixel p);

// Characters (code points) in a UTF-8 string, and the byte offset of character i.
int utf8Length(std::string_view s);
std::size_t utf8Offset(std::string_view s, int chars);
// The first `chars` characters of s.
std::string utf8Prefix(std::string_view s, int chars);

}  // namespace tk::detail
