// A 32-bit picture in memory (0x00RRGGBB per pixel) and the block transfers the game
// draws with: plain copy, AND and OR (sprite through its mask), and the cloud blend.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

using Pixel = std::uint32_t;  // 0x00RRGGBB; the top byte is always 0

constexpr Pixel rgb(int r, int g, int b) {
    return (Pixel(r & 255) << 16) | (Pixel(g & 255) << 8) | Pixel(b & 255);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool operator==(const Rect& o) const = default;
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = 0);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    Pixel at(int x, int y) const { return px_[std::size_t(y) * w_ + x]; }
    void set(int x, int y, Pixel p) { px_[std::size_t(y) * w_ + x] = p; }
    Pixel* row(int y) { return px_.data() + std::size_t(y) * w_; }
    const Pixel* row(int y) const { return px_.data() + std::size_t(y) * w_; }
    const std::vector<Pixel>& pixels() const { return px_; }

    void fill(Pixel p);
    void fillRect(Rect r, Pixel p);  // clipped
    // Horizontal, vertical or slanted line, end points included, clipped.
    void drawLine(int x1, int y1, int x2, int y2, Pixel p);

private:
    int w_ = 0, h_ = 0;
    std::vector<Pixel> px_;
};

// Block transfers: the w x h block of src at (sx, sy) onto dst at (dx, dy). Every transfer
// is clipped against both pictures at every edge, negative positions included, so any
// position is safe to pass.
void blitCopy(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h);
void blitAnd(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h);
void blitOr(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h);

// Whole-picture shorthands (source from its top-left corner, its full size).
inline void blitCopy(Surface& dst, int dx, int dy, const Surface& src) {
    blitCopy(dst, dx, dy, src, 0, 0, src.width(), src.height());
}

// Semi-transparent copy for the clouds: each source pixel is mixed into dst with the
// given opacity (0..255); source pixels equal to `transparent` leave dst unchanged.
void blendTransparent(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy,
                      int w, int h, int opacity, Pixel transparent);

}  // namespace platform
