// Pictures in memory and the block transfers the renderer and the toolkit compose with.
// Every transfer clips once up front and then runs plain row loops.
#include "platform/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform {

Surface::Surface(int width, int height, Pixel fill)
    : w_(std::max(width, 0)), h_(std::max(height, 0)) {
    if (w_ == 0 || h_ == 0) w_ = h_ = 0;
    px_.assign(std::size_t(w_) * std::size_t(h_), fill);
}

void Surface::fill(Pixel p) { std::fill(px_.begin(), px_.end(), p); }

void Surface::fillRect(Rect r, Pixel p) {
    // 64-bit edges so that a rectangle near INT_MAX cannot wrap around.
    const std::int64_t x0 = std::max<std::int64_t>(r.x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(r.y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(r.x) + r.w, w_);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(r.y) + r.h, h_);
    if (x0 >= x1 || y0 >= y1) return;
    for (std::int64_t y = y0; y < y1; ++y) {
        Pixel* d = row(int(y));
        std::fill(d + x0, d + x1, p);
    }
}

namespace {

// The pixel of step i of a line along its major axis, rounded to the nearest pixel the
// way Bresenham's walk does it, so the clipped walk may start anywhere along the line.
// End points may be anywhere in the int range, so (2 i m + L) / 2L is worked out in two
// halves of i to keep every product inside 64 bits.
std::int64_t minorAt(std::int64_t i, std::int64_t majorLen, std::int64_t minorDelta) {
    const std::int64_t m = std::llabs(minorDelta), twoL = 2 * majorLen;
    const std::int64_t hi = i >> 16, lo = i & 0xFFFF;
    const std::int64_t a = 2 * hi * m;
    const std::int64_t off = (a / twoL) * 65536 + ((a % twoL) * 65536 + 2 * lo * m + majorLen) / twoL;
    return minorDelta < 0 ? -off : off;
}

}  // namespace

void Surface::drawLine(int x1, int y1, int x2, int y2, Pixel p) {
    if (empty()) return;
    const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t len = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (len == 0) {
        if (x1 >= 0 && y1 >= 0 && x1 < w_ && y1 < h_) set(x1, y1, p);
        return;
    }
    const std::int64_t majorStart = xMajor ? x1 : y1;
    const std::int64_t step = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t limit = xMajor ? w_ : h_;
    // Only the steps whose major coordinate lies on the surface are walked, so a line
    // with far-off end points costs no more than one across the picture.
    std::int64_t iFrom = 0, iTo = len;
    if (step > 0) {
        iFrom = std::max<std::int64_t>(iFrom, -majorStart);
        iTo = std::min<std::int64_t>(iTo, limit - 1 - majorStart);
    } else {
        iFrom = std::max<std::int64_t>(iFrom, majorStart - (limit - 1));
        iTo = std::min<std::int64_t>(iTo, majorStart);
    }
    for (std::int64_t i = iFrom; i <= iTo; ++i) {
        const std::int64_t major = majorStart + step * i;
        const std::int64_t minor = (xMajor ? y1 : x1) + minorAt(i, len, xMajor ? dy : dx);
        const std::int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (x >= 0 && y >= 0 && x < w_ && y < h_) set(int(x), int(y), p);
    }
}

namespace {

// A transfer after clipping: rows of `w` pixels, `h` of them, all inside both pictures.
struct Span {
    int dx, dy, sx, sy, w, h;
};

// Clips the w x h block of src at (sx, sy), placed at (dx, dy) in dst, to both pictures.
// Returns false when nothing is left to transfer.
bool clipTransfer(const Surface& dst, int dx, int dy, const Surface& src, int sx, int sy,
                  int w, int h, Span& out) {
    std::int64_t x = dx, y = dy, u = sx, v = sy, cw = w, ch = h;
    if (cw <= 0 || ch <= 0) return false;
    auto clipLow = [](std::int64_t& a, std::int64_t& b, std::int64_t& len) {
        // Moves the start of both a and b forward until neither is below zero.
        const std::int64_t cut = std::max<std::int64_t>({0, -a, -b});
        a += cut;
        b += cut;
        len -= cut;
    };
    clipLow(x, u, cw);
    clipLow(y, v, ch);
    cw = std::min({cw, std::int64_t(dst.width()) - x, std::int64_t(src.width()) - u});
    ch = std::min({ch, std::int64_t(dst.height()) - y, std::int64_t(src.height()) - v});
    if (cw <= 0 || ch <= 0) return false;
    out = Span{int(x), int(y), int(u), int(v), int(cw), int(ch)};
    return true;
}

// Runs `op(dstRow, srcRow, w)` over every row of a clipped transfer. A transfer within one
// picture reads from a copy of the source block, so overlapping blocks come out as if the
// source had been taken whole before anything was written.
template <typename RowOp>
void transfer(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
              RowOp op) {
    Span s;
    if (!clipTransfer(dst, dx, dy, src, sx, sy, w, h, s)) return;
    if (&dst == &src) {
        Surface block(s.w, s.h);
        for (int r = 0; r < s.h; ++r)
            std::memcpy(block.row(r), src.row(s.sy + r) + s.sx, std::size_t(s.w) * sizeof(Pixel));
        for (int r = 0; r < s.h; ++r) op(dst.row(s.dy + r) + s.dx, block.row(r), s.w);
        return;
    }
    for (int r = 0; r < s.h; ++r) op(dst.row(s.dy + r) + s.dx, src.row(s.sy + r) + s.sx, s.w);
}

}  // namespace

void blitCopy(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
    transfer(dst, dx, dy, src, sx, sy, w, h, [](Pixel* d, const Pixel* s, int n) {
        std::memcpy(d, s, std::size_t(n) * sizeof(Pixel));
    });
}

void blitAnd(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
    transfer(dst, dx, dy, src, sx, sy, w, h, [](Pixel* d, const Pixel* s, int n) {
        for (int i = 0; i < n; ++i) d[i] &= s[i];
    });
}

void blitOr(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
    transfer(dst, dx, dy, src, sx, sy, w, h, [](Pixel* d, const Pixel* s, int n) {
        for (int i = 0; i < n; ++i) d[i] |= s[i];
    });
}

namespace {

// (a * op + b * (255 - op)) / 255 for every channel at once, rounded to nearest: the red
// and blue channels travel together in one word, green in another.
inline Pixel mix(Pixel s, Pixel d, std::uint32_t op) {
    const std::uint32_t inv = 255 - op;
    std::uint32_t rb = (s & 0xFF00FFu) * op + (d & 0xFF00FFu) * inv + 0x800080u;
    std::uint32_t g = (s & 0x00FF00u) * op + (d & 0x00FF00u) * inv + 0x008000u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return rb | g;
}

}  // namespace

void blendTransparent(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy,
                      int w, int h, int opacity, Pixel transparent) {
    const std::uint32_t op = std::uint32_t(std::clamp(opacity, 0, 255));
    if (op == 0) return;
    transfer(dst, dx, dy, src, sx, sy, w, h, [op, transparent](Pixel* d, const Pixel* s, int n) {
        // Mixed and then chosen without a branch, so the loop vectorises.
        for (int i = 0; i < n; ++i) {
            const Pixel m = mix(s[i], d[i], op);
            d[i] = s[i] == transparent ? d[i] : m;
        }
    });
}

}  // namespace platform
