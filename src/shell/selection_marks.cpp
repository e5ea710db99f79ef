/*
 * Paints the selection screen's round mode marks and the guided-shot box. Each has a ring, a
 * darker fill while the button is held, yellow when chosen, a hover ring only without focus and
 * the focus mark last.
 */
#include "shell/selection_marks.h"

#include <algorithm>

#include "toolkit/toolkit_look.h"

namespace shell {
namespace {

using platform::Rect;
namespace look = tk::look;

// The mouse over a mark: a light ring around it.
void hoverRing(platform::Surface& dst, double cx, double cy, double r) {
    look::ring(dst, cx, cy, r + 2, 2, look::kInk, 0.6);
}

}  // namespace

Rect ModeOption::mark() const {
    // The mark sits at the left of the control, centred in height: rect.h 17 and diameter 16 give
    // (17 - 16) / 2 = 0.
    return {rect.x, rect.y + (rect.h - kModeMarkDiameter) / 2, kModeMarkDiameter,
            kModeMarkDiameter};
}

void ModeOption::paint(platform::Surface& dst, bool focused) {
    Rect m = mark();
    double cx = m.x + m.w / 2.0, cy = m.y + m.h / 2.0, r = m.w / 2.0;
    look::disc(dst, cx, cy, r, look::kButtonRing);
    look::disc(dst, cx, cy, r - 2, pressedDown() ? look::kShadow : look::kButtonFill);
    if (value) look::disc(dst, cx, cy, r - 3, look::kYellow);
    // With focus, the focus ring drawn last takes the hover ring's place.
    if (hovered() && !focused) hoverRing(dst, cx, cy, r);
    // The tab beside the mark points at the mode's painted name.
    if (picture && !picture->empty()) {
        // The tab starts one pixel right of the mark and is cut at the control's right edge: x
        // 184, width 49 gives x 201 and at most 32 pixels.
        int x = m.x + m.w + 1, py = rect.y + (rect.h - picture->height()) / 2;
        platform::blitCopy(dst, x, py, *picture, 0, 0,
                           std::min(picture->width(), rect.x + rect.w - x), picture->height());
    }
    if (focused) look::focusRing(dst, cx, cy, r - 2);
}

Rect GuidedCheck::box() const {
    // A box taller than its control rises above it: rect.h 13 and kCheckSize 15 give (13 - 15) / 2
    // = -1.
    return {rect.x, rect.y + (rect.h - kCheckSize) / 2, kCheckSize, kCheckSize};
}

void GuidedCheck::paint(platform::Surface& dst, bool focused) {
    Rect b = box();
    dst.fillRect(b, look::kButtonRing);
    dst.fillRect({b.x + 2, b.y + 2, b.w - 4, b.h - 4}, pressedDown() ? look::kShadow : look::kButtonFill);
    if (value) {
        // A thick tick, from the lower left up to the right.
        for (int t = 0; t < 3; ++t) {
            dst.drawLine(b.x + 3, b.y + 6 + t, b.x + 6, b.y + 9 + t, look::kYellow);
            dst.drawLine(b.x + 6, b.y + 9 + t, b.x + 11, b.y + 3 + t, look::kYellow);
        }
    }
    if (hovered() && !focused) look::roundFrame(dst, {b.x - 3, b.y - 3, b.w + 6, b.h + 6}, 3, 2, look::kInk, 0.6);
    if (focused) look::focusFrame(dst, b, 2);
}

}  // namespace shell
