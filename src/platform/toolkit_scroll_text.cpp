// The horizontal scroll bar and the one-line text box.
#include <algorithm>

#include "platform/toolkit.h"
#include "platform/toolkit_detail.h"

namespace tk {

using namespace detail;

// ---- HScrollBar --------------------------------------------------------------------------

namespace {

struct BarGeometry {
    // All positions are relative to the left edge of the bar; paint adds rect.x.
    int arrow, trackX, trackW, thumbW, thumbX;
};

// Arrow buttons are square at both ends; the thumb is as wide as the bar is high.
BarGeometry geometry(const HScrollBar& b) {
    BarGeometry g{};
    // The arrows are square but take at most a third of the width each.
    g.arrow = std::min(b.rect.h, b.rect.w / 3);
    g.trackX = g.arrow;
    g.trackW = std::max(b.rect.w - 2 * g.arrow, 0);
    g.thumbW = std::min(std::max(b.rect.h, 8), g.trackW);
    int span = b.max - b.min, room = g.trackW - g.thumbW;
    // The product is taken in 64 bits; a reversed range works because span and value - min are
    // then both negative. With min 0, max 100, value 50 and a 100 x 17 bar: arrow 17, trackW 66,
    // thumbW 17, room 49, thumbX 17 + 24 = 41.
    g.thumbX = g.trackX + (span == 0 ? 0 : int((long long)(b.value - b.min) * room / span));
    return g;
}

}  // namespace

void HScrollBar::setValue(int v) {
    // Clamped between the two ends whichever is larger, so max may lie below min.
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    if (v == value) return;
    value = v;
    invalidate();
    // onChange runs only when the value really changed.
    if (onChange) onChange();
}

bool HScrollBar::keyDown(const KeyEvent& e) {
    // The sign flips so Left and PageUp always move towards min.
    int dir = max >= min ? 1 : -1;
    switch (e.keyCode) {
    case vk::Left: case vk::Up: setValue(value - dir * smallChange); return true;
    case vk::Right: case vk::Down: setValue(value + dir * smallChange); return true;
    case vk::PageUp: setValue(value - dir * largeChange); return true;
    case vk::PageDown: setValue(value + dir * largeChange); return true;
    case vk::Home: setValue(min); return true;
    case vk::End: setValue(max); return true;
    default: return false;
    }
}

void HScrollBar::mouseDown(int x, int y) {
    BarGeometry g = geometry(*this);
    int dir = max >= min ? 1 : -1;
    // grab_ stays -1 unless the press lands on the thumb, so only thumb presses start a drag;
    // arrow presses step by smallChange and track presses by largeChange.
    grab_ = -1;
    if (x < g.arrow) setValue(value - dir * smallChange);
    else if (x >= rect.w - g.arrow) setValue(value + dir * smallChange);
    else if (x < g.thumbX) setValue(value - dir * largeChange);
    else if (x >= g.thumbX + g.thumbW) setValue(value + dir * largeChange);
    else grab_ = x - g.thumbX;
}

void HScrollBar::mouseDrag(int x, int y) {
    if (grab_ < 0) return;
    BarGeometry g = geometry(*this);
    int room = g.trackW - g.thumbW;
    if (room <= 0) return;
    // pos is the thumb's offset within its track, kept inside the room it can move in.
    int pos = std::clamp(x - grab_ - g.trackX, 0, room);
    // Rounded to the nearest value so that every value can be reached by dragging.
    long long span = max - min;
    // Done in 64 bits, since pos is promoted by span. With room 49 and span 100, pos 24 gives
    // (2400 + 24) / 49 = 49 and pos 25 gives 51.
    setValue(min + int((pos * span + (span >= 0 ? room / 2 : -room / 2)) / room));
}

void HScrollBar::paint(Surface& dst, bool focused) {
    BarGeometry g = geometry(*this);
    dst.fillRect(rect, platform::rgb(236, 233, 216));
    Pixel ink = enabled ? platform::rgb(0, 0, 0) : kShadow;
    for (int side = 0; side < 2; ++side) {
        Rect a{side ? rect.x + rect.w - g.arrow : rect.x, rect.y, g.arrow, rect.h};
        dst.fillRect(a, kFace);
        frame3d(dst, a, true);
        int cx = a.x + a.w / 2, cy = a.y + a.h / 2;
        for (int i = 0; i < 4; ++i) {  // a small triangle pointing outwards
            int x = side ? cx - 1 + i : cx + 1 - i;
            dst.drawLine(x, cy - (3 - i), x, cy + (3 - i), ink);
        }
    }
    Rect thumb{rect.x + g.thumbX, rect.y, g.thumbW, rect.h};
    dst.fillRect(thumb, kFace);
    frame3d(dst, thumb, true);
    if (focused && thumb.w > 6 && thumb.h > 6)
        focusMark(dst, Rect{thumb.x + 3, thumb.y + 3, thumb.w - 6, thumb.h - 6});
}

// ---- TextBox -----------------------------------------------------------------------------

void TextBox::select(int anchor, int caret) {
    // Positions count characters, not bytes, and are clamped to the text; anchor_ is the fixed end
    // and caret the moving one.
    int n = utf8Length(text);
    anchor_ = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    selStart = std::min(anchor_, caret);
    selLength = std::abs(caret - anchor_);
    invalidate();
}

void TextBox::setText(const std::string& t) {
    // A maxLength of zero or less means no limit. The caret goes to the end with nothing selected,
    // and onChange fires only if the text differs after cutting.
    std::string cut = maxLength > 0 ? utf8Prefix(t, maxLength) : t;
    bool changed = cut != text;
    text = std::move(cut);
    int n = utf8Length(text);
    select(n, n);
    if (changed && onChange) onChange();
}

void TextBox::replaceSelection(const std::string& utf8) {
    int n = utf8Length(text);
    // Clamped because selStart and selLength are fields that can be set from outside.
    int start = std::clamp(selStart, 0, n), end = std::clamp(selStart + selLength, start, n);
    std::string insert = utf8;
    if (maxLength > 0) {
        // Typing into a full box keeps what fits and drops the rest, as edit boxes do.
        int room = std::max(maxLength - (n - (end - start)), 0);
        insert = utf8Prefix(insert, room);
    }
    // Nothing to insert and nothing selected means no change, so onChange does not fire.
    if (insert.empty() && start == end) return;
    std::size_t a = utf8Offset(text, start), b = utf8Offset(text, end);
    text = text.substr(0, a) + insert + text.substr(b);
    int caret = start + utf8Length(insert);
    select(caret, caret);
    if (onChange) onChange();
}

void TextBox::textInput(const std::string& utf8) {
    std::string clean;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 32 && c != 127) clean += c;
    if (!clean.empty()) replaceSelection(clean);
}

bool TextBox::keyDown(const KeyEvent& e) {
    int n = utf8Length(text);
    int selEnd = selStart + selLength;
    // The anchor is reset when the selection was changed without select().
    if (anchor_ != selStart && anchor_ != selEnd) anchor_ = selStart;  // set from outside
    // The caret is the end away from the anchor; with nothing selected both are the same.
    int caret = anchor_ == selStart ? selEnd : selStart;
    auto moveTo = [&](int c) {
        if (e.shift) select(anchor_, c);
        else select(c, c);
    };
    switch (e.keyCode) {
    case vk::Left:
        if (!e.shift && selLength) select(selStart, selStart);  // collapse to the left end
        else moveTo(caret - 1);
        return true;
    case vk::Right:
        if (!e.shift && selLength) select(selEnd, selEnd);
        else moveTo(caret + 1);
        return true;
    case vk::Home: moveTo(0); return true;
    case vk::End: moveTo(n); return true;
    case vk::Back:
        // With nothing selected the character before the caret is selected first, so one deletion
        // path covers both cases; at position 0 replaceSelection finds nothing to do.
        if (selLength == 0 && caret > 0) select(caret - 1, caret);
        replaceSelection({});
        return true;
    case vk::Delete:
        if (selLength == 0 && caret < n) select(caret, caret + 1);
        replaceSelection({});
        return true;
    case vk::A:
        // Without Ctrl the key is left unhandled.
        if (!e.ctrl) return false;
        select(0, n);
        return true;
    default: return false;
    }
}

// Returns the character boundary nearest x, chosen at the midpoint of each character. With prefix
// widths 0, 7 and 14 for "ab": px 3 gives 0, px 5 gives 1. Each step measures two prefixes.
int TextBox::charAt(int x) const {
    int n = utf8Length(text);
    // 3 is the 2-pixel frame plus the 1-pixel inset paint uses.
    int px = x - 3;  // the text starts inside the frame
    for (int i = 0; i < n; ++i) {
        int left = platform::measureText(font, utf8Prefix(text, i)).w;
        int right = platform::measureText(font, utf8Prefix(text, i + 1)).w;
        if (px < (left + right) / 2) return i;
    }
    return n;
}

void TextBox::mouseDown(int x, int y) {
    int c = charAt(x);
    select(c, c);
}

// The drag extends from the anchor set by mouseDown.
void TextBox::mouseDrag(int x, int y) { select(anchor_, charAt(x)); }

void TextBox::gotFocus(bool byTab) {
    // Tab selects everything; a click leaves the selection to mouseDown.
    if (byTab) select(0, utf8Length(text));
}

void TextBox::paint(Surface& dst, bool focused) {
    dst.fillRect(rect, enabled ? kLight : kFace);
    frame3d(dst, rect, false);
    Rect inner{rect.x + 2, rect.y + 2, rect.w - 4, rect.h - 4};
    Pixel ink = enabled ? platform::rgb(0, 0, 0) : kShadow;
    int tx = inner.x + 1;
    auto width = [&](int chars) { return platform::measureText(font, utf8Prefix(text, chars)).w; };
    Rect box{tx, inner.y, inner.w - 1, inner.h};
    // The text is never scrolled; it always starts at the left, and the selection and caret are
    // shown only while focused.
    platform::drawTextIn(dst, font, text, box, ink);
    if (!focused) return;
    if (selLength > 0) {
        int a = width(selStart), b = width(selStart + selLength);
        // Cut off at the right edge of the box; the selected text is drawn again in light ink over
        // the fill.
        Rect sel{tx + a, inner.y, std::min(b - a, box.x + box.w - (tx + a)), inner.h};
        if (sel.w > 0) {
            dst.fillRect(sel, kSelection);
            std::size_t from = utf8Offset(text, selStart), to = utf8Offset(text, selStart + selLength);
            platform::drawTextIn(dst, font, text.substr(from, to - from), sel, kLight);
        }
    } else {
        int cx = tx + width(selStart);
        // The caret is not drawn once it passes the inner area.
        if (cx < inner.x + inner.w) dst.drawLine(cx, inner.y + 1, cx, inner.y + inner.h - 2, ink);
    }
}

}  // namespace tk
