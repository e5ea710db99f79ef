// The horizontal scroll bar, drawn as the screens' slider (a groove filled in blue up to
// a round knob), and the one-line text box, a dark field with light text.
#include <algorithm>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_detail.h"
#include "toolkit/toolkit_look.h"

namespace tk {

using namespace detail;

// ---- HScrollBar --------------------------------------------------------------------------

namespace {

// Pixel layout of a bar, worked out afresh from its size and value each time it is needed.
struct BarGeometry {
    int knob;           // the knob's radius
    int trackX, trackW; // where the knob's centre can go, control-relative
    int knobX;          // the knob's centre now
};

BarGeometry geometry(const HScrollBar& b) {
    BarGeometry g{};
    // The knob's radius is half the height less one pixel, held to 4..12.
    g.knob = std::clamp(b.rect.h / 2 - 1, 4, 12);
    // The track starts two pixels past a knob radius so the knob at either end stays inside the
    // control; trackW leaves the same room on the right and is 0 for a bar too narrow.
    g.trackX = g.knob + 2;
    g.trackW = std::max(b.rect.w - 2 * g.trackX, 0);
    int span = b.max - b.min;
    // The value's share of the span is computed in long long so the product cannot overflow int;
    // an empty span puts the knob at the start, and a reversed range works because both factors
    // change sign. Width 200 and height 20 give knob 9, trackX 11 and trackW 178, so 50 of 0..100
    // puts the centre at 11 + 89 = 100.
    g.knobX = g.trackX + (span == 0 ? 0 : int((long long)(b.value - b.min) * g.trackW / span));
    return g;
}

}  // namespace

void HScrollBar::setValue(int v) {
    // The value is clamped to the range whichever bound is larger; an unchanged value neither
    // repaints nor calls onChange.
    v = std::clamp(v, std::min(min, max), std::max(min, max));
    if (v == value) return;
    value = v;
    invalidate();
    if (onChange) onChange();
}

bool HScrollBar::keyDown(const KeyEvent& e) {
    // dir flips when max is below min, so Right always moves the knob right.
    int dir = max >= min ? 1 : -1;
    switch (e.keyCode) {
    // Up and Down move the focus to the next row, as elsewhere.
    case vk::Left: setValue(value - dir * smallChange); return true;
    case vk::Right: setValue(value + dir * smallChange); return true;
    case vk::PageUp: setValue(value - dir * largeChange); return true;
    case vk::PageDown: setValue(value + dir * largeChange); return true;
    case vk::Home: setValue(min); return true;
    case vk::End: setValue(max); return true;
    default: return false;
    }
}

// A press on the knob takes hold of it; a press beside it moves it there first.
void HScrollBar::mouseDown(int x, int y) {
    BarGeometry g = geometry(*this);
    // A press farther than a radius from the knob's centre first drags that centre to the press.
    if (std::abs(x - g.knobX) > g.knob) {
        grab_ = g.knob;  // held by its centre
        mouseDrag(x, y);
    }
    // grab_ holds the press's offset from the knob's centre plus the radius, which is 0..2·radius
    // for a press on the knob; -1 means not held.
    grab_ = x - geometry(*this).knobX + g.knob;
}

void HScrollBar::mouseDrag(int x, int y) {
    // Drags while nothing is held are ignored; a zero-width track has no position to take.
    if (grab_ < 0) return;
    BarGeometry g = geometry(*this);
    if (g.trackW <= 0) return;
    // The knob's centre goes where the held point puts it, kept within the track.
    int pos = std::clamp(x - (grab_ - g.knob) - g.trackX, 0, g.trackW);
    // Rounded to the nearest value so that every value can be reached by dragging.
    long long span = max - min;
    // Adding half the track width, with the span's sign, before dividing rounds to the nearest
    // value in either direction. For a track of 178 and a span of 100, pos 1 gives (100 + 89) /
    // 178 = 1, where truncation would give 0.
    setValue(min + int((pos * span + (span >= 0 ? g.trackW / 2 : -g.trackW / 2)) / g.trackW));
}

void HScrollBar::mouseUp(int x, int y, bool inside) {
    // The hold ends before the base control gets the release.
    grab_ = -1;
    Control::mouseUp(x, y, inside);
}

void HScrollBar::paint(Surface& dst, bool focused) {
    BarGeometry g = geometry(*this);
    double cy = rect.y + rect.h / 2.0;
    // The groove is at least 6 pixels tall, otherwise a third of the knob's diameter.
    int groove = std::max(6, g.knob * 2 / 3);
    // The track reaches half a groove past each end of the knob's range, so its round ends sit
    // under the knob at min and max.
    Rect track{rect.x + g.trackX - groove / 2, int(cy - groove / 2.0), g.trackW + groove, groove};
    look::roundRect(dst, track, groove / 2.0, look::kPage);
    look::roundFrame(dst, track, groove / 2.0, 1, look::mix(look::kPage, look::kMuted, 0.6));
    // The blue fill runs from the track's left end to half a groove past the knob's centre, where
    // the knob covers its end.
    Rect filled{track.x, track.y, g.knobX - g.trackX + groove, groove};
    if (enabled) look::roundRect(dst, filled, groove / 2.0, look::kBlue);
    double kx = rect.x + g.knobX;
    // The knob is drawn the same way as in roundButton: shadow, light disc, then a dark disc 2
    // pixels smaller.
    look::disc(dst, kx + 1, cy + 2, g.knob, look::kShadow, 0.45);
    look::disc(dst, kx, cy, g.knob, look::kButtonRing);
    look::disc(dst, kx, cy, g.knob - 2, enabled ? look::kButtonFill : look::kPage);
    if (focused) look::focusRing(dst, kx, cy, g.knob);
}

// ---- TextBox -----------------------------------------------------------------------------

namespace {
// Gap from the field's left edge to the text; paint draws there and charAt subtracts it, so clicks
// match what is shown.
constexpr int kTextInset = 7;
}  // namespace

// Positions count characters, not bytes. The anchor is stored and the caret is the selection's
// other end, both clamped to the text.
void TextBox::select(int anchor, int caret) {
    int n = utf8Length(text);
    anchor_ = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    selStart = std::min(anchor_, caret);
    selLength = std::abs(caret - anchor_);
    invalidate();
}

void TextBox::setText(const std::string& t) {
    // A positive maxLength cuts the text to that many characters; the caret goes to the end, and
    // onChange fires only if the text changed.
    std::string cut = maxLength > 0 ? utf8Prefix(t, maxLength) : t;
    bool changed = cut != text;
    text = std::move(cut);
    int n = utf8Length(text);
    select(n, n);
    if (changed && onChange) onChange();
}

void TextBox::replaceSelection(const std::string& utf8) {
    int n = utf8Length(text);
    int start = std::clamp(selStart, 0, n), end = std::clamp(selStart + selLength, start, n);
    std::string insert = utf8;
    if (maxLength > 0) {
        // Typing into a full box keeps what fits and drops the rest, as edit boxes do.
        int room = std::max(maxLength - (n - (end - start)), 0);
        insert = utf8Prefix(insert, room);
    }
    // Nothing to insert and nothing selected, as with Backspace at the start, changes nothing and
    // fires no onChange.
    if (insert.empty() && start == end) return;
    // Character positions become byte offsets before the text is spliced.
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
    if (e.fromController) return false;
    int n = utf8Length(text);
    int selEnd = selStart + selLength;
    // A selection set by assigning selStart and selLength from outside may not end at the anchor,
    // so the anchor moves to its start.
    if (anchor_ != selStart && anchor_ != selEnd) anchor_ = selStart;  // set from outside
    int caret = anchor_ == selStart ? selEnd : selStart;
    auto moveTo = [&](int c) {
        if (e.shift) select(anchor_, c);
        else select(c, c);
    };
    switch (e.keyCode) {
    case vk::Left:
        // Without Shift, Left or Right on a selection collapses it to that end instead of moving;
        // select clamps moves past either end.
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
        // With nothing selected, Backspace selects the character before the caret, and
        // replaceSelection deletes it.
        if (selLength == 0 && caret > 0) select(caret - 1, caret);
        replaceSelection({});
        return true;
    case vk::Delete:
        if (selLength == 0 && caret < n) select(caret, caret + 1);
        replaceSelection({});
        return true;
    case vk::A:
        // Without Ctrl, A is left unhandled so the letter arrives through textInput.
        if (!e.ctrl) return false;
        select(0, n);
        return true;
    default: return false;
    }
}

int TextBox::charAt(int x) const {
    int n = utf8Length(text);
    int px = x - kTextInset;  // the text starts inside the frame
    for (int i = 0; i < n; ++i) {
        int left = platform::measureText(font, utf8Prefix(text, i)).w;
        int right = platform::measureText(font, utf8Prefix(text, i + 1)).w;
        // This returns the boundary nearest to x: a point left of a character's middle puts the
        // caret before it. With prefix widths 0, 8 and 16, a point 5 past the inset clears the
        // first middle (4), stops at the second (12) and gives 1.
        if (px < (left + right) / 2) return i;
    }
    return n;
}

void TextBox::mouseDown(int x, int y) {
    int c = charAt(x);
    select(c, c);
}

// A drag keeps the anchor from the press and moves only the caret.
void TextBox::mouseDrag(int x, int y) { select(anchor_, charAt(x)); }

void TextBox::gotFocus(bool byTab) {
    // Tabbing in selects everything; focus by mouse leaves the selection to mouseDown.
    if (byTab) select(0, utf8Length(text));
}

// A dark field with a thin light frame, light text, a light caret; the selection is blue.
void TextBox::paint(Surface& dst, bool focused) {
    // Corners are rounded by at most 6 pixels, and by less on short fields.
    double radius = std::min(6.0, rect.h / 3.0);
    look::roundRect(dst, rect, radius, enabled ? look::kPage : look::kPanel);
    look::roundFrame(dst, rect, radius, 1, look::kMuted);
    if (focused) look::focusFrame(dst, rect, radius);
    Rect inner{rect.x + 2, rect.y + 2, rect.w - 4, rect.h - 4};
    Pixel ink = enabled ? look::kInk : look::kMuted;
    int tx = rect.x + kTextInset;
    auto width = [&](int chars) { return platform::measureText(font, utf8Prefix(text, chars)).w; };
    Rect box{tx, inner.y, inner.x + inner.w - tx - 2, inner.h};
    platform::drawTextIn(dst, font, text, box, ink);
    // The selection and caret show only while the field has focus.
    if (!focused) return;
    if (selLength > 0) {
        int a = width(selStart), b = width(selStart + selLength);
        // The highlight is clipped at the text area's right edge, and the selected text is drawn
        // again over it in the shadow colour.
        Rect sel{tx + a, inner.y + 1, std::min(b - a, box.x + box.w - (tx + a)), inner.h - 2};
        if (sel.w > 0) {
            dst.fillRect(sel, look::kBlue);
            std::size_t from = utf8Offset(text, selStart), to = utf8Offset(text, selStart + selLength);
            platform::drawTextIn(dst, font, text.substr(from, to - from), sel, look::kShadow);
        }
    } else {
        int cx = tx + width(selStart);
        // The 2-pixel caret is left out once it would fall past the field's inner edge.
        if (cx < inner.x + inner.w)
            dst.fillRect(Rect{cx, inner.y + 2, 2, inner.h - 4}, ink);
    }
}

}  // namespace tk
