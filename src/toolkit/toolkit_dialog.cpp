// The dialog's panel and the round buttons that dialogs are made of.
#include "toolkit/toolkit_dialog.h"

#include <algorithm>

namespace tk {

// ---- Dialog ------------------------------------------------------------------------------

namespace {
constexpr int kHeadingHeight = 52;
constexpr int kCorner = 12;
}  // namespace

Dialog::Dialog(std::string caption_, int panelWidth, int panelHeight)
    : Window(std::move(caption_), panelWidth + 2 * kDialogMargin, panelHeight + 2 * kDialogMargin) {
    backColour = look::kPanel;
    panel_.dialog = this;
    add(panel_, Rect{0, 0, clientWidth, clientHeight}, "panel");
    panel_.enabled = false;  // clicks beside the controls fall on nothing
}

Rect Dialog::body() const {
    int m = kDialogMargin;
    return Rect{m + 24, m + kHeadingHeight, clientWidth - 2 * m - 48,
                clientHeight - 2 * m - kHeadingHeight - 16};
}

// A panel like the screens' own: the panel colour with a thin light ring, a soft shadow,
// and the caption as a yellow heading at its top left.
void Dialog::Panel::paint(Surface& dst, bool) {
    int m = kDialogMargin;
    Rect panel{m, m, rect.w - 2 * m, rect.h - 2 * m};
    for (int i = 3; i >= 1; --i)
        look::roundRect(dst, Rect{panel.x - i + 3, panel.y - i + 5, panel.w + 2 * i, panel.h + 2 * i},
                        kCorner + i, look::kShadow, 0.16);
    look::roundRect(dst, panel, kCorner, look::kPanel);
    look::roundFrame(dst, panel, kCorner, 2, look::kMuted);
    Rect heading{panel.x + 24, panel.y + 8, panel.w - 48, kHeadingHeight - 12};
    look::shadowText(dst, look::kHeadingFont, dialog->caption, heading, look::kYellow);
    dst.fillRect(Rect{panel.x + 24, panel.y + kHeadingHeight - 4, panel.w - 48, 1},
                 look::mix(look::kPanel, look::kMuted, 0.35));
}

// ---- RoundButton -------------------------------------------------------------------------

int RoundButton::widthFor(const std::string& caption, int radius) {
    return 2 * radius + 12 + 10 + platform::measureText(look::kButtonFont, caption).w + 8;
}

bool RoundButton::keyDown(const KeyEvent& e) {
    if ((e.keyCode != vk::Space && e.keyCode != vk::Return) || e.repeat) return false;
    if (onClick) onClick();
    return true;
}

void RoundButton::mouseDown(int, int) {
    down_ = true;
    invalidate();
}

void RoundButton::mouseDrag(int x, int y) {
    bool over = x >= 0 && y >= 0 && x < rect.w && y < rect.h;
    if (over != down_) {
        down_ = over;
        invalidate();
    }
}

void RoundButton::mouseUp(int x, int y, bool inside) {
    down_ = false;
    invalidate();
    Control::mouseUp(x, y, inside);
}

// The disc leaves room for the focus ring on its left; the word follows it.
void RoundButton::paint(Surface& dst, bool focused) {
    double cx = rect.x + 6 + radius, cy = rect.y + rect.h / 2.0;
    look::roundButton(dst, cx, cy, radius, glyph, down_);
    if (focused) look::focusRing(dst, cx, cy, radius);
    Rect text{rect.x + 2 * radius + 12 + 10, rect.y, rect.w - 2 * radius - 22, rect.h};
    look::shadowText(dst, look::kButtonFont, caption, text,
                     focused ? look::kYellow : enabled ? look::kInk : look::kMuted);
}

}  // namespace tk
