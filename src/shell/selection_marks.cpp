#include "shell/selection_marks.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

using platform::Pixel;
using platform::Rect;

constexpr Pixel kRing = platform::rgb(214, 232, 246);
constexpr Pixel kDark = platform::rgb(20, 52, 86);
constexpr Pixel kChosen = platform::rgb(250, 204, 70);

int channel(Pixel p, int shift) { return int((p >> shift) & 255); }

Pixel mix(Pixel under, Pixel over, double a) {
    auto c = [&](int s) { return int(std::lround(channel(under, s) * (1 - a) + channel(over, s) * a)); };
    return platform::rgb(c(16), c(8), c(0));
}

// A disc of radius r around (cx, cy), its edge smoothed over one pixel.
void disc(platform::Surface& dst, double cx, double cy, double r, Pixel colour) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            if (x < 0 || y < 0 || x >= dst.width() || y >= dst.height()) continue;
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double a = std::clamp(r + 0.5 - d, 0.0, 1.0);
            if (a > 0) dst.set(x, y, mix(dst.at(x, y), colour, a));
        }
}

// The focus: a yellow outline two pixels outside the click area.
void focusMark(platform::Surface& dst, Rect r) {
    Rect o{r.x - 2, r.y - 2, r.w + 4, r.h + 4};
    dst.drawLine(o.x, o.y, o.x + o.w - 1, o.y, kChosen);
    dst.drawLine(o.x, o.y + o.h - 1, o.x + o.w - 1, o.y + o.h - 1, kChosen);
    dst.drawLine(o.x, o.y, o.x, o.y + o.h - 1, kChosen);
    dst.drawLine(o.x + o.w - 1, o.y, o.x + o.w - 1, o.y + o.h - 1, kChosen);
}

}  // namespace

Rect ModeOption::mark() const {
    return {rect.x, rect.y + (rect.h - kModeMarkDiameter) / 2, kModeMarkDiameter,
            kModeMarkDiameter};
}

void ModeOption::paint(platform::Surface& dst, bool focused) {
    Rect m = mark();
    double cx = m.x + m.w / 2.0, cy = m.y + m.h / 2.0, r = m.w / 2.0;
    disc(dst, cx, cy, r, kRing);
    disc(dst, cx, cy, r - 2, kDark);
    if (value) disc(dst, cx, cy, r - 3, kChosen);
    // The tab beside the mark points at the mode's painted name.
    if (picture && !picture->empty()) {
        int x = m.x + m.w + 1, py = rect.y + (rect.h - picture->height()) / 2;
        platform::blitCopy(dst, x, py, *picture, 0, 0,
                           std::min(picture->width(), rect.x + rect.w - x), picture->height());
    }
    if (focused) focusMark(dst, rect);
}

Rect GuidedCheck::box() const {
    return {rect.x, rect.y + (rect.h - kCheckSize) / 2, kCheckSize, kCheckSize};
}

void GuidedCheck::paint(platform::Surface& dst, bool focused) {
    Rect b = box();
    dst.fillRect(b, kRing);
    dst.fillRect({b.x + 2, b.y + 2, b.w - 4, b.h - 4}, kDark);
    if (value) {
        // A thick tick, from the lower left up to the right.
        for (int t = 0; t < 3; ++t) {
            dst.drawLine(b.x + 3, b.y + 6 + t, b.x + 6, b.y + 9 + t, kChosen);
            dst.drawLine(b.x + 6, b.y + 9 + t, b.x + 11, b.y + 3 + t, kChosen);
        }
    }
    if (focused) focusMark(dst, {b.x, b.y, b.w, b.h});
}

}  // namespace shell
