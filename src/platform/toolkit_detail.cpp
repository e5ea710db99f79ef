// The toolkit's shared painting and UTF-8 helpers.
#include "platform/toolkit_detail.h"

namespace tk::detail {

void outline(platform::Surface& dst, platform::Rect r, platform::Pixel p) {
    // Nothing is drawn for an empty r; the corner pixels are drawn twice.
    if (r.w <= 0 || r.h <= 0) return;
    int x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
    dst.drawLine(r.x, r.y, x2, r.y, p);
    dst.drawLine(r.x, y2, x2, y2, p);
    dst.drawLine(r.x, r.y, r.x, y2, p);
    dst.drawLine(x2, r.y, x2, y2, p);
}

void frame3d(platform::Surface& dst, platform::Rect r, bool raised) {
    // Too small for two rings, so it falls back to a plain shadow outline.
    if (r.w < 4 || r.h < 4) return outline(dst, r, kShadow);
    int x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
    platform::Pixel outerTl = raised ? kLight : kShadow, outerBr = raised ? kDarkShadow : kLight;
    platform::Pixel innerTl = raised ? kFace : kDarkShadow, innerBr = raised ? kShadow : kFace;
    // The top and left lines stop one short so the bottom and right lines own the corners.
    dst.drawLine(r.x, r.y, x2 - 1, r.y, outerTl);
    dst.drawLine(r.x, r.y, r.x, y2 - 1, outerTl);
    dst.drawLine(r.x, y2, x2, y2, outerBr);
    dst.drawLine(x2, r.y, x2, y2, outerBr);
    dst.drawLine(r.x + 1, r.y + 1, x2 - 2, r.y + 1, innerTl);
    dst.drawLine(r.x + 1, r.y + 1, r.x + 1, y2 - 2, innerTl);
    dst.drawLine(r.x + 1, y2 - 1, x2 - 1, y2 - 1, innerBr);
    dst.drawLine(x2 - 1, r.y + 1, x2 - 1, y2 - 1, innerBr);
}

void focusMark(platform::Surface& dst, platform::Rect r) {
    auto dot = [&](int x, int y) {
        // The dots follow the parity of x + y, so the pattern lines up with the surface, not with
        // r; each pixel is clipped.
        if (x >= 0 && y >= 0 && x < dst.width() && y < dst.height() && ((x + y) & 1) == 0)
            dst.set(x, y, platform::rgb(0, 0, 0));
    };
    for (int x = r.x; x < r.x + r.w; ++x) dot(x, r.y), dot(x, r.y + r.h - 1);
    for (int y = r.y; y < r.y + r.h; ++y) dot(r.x, y), dot(r.x + r.w - 1, y);
}

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character.
static bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int utf8Length(std::string_view s) {
    int n = 0;
    for (char c : s)
        if (!continuation(c)) ++n;
    return n;
}

std::size_t utf8Offset(std::string_view s, int chars) {
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        if (continuation(s[i])) continue;
        // Returns the lead byte of the given character, or the length when chars is past the end
        // or negative. For the bytes C4 8D 61 73, character 1 is at offset 2.
        if (chars-- == 0) return i;
    }
    return s.size();
}

std::string utf8Prefix(std::string_view s, int chars) {
    return std::string(s.substr(0, utf8Offset(s, chars)));
}

}  // namespace tk::detail
