// The simple controls: pictures and click areas, labels, check boxes, option buttons,
// push buttons, lines and progress bars, with their painting in the classic look.
#include <algorithm>
#include <vector>

#include "platform/damage.h"
#include "platform/toolkit.h"
#include "platform/toolkit_detail.h"

namespace tk {

using namespace detail;

// ---- Control -----------------------------------------------------------------------------

void Control::invalidate() {
    // Repainting is asked of the owning window as a whole; a control not yet placed in a window
    // does nothing.
    if (owner_) owner_->invalidate();
}

void Control::mouseUp(int x, int y, bool inside) {
    // The release point is not used; onClick fires only when the button was released over the
    // control.
    if (inside && onClick) onClick();
}

void Control::setFocus() {
    // Ignored unless the control is in a window, shown, enabled and takes focus, so callers need
    // not check these first.
    if (owner_ && visible && enabled && takesFocus()) owner_->setFocus(this);
}

bool Control::hasFocus() const { return owner_ && owner_->focus() == this; }

// ---- Picture -----------------------------------------------------------------------------

void Picture::setPicture(const Surface& s) {
    // An empty surface counts as no picture, so paint and opaque() treat it the same as
    // clearPicture().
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

// Created lazily at the inner size, at least 1 x 1 and black, so a control with a zero inner area
// still hands out a surface. Unlike surface(), this does not ask for a repaint.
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
    // The counter is bumped here even when drawSurface() has just bumped it, so a first call
    // raises it by two.
    ++generation_;
    invalidate();  // the caller is about to draw on it
    return s;
}

// Only inside the frame: the damage of a drawing never reaches the border.
bool Picture::paintPart(Surface& dst, const Rect& clip, bool) {
    // Returns false when the damaged part touches the border, so the caller paints the control
    // whole. With a border, rect {10,10,20,20} has inner {11,11,18,18}; clip {10,10,5,5} gives
    // part {10,10,5,5}, which differs from its cut with inner, {11,11,4,4}.
    const int b = border ? 1 : 0;
    const Rect inner{rect.x + b, rect.y + b, innerWidth(), innerHeight()};
    const Rect part = platform::intersect(clip, rect);
    if (platform::isEmpty(part)) return true;
    if (platform::intersect(part, inner) != part) return false;
    if (has_) {
        int dx = inner.x, dy = inner.y, sx = 0, sy = 0;
        int w = std::min(pic_.width(), inner.w), h = std::min(pic_.height(), inner.h);
        // blitCopy runs only when clipTransfer leaves something to copy, using the offsets and
        // size it returns.
        if (platform::clipTransfer(part, dx, dy, sx, sy, w, h)) blitCopy(dst, dx, dy, pic_, sx, sy, w, h);
    }
    // The look is recorded on each paint path so lookChanged() compares against what is on screen.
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
    // The picture is cropped to the inner area; a smaller picture leaves the rest of that area as
    // it was, which is why opaque() asks for full coverage.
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
    // The box is only as tall as the text, capped by the label and at least 1, so drawTextIn's
    // vertical centring lands the text at the top. A 40-pixel label with 16-pixel text gets a
    // 16-pixel box at rect.y.
    Rect box{rect.x, rect.y, rect.w, std::min(rect.h, std::max(sz.h, 1))};
    platform::drawTextIn(dst, font, caption, box, foreColour, align);
}

// ---- CheckBox ----------------------------------------------------------------------------

namespace {

// Side of the check box square; paintCaption also uses it for the caption offset and the
// caption-less focus mark.
constexpr int kMark = 13;

void paintCaption(Surface& dst, const Rect& r, int markW, const std::string& caption,
                  const platform::Font& font, Pixel colour, bool focused) {
    // The caption starts 4 pixels past the mark.
    Rect text{r.x + markW + 4, r.y, r.w - markW - 4, r.h};
    if (!caption.empty()) {
        platform::drawTextIn(dst, font, caption, text, colour);
        if (focused) {
            platform::TextSize sz = platform::measureText(font, caption);
            // The focus mark hugs the text, not the whole caption area. With text 50 x 13 and r.h
            // 17: w 53, h 15, mark at text.x - 2, r.y + 1, 55 wide.
            int w = std::min(sz.w + 3, text.w), h = std::min(sz.h + 2, r.h);
            focusMark(dst, Rect{text.x - 2, r.y + (r.h - h) / 2, w + 2, h});
        }
    } else if (focused) {
        focusMark(dst, Rect{r.x, r.y + (r.h - kMark) / 2 - 2, markW + 4, kMark + 4});
    }
}

}  // namespace

bool CheckBox::keyDown(const KeyEvent& e) {
    // Key repeat is ignored so holding Space toggles only once; the toggle goes through mouseUp so
    // keys and mouse share one path.
    if (e.keyCode != vk::Space || e.repeat) return false;
    mouseUp(0, 0, true);
    return true;
}

void CheckBox::mouseUp(int, int, bool inside) {
    if (!inside) return;
    // Any nonzero value counts as checked and becomes 0.
    value = value ? 0 : 1;
    invalidate();
    // onChange runs before onClick.
    if (onChange) onChange();
    if (onClick) onClick();
}

void CheckBox::paint(Surface& dst, bool focused) {
    Rect box{rect.x, rect.y + (rect.h - kMark) / 2, kMark, kMark};
    dst.fillRect(box, enabled ? kLight : kFace);
    frame3d(dst, box, false);
    if (value) {
        Pixel ink = enabled ? platform::rgb(0, 0, 0) : kShadow;
        // The tick is three pixels thick: each of its two strokes, from (3,5) to (5,7) and from
        // (5,7) to (9,3), is drawn three times, one row lower each time.
        for (int i = 0; i < 3; ++i) {
            dst.drawLine(box.x + 3, box.y + 5 + i, box.x + 5, box.y + 7 + i, ink);
            dst.drawLine(box.x + 5, box.y + 7 + i, box.x + 9, box.y + 3 + i, ink);
        }
    }
    // markW is 14, so the caption starts 18 pixels from the left edge.
    paintCaption(dst, rect, kMark + 1, caption, font, foreColour, focused);
}

// ---- OptionButton ------------------------------------------------------------------------

namespace {

// The other option buttons of the same group in the same window.
std::vector<OptionButton*> groupMates(const OptionButton& self) {
    std::vector<OptionButton*> mates;
    if (!self.owner()) return mates;
    // Hidden and disabled buttons are included; callers filter them where needed.
    for (Control* c : self.owner()->controls()) {
        auto* o = dynamic_cast<OptionButton*>(c);
        if (o && o != &self && o->group == self.group) mates.push_back(o);
    }
    return mates;
}

}  // namespace

void OptionButton::choose() {
    // Taken before value is set, so onChange fires only when this button was not already chosen.
    bool changed = !value;
    value = true;
    bool focusInGroup = false;
    for (OptionButton* o : groupMates(*this)) {
        focusInGroup = focusInGroup || o->hasFocus();
        // Only mates that were chosen are cleared and repainted.
        if (o->value) {
            o->value = false;
            o->invalidate();
        }
    }
    // If the focus sat on another button of the group, it moves to the chosen one.
    if (focusInGroup) setFocus();
    invalidate();
    if (changed && onChange) onChange();
}

bool OptionButton::tabStop() const {
    // Only the chosen button is a tab stop, unless the chosen one is hidden or disabled, or none
    // is chosen; then every button is one.
    if (value) return true;
    for (const OptionButton* o : groupMates(*this))
        if (o->value && o->visible && o->enabled) return false;
    return true;
}

bool OptionButton::keyDown(const KeyEvent& e) {
    if (e.keyCode == vk::Space) {
        // Space picks the button even when it is already chosen: onClick still fires, but onChange
        // does not.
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
        // Hidden and disabled buttons are skipped; if this one is among them, it is not found and
        // the key goes unhandled.
        if (o && o->group == group && o->visible && o->enabled) members.push_back(o);
    }
    auto it = std::find(members.begin(), members.end(), this);
    if (it == members.end()) return false;
    int n = int(members.size());
    // Wraps around both ends: with 3 members, index 0 and step -1 give (0 - 1 + 3) % 3 = 2, the
    // last.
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

void OptionButton::paint(Surface& dst, bool focused) {
    int cx = rect.x + 6, cy = rect.y + rect.h / 2;
    // A circle of radius 6 centred 6 pixels from the left. The ring (d2 26..36) is shadowed
    // top-left and light bottom-right, the inside is light or face colour, and the chosen dot is
    // d2 <= 5.
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            int d2 = dx * dx + dy * dy;
            if (d2 > 36) continue;
            int px = cx + dx, py = cy + dy;
            // set() does no bounds check, so each pixel is clipped here.
            if (px < 0 || py < 0 || px >= dst.width() || py >= dst.height()) continue;
            Pixel p = d2 > 25 ? (dx + dy < 0 ? kShadow : kLight) : (enabled ? kLight : kFace);
            if (value && d2 <= 5) p = platform::rgb(0, 0, 0);
            dst.set(px, py, p);
        }
    }
    // A picture sits at x + 17 and pushes the caption right: with a 16-wide picture markW is 33
    // and the caption starts at x + 37.
    int markW = 13;
    if (picture && !picture->empty()) {
        int py = rect.y + (rect.h - picture->height()) / 2;
        blitCopy(dst, rect.x + 17, py, *picture, 0, 0,
                 std::min(picture->width(), rect.w - 17), picture->height());
        markW += picture->width() + 4;
    }
    // The caption always uses the default font in black, whether or not the button is enabled.
    paintCaption(dst, rect, markW, caption, platform::Font{}, platform::rgb(0, 0, 0), focused);
}

// ---- PushButton --------------------------------------------------------------------------

bool PushButton::keyDown(const KeyEvent& e) {
    // The keyboard fires onClick directly, without the pressed look.
    if ((e.keyCode != vk::Space && e.keyCode != vk::Return) || e.repeat) return false;
    if (onClick) onClick();
    return true;
}

void PushButton::mouseDown(int, int) { down_ = true; }

void PushButton::mouseDrag(int x, int y) {
    // Drag positions are relative to the control; down_ follows whether the pointer is over it,
    // and repainting happens only when that changes.
    bool over = x >= 0 && y >= 0 && x < rect.w && y < rect.h;
    if (over != down_) {
        down_ = over;
        invalidate();
    }
}

void PushButton::mouseUp(int x, int y, bool inside) {
    down_ = false;
    // The pressed look is cleared before onClick, so a handler that repaints sees the button
    // raised.
    invalidate();
    Control::mouseUp(x, y, inside);
}

void PushButton::paint(Surface& dst, bool focused) {
    dst.fillRect(rect, kFace);
    // The black outline marks focus; unfocused, it blends into the face.
    outline(dst, rect, focused ? platform::rgb(0, 0, 0) : kFace);
    Rect inner{rect.x + 1, rect.y + 1, rect.w - 2, rect.h - 2};
    frame3d(dst, inner, !down_);
    // While pressed the frame is sunken and the caption moves one pixel down and right.
    int shift = down_ ? 1 : 0;
    Rect text{inner.x + shift, inner.y + shift, inner.w, inner.h};
    platform::drawTextIn(dst, font, caption, text, enabled ? platform::rgb(0, 0, 0) : kShadow,
                         platform::Align::Center);
    if (focused && rect.w > 8 && rect.h > 8)
        focusMark(dst, Rect{rect.x + 3, rect.y + 3, rect.w - 6, rect.h - 6});
}

// ---- Line and ProgressBarControl -----------------------------------------------------------

void Line::paint(Surface& dst, bool) { dst.drawLine(x1, y1, x2, y2, colour); }

bool ProgressBarControl::lookChanged() const {
    // Without a model a change means a model was painted last time or the control moved.
    if (!model) return paintedModel_ || !(paintedRect_ == rect);
    return !paintedModel_ || !(painted_ == *model) || !(paintedRect_ == rect);
}

void ProgressBarControl::paint(Surface& dst, bool) {
    paintedModel_ = model != nullptr;
    paintedRect_ = rect;
    if (model) painted_ = *model;
    // With no model nothing is drawn at all, not even a background.
    if (model) platform::paintProgressBar(dst, rect, *model);
}

}  // namespace tk
