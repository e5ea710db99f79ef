// The toolkit's shared painting and UTF-8 helpers.
#include "toolkit/toolkit_detail.h"

namespace tk::detail {

// Draws the rectangle's last column and row as its edge, so Rect{10,10,3,2} outlines x 10 to 12
// and y 10 to 11; an empty rectangle draws nothing.
void outline(platform::Surface& dst, platform::Rect r, platform::Pixel p) {
    if (r.w <= 0 || r.h <= 0) return;
    int x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
    dst.drawLine(r.x, r.y, x2, r.y, p);
    dst.drawLine(r.x, y2, x2, y2, p);
    dst.drawLine(r.x, r.y, r.x, y2, p);
    dst.drawLine(x2, r.y, x2, y2, p);
}

// UTF-8 continuation bytes have the form 10xxxxxx.
static bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int utf8Length(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (!continuation(c)) ++n;
    return n;
}

// Counts only lead bytes, so for "aé" (bytes 61 C3 A9) character 1 starts at byte 1; asking for
// character 2 or beyond returns the full size.
std::size_t utf8Offset(std::string_view s, int chars) {
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        if (continuation(s[i])) continue;
        if (chars-- == 0) return i;
    }
    return s.size();
}

std::string utf8Prefix(std::string_view s, int chars) {
    return std::string(s.substr(0, utf8Offset(s, chars)));
}

}  // namespace tk::detail
