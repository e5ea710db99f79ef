// The simple controls: pictures and click areas, labels, check boxes, option buttons,
// push buttons, lines and progress bars, painted in the look of the game's screens (dark
// marks with light rings, the yellow focus ring) at sizes a person can hit and read.
#include <algorithm>
#include <vector>

#include "platform/damage.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_detail.h"
#include "toolkit/toolkit_look.h"

namespace tk {

using namespace detail;

// ---- Control -----------------------------------------------------------------------------

void Control::invalidate() {
    if (owner_) owner_->invalidate();
}

void Control::mouseUp(int x, int y, bool inside) {
    if (inside && onClick) onClick();
}

void Control::setFocus() {
    if (owner_ && visible && enabled && takesFocus()) owner_->setFocus(this);
}

bool Control::hasFocus() const { return owner_ && owner_->focus() == this; }

// ---- Picture -----------------------------------------------------------------------------

void Picture::setPicture(const Surface& s) {
    pic_ = s;
    has_ = !s.empty();
    ++generation_;
    invalidate();
}

void Picture::clearPicture() {
    pic_ = Surface();
    has_ = false;
    ++generation_;
    invalidate();
}

Surface& Picture::drawSurface() {
    if (!has_) {
        pic_ = Surface(std::max(innerWidth(), 1), std::max(innerHeight(), 1), 0);
        has_ = true;
        ++generation_;
    }
    return pic_;
}

Surface& Picture::surface() {
    Surface& s = drawSurface();
    ++generation_;
    invalidate();  // the caller is about to draw on it
    return s;
}

// Only inside the frame: the damage of a drawing never reaches the border.
bool Picture::paintPart(Surface& dst, const Rect& clip, bool) {
    const int b = border ? 1 : 0;
    const Rect inner{rect.x + b, rect.y + b, innerWidth(), innerHeight()};
    const Rect part = platform::intersect(clip, rect);
    if (platform::isEmpty(part)) return true;
    if (platform::intersect(part, inner) != part) return false;
    if (has_) {
        int dx = inner.x, dy = inner.y, sx = 0, sy = 0;
        int w = std::min(pic_.width(), inner.w), h = std::min(pic_.height(), inner.h);
        if (platform::clipTransfer(part, dx, dy, sx, sy, w, h)) blitCopy(dst, dx, dy, pic_, sx, sy, w, h);
    }
    painted_ = look();
    return true;
}

bool Picture::lookChanged() const { return !(painted_ == look()); }

void Picture::paint(Surface& dst, bool) {
    painted_ = look();
    int ix = rect.x, iy = rect.y;
    if (border) {
        outline(dst, rect, borderColour);
        ix += 1, iy += 1;
    }
    if (has_)
        blitCopy(dst, ix, iy, pic_, 0, 0, std::min(pic_.width(), innerWidth()),
                 std::min(pic_.height(), innerHeight()));
}

// The frame covers the border, the picture the inner area once it is at least that large.
bool Picture::opaque() const {
    return has_ && innerWidth() > 0 && innerHeight() > 0 && pic_.width() >= innerWidth() &&
           pic_.height() >= innerHeight();
}

// ---- Label -------------------------------------------------------------------------------

bool Label::lookChanged() const { return !(painted_ == look()); }

void Label::paint(Surface& dst, bool) {
    painted_ = look();
    if (!transparent) dst.fillRect(rect, backColour);
    if (caption.empty()) return;
    // Text starts at the top of the label, as the game's designs expect.
    platform::TextSize sz = platform::measureText(font, caption);
    Rect box{rect.x, rect.y, rect.w, std::min(rect.h, std::max(sz.h, 1))};
    platform::drawTextIn(dst, font, caption, box, foreColour, align);
}

// ---- CheckBox ----------------------------------------------------------------------------

namespace {

// The mark's size follows the control's height, from 14 to 24 pixels.
int markSize(const Rect& r) { return std::clamp(r.h + 4, 14, 24); }

// The caption right of the mark, in the screens' light ink with its shadow.
void paintCaption(Surface& dst, const Rect& r, int markW, const std::string& caption,
                  const platform::Font& font, Pixel colour, bool enabled) {
    if (caption.empty()) return;
    Rect text{r.x + markW + 8, r.y, r.w - markW - 8, r.h};
    look::shadowText(dst, font, caption, text, enabled ? colour : look::kMuted);
}

}  // namespace

bool CheckBox::keyDown(const KeyEvent& e) {
    if (e.keyCode != vk::Space || e.repeat) return false;
    mouseUp(0, 0, true);
    return true;
}

void CheckBox::mouseUp(int, int, bool inside) {
    if (!inside) return;
    value = value ? 0 : 1;
    invalidate();
    if (onChange) onChange();
    if (onClick) onClick();
}

// A rounded dark square with a light ring; on, a light tick in it.
void CheckBox::paint(Surface& dst, bool focused) {
    int m = markSize(rect);
    Rect box{rect.x + 2, rect.y + (rect.h - m) / 2, m, m};
    look::roundRect(dst, Rect{box.x + 1, box.y + 2, m, m}, m / 4.0, look::kShadow, 0.45);
    look::roundRect(dst, box, m / 4.0, look::kButtonRing);
    look::roundRect(dst, Rect{box.x + 2, box.y + 2, m - 4, m - 4}, m / 4.0 - 1,
                    enabled ? look::kButtonFill : look::kPage);
    if (value) look::glyph(dst, look::Glyph::Check, box.x + m / 2.0, box.y + m / 2.0, m * 0.62,
                           enabled ? look::kYellow : look::kMuted);
    if (focused) look::focusFrame(dst, box, m / 4.0);
    paintCaption(dst, rect, m + 2, caption, font, foreColour == platform::rgb(0, 0, 0) ? look::kInk : foreColour,
                 enabled);
}

// ---- OptionButton ------------------------------------------------------------------------

namespace {

// The other option buttons of the same group in the same window.
std::vector<OptionButton*> groupMates(const OptionButton& self) {
    std::vector<OptionButton*> mates;
    if (!self.owner()) return mates;
    for (Control* c : self.owner()->controls()) {
        auto* o = dynamic_cast<OptionButton*>(c);
        if (o && o != &self && o->group == self.group) mates.push_back(o);
    }
    return mates;
}

}  // namespace

void OptionButton::choose() {
    bool changed = !value;
    value = true;
    bool focusInGroup = false;
    for (OptionButton* o : groupMates(*this)) {
        focusInGroup = focusInGroup || o->hasFocus();
        if (o->value) {
            o->value = false;
            o->invalidate();
        }
    }
    if (focusInGroup) setFocus();
    invalidate();
    if (changed && onChange) onChange();
}

bool OptionButton::tabStop() const {
    if (value) return true;
    for (const OptionButton* o : groupMates(*this))
        if (o->value && o->visible && o->enabled) return false;
    return true;
}

bool OptionButton::keyDown(const KeyEvent& e) {
    if (e.keyCode == vk::Space) {
        choose();
        if (onClick) onClick();
        return true;
    }
    int step = (e.keyCode == vk::Right || e.keyCode == vk::Down) ? 1
               : (e.keyCode == vk::Left || e.keyCode == vk::Up) ? -1 : 0;
    if (!step || !owner()) return false;
    // Arrows walk the group in the order the buttons were added, choosing as they go.
    std::vector<OptionButton*> members;
    for (Control* c : owner()->controls()) {
        auto* o = dynamic_cast<OptionButton*>(c);
        if (o && o->group == group && o->visible && o->enabled) members.push_back(o);
    }
    auto it = std::find(members.begin(), members.end(), this);
    if (it == members.end()) return false;
    int n = int(members.size());
    OptionButton* next = members[std::size_t((int(it - members.begin()) + step + n) % n)];
    next->choose();  // the focus follows the choice
    next->setFocus();
    if (next->onClick) next->onClick();
    return true;
}

void OptionButton::mouseUp(int, int, bool inside) {
    if (!inside) return;
    choose();
    if (onClick) onClick();
}

// A dark disc with a light ring; the choice has a yellow dot in it.
void OptionButton::paint(Surface& dst, bool focused) {
    int m = markSize(rect);
    double r = m / 2.0, cx = rect.x + 2 + r, cy = rect.y + rect.h / 2.0;
    look::disc(dst, cx + 1, cy + 2, r, look::kShadow, 0.45);
    look::disc(dst, cx, cy, r, look::kButtonRing);
    look::disc(dst, cx, cy, r - 2, enabled ? look::kButtonFill : look::kPage);
    if (value) look::disc(dst, cx, cy, r * 0.45, enabled ? look::kYellow : look::kMuted);
    if (focused) look::focusRing(dst, cx, cy, r);
    int markW = m + 2;
    if (picture && !picture->empty()) {
        int py = rect.y + (rect.h - picture->height()) / 2;
        blitCopy(dst, rect.x + markW + 6, py, *picture, 0, 0,
                 std::min(picture->width(), rect.w - markW - 6), picture->height());
        markW += picture->width() + 6;
    }
    paintCaption(dst, rect, markW, caption, look::kButtonFont, look::kInk, enabled);
}

// ---- PushButton --------------------------------------------------------------------------

bool PushButton::keyDown(const KeyEvent& e) {
    if ((e.keyCode != vk::Space && e.keyCode != vk::Return) || e.repeat) return false;
    if (onClick) onClick();
    return true;
}

void PushButton::mouseDown(int, int) { down_ = true; }

void PushButton::mouseDrag(int x, int y) {
    bool over = x >= 0 && y >= 0 && x < rect.w && y < rect.h;
    if (over != down_) {
        down_ = over;
        invalidate();
    }
}

void PushButton::mouseUp(int x, int y, bool inside) {
    down_ = false;
    invalidate();
    Control::mouseUp(x, y, inside);
}

// A round button as the screens paint theirs when it is about square, else a rounded one;
// its caption in light ink on the dark face.
void PushButton::paint(Surface& dst, bool focused) {
    bool round = std::abs(rect.w - rect.h) <= 4;
    if (round) {
        double r = std::min(rect.w, rect.h) / 2.0 - 1;
        double cx = rect.x + rect.w / 2.0, cy = rect.y + rect.h / 2.0;
        look::roundButton(dst, cx, cy, r, look::Glyph::None, down_);
        if (focused) look::focusRing(dst, cx, cy, r);
    } else {
        look::roundRect(dst, Rect{rect.x + 1, rect.y + 2, rect.w, rect.h}, 8, look::kShadow, 0.45);
        Rect face{rect.x + (down_ ? 1 : 0), rect.y + (down_ ? 1 : 0), rect.w, rect.h};
        look::roundRect(dst, face, 8, look::kButtonRing);
        look::roundRect(dst, Rect{face.x + 2, face.y + 2, face.w - 4, face.h - 4}, 6, look::kButtonFill);
        if (focused) look::focusFrame(dst, rect, 8);
    }
    int shift = down_ ? 1 : 0;
    Rect text{rect.x + shift, rect.y + shift, rect.w, rect.h};
    platform::drawTextIn(dst, font, caption, text, enabled ? look::kInk : look::kMuted,
                         platform::Align::Center);
}

// ---- Line and ProgressBarControl -----------------------------------------------------------

void Line::paint(Surface& dst, bool) { dst.drawLine(x1, y1, x2, y2, colour); }

bool ProgressBarControl::lookChanged() const {
    if (!model) return paintedModel_ || !(paintedRect_ == rect);
    return !paintedModel_ || !(painted_ == *model) || !(paintedRect_ == rect);
}

void ProgressBarControl::paint(Surface& dst, bool) {
    paintedModel_ = model != nullptr;
    paintedRect_ = rect;
    if (model) painted_ = *model;
    if (model) platform::paintProgressBar(dst, rect, *model);
}

}  // namespace tk
