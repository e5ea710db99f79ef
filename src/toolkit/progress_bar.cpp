// Paints a progress bar: background, a gradient over the filled part, an optional picture
// over it, a thin border and the caption.
#include "toolkit/progress_bar.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/text.h"

namespace platform {
namespace {

constexpr Pixel kEmptyColour = rgb(236, 236, 236);
constexpr Pixel kBorderColour = rgb(112, 112, 112);
// The caption's faces, largest first: the first whose letters fit inside the frame is used,
// so a wide bar keeps the bold face and the 35-pixel ammunition bar gets the narrow one.
const Font kCaptionFonts[] = {{FontFace::UiBold, 8}, {FontFace::Narrow, 8}, {FontFace::Narrow, 7},
                              {FontFace::Narrow, 6}};

// The part of a box that lies inside another.
Rect intersect(Rect a, Rect b) {
    const std::int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const std::int64_t x1 = std::min(std::int64_t(a.x) + a.w, std::int64_t(b.x) + b.w);
    const std::int64_t y1 = std::min(std::int64_t(a.y) + a.h, std::int64_t(b.y) + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// The colour `step` pixels from the empty end of a bar `length` pixels long.
Pixel gradientAt(Pixel from, Pixel to, std::int64_t step, std::int64_t length) {
    if (length <= 1) return to;
    auto channel = [&](int shift) {
        const std::int64_t a = (from >> shift) & 255, b = (to >> shift) & 255;
        return Pixel(a + ((b - a) * step * 2 + (length - 1) * (b >= a ? 1 : -1)) / (2 * (length - 1)));
    };
    return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// How many of `length` pixels the value fills; out-of-range values show empty or full.
std::int64_t filledLength(const ProgressBar& bar, std::int64_t length) {
    if (bar.max <= 0 || bar.value <= 0 || length <= 0) return 0;
    if (bar.value >= bar.max) return length;
    return length * bar.value / bar.max;
}

// The filled part of the inner box, at the end the bar grows from.
Rect filledRect(const ProgressBar& bar, Rect inner) {
    const bool vertical = bar.direction == BarDirection::FromBottom;
    const std::int64_t n = filledLength(bar, vertical ? inner.h : inner.w);
    switch (bar.direction) {
        case BarDirection::FromLeft: return {inner.x, inner.y, int(n), inner.h};
        case BarDirection::FromRight: return {int(inner.x + inner.w - n), inner.y, int(n), inner.h};
        case BarDirection::FromBottom: return {inner.x, int(inner.y + inner.h - n), inner.w, int(n)};
    }
    return {};
}

void paintGradient(Surface& dst, Rect inner, Rect filled, const ProgressBar& bar, Rect visible) {
    const bool vertical = bar.direction == BarDirection::FromBottom;
    const std::int64_t length = vertical ? inner.h : inner.w;
    const Rect part = intersect(filled, visible);
    if (vertical) {
        for (int y = part.y; y < part.y + part.h; ++y) {
            const std::int64_t step = std::int64_t(inner.y) + inner.h - 1 - y;
            dst.fillRect({part.x, y, part.w, 1}, gradientAt(bar.colourFrom, bar.colourTo, step, length));
        }
        return;
    }
    for (int x = part.x; x < part.x + part.w; ++x) {
        const std::int64_t step = bar.direction == BarDirection::FromLeft
                                      ? std::int64_t(x) - inner.x
                                      : std::int64_t(inner.x) + inner.w - 1 - x;
        dst.fillRect({x, part.y, 1, part.h}, gradientAt(bar.colourFrom, bar.colourTo, step, length));
    }
}

// Copies the part of a picture, laid with its corner at `origin`, that lies under `area`.
void pictureUnder(Surface& dst, const Surface& pic, Rect origin, Rect area) {
    if (area.w <= 0 || area.h <= 0) return;
    blitCopy(dst, area.x, area.y, pic, area.x - origin.x, area.y - origin.y, area.w, area.h);
}

// The bar picture is a texture over the gradient: white keeps the gradient's colour and
// darker pixels shade it (the cartridge seams), so each channel is multiplied.
void multiplyUnder(Surface& dst, const Surface& pic, Rect origin, Rect area) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int py = y - origin.y;
        if (py < 0 || py >= pic.height()) continue;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int px = x - origin.x;
            if (px < 0 || px >= pic.width()) continue;
            const Pixel a = dst.at(x, y), b = pic.at(px, py);
            auto ch = [&](int shift) { return int(((a >> shift) & 255) * ((b >> shift) & 255) / 255); };
            dst.set(x, y, rgb(ch(16), ch(8), ch(0)));
        }
    }
}

void paintBorder(Surface& dst, Rect box, Rect visible) {
    const Rect edges[] = {{box.x, box.y, box.w, 1},
                          {box.x, box.y + box.h - 1, box.w, 1},
                          {box.x, box.y, 1, box.h},
                          {box.x + box.w - 1, box.y, 1, box.h}};
    for (const Rect& e : edges) dst.fillRect(intersect(e, visible), kBorderColour);
}

// A caption as ink: its coverage (0..255 in the red channel of a black picture) and the
// box its inked pixels take in that picture.
struct CaptionInk {
    Surface coverage;
    Rect ink;
};

CaptionInk inkOf(const Font& font, const std::string& text) {
    const TextSize size = measureText(font, text);
    CaptionInk c{Surface(std::max(size.w, 1) + 2, std::max(size.h, 1) + 2, 0), {}};
    drawText(c.coverage, font, text, 1, 1, rgb(255, 255, 255));
    int x0 = c.coverage.width(), y0 = c.coverage.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.coverage.height(); ++y)
        for (int x = 0; x < c.coverage.width(); ++x)
            if (c.coverage.at(x, y) & 255) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 >= 0) c.ink = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return c;
}

// The largest caption that fits `inner` with a pixel to spare at each side; the smallest
// when none does. Kept per text and size, as the HUD paints its caption every frame.
const CaptionInk& fittingCaption(const std::string& text, int innerW, int innerH) {
    static std::map<std::pair<std::string, std::pair<int, int>>, CaptionInk> cache;
    const auto key = std::make_pair(text, std::make_pair(innerW, innerH));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() > 64) cache.clear();  // a handful of captions in practice
    CaptionInk chosen;
    for (const Font& font : kCaptionFonts) {
        chosen = inkOf(font, text);
        if (chosen.ink.w <= innerW - 2 && chosen.ink.h <= innerH) break;
    }
    return cache.emplace(key, std::move(chosen)).first->second;
}

// The caption centred by its ink, not by the font's line box: on a bar 13 pixels high the
// line box is taller than the bar, and centring it would push the "j" into the frame.
// Nothing is drawn outside `inner`.
void paintCaption(Surface& dst, Rect inner, const ProgressBar& bar, Rect visible) {
    const CaptionInk& c = fittingCaption(bar.text, inner.w, inner.h);
    if (c.ink.w <= 0) return;
    const int ox = inner.x + (inner.w - c.ink.w) / 2 - c.ink.x;
    const int oy = inner.y + (inner.h - c.ink.h) / 2 - c.ink.y;
    const Rect area = intersect(inner, visible);
    const Pixel colour = bar.textColour;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int cy = y - oy;
        if (cy < 0 || cy >= c.coverage.height()) continue;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int cx = x - ox;
            if (cx < 0 || cx >= c.coverage.width()) continue;
            const int a = int(c.coverage.at(cx, cy) & 255);
            if (a == 0) continue;
            const Pixel d = dst.at(x, y);
            auto mix = [a](int under, int over) { return (over * a + under * (255 - a) + 127) / 255; };
            dst.set(x, y, rgb(mix(int(d >> 16) & 255, int(colour >> 16) & 255),
                              mix(int(d >> 8) & 255, int(colour >> 8) & 255), mix(int(d) & 255, int(colour) & 255)));
        }
    }
}

}  // namespace

void paintProgressBar(Surface& dst, Rect box, const ProgressBar& bar) {
    // No screen is this large; refusing such boxes keeps all the edge sums inside int.
    constexpr int kFar = 1 << 24;
    auto far = [](int v) { return v > kFar || v < -kFar; };
    if (far(box.x) || far(box.y) || box.w > kFar || box.h > kFar) return;
    const Rect visible = intersect(box, {0, 0, dst.width(), dst.height()});
    if (visible.w <= 0 || visible.h <= 0) return;

    dst.fillRect(visible, kEmptyColour);
    if (bar.background) pictureUnder(dst, *bar.background, box, visible);

    const Rect inner{box.x + 1, box.y + 1, box.w - 2, box.h - 2};
    if (inner.w > 0 && inner.h > 0) {
        const Rect filled = filledRect(bar, inner);
        paintGradient(dst, inner, filled, bar, visible);
        if (bar.barPicture) multiplyUnder(dst, *bar.barPicture, inner, intersect(filled, visible));
    }
    paintBorder(dst, box, visible);
    if (!bar.text.empty() && inner.w > 0 && inner.h > 0) paintCaption(dst, inner, bar, visible);
}

}  // namespace platform
