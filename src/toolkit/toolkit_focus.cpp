// The one focus model of every screen and dialog: Tab and Shift+Tab walk the focus order,
// the arrows (and a controller's D-pad and left stick) move the focus to the nearest control
// in their direction, Enter and Space (and A) press the focused control, Escape (B, Back)
// is back and Start starts. The window draws the focus, the mouse over a control and its
// press for the controls that do not draw them themselves.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/controller.h"
#include "platform/damage.h"
#include "toolkit/keys.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_look.h"

namespace tk {
namespace {

// How far the stick must lean to move the focus, and how far back it must come before it
// moves it again (no repeat while it is held: one lean, one step).
constexpr int kStickLean = 16000, kStickRest = 8000;

Rect markBoxOf(const Control& c) { return c.markBox.w > 0 ? c.markBox : c.rect; }

// The click area's middle: the menu's entries are click areas of one left edge, though
// their painted names zigzag.
void centreOf(const Control& c, double& x, double& y) {
    const Rect r = c.rect;
    x = r.x + r.w / 2.0;
    y = r.y + r.h / 2.0;
}

KeyEvent padKey(int keyCode, int scancode) {
    KeyEvent k;
    k.keyCode = keyCode;
    k.scancode = scancode;
    k.fromController = true;
    return k;
}

}  // namespace

bool Control::hovered() const { return owner_ && owner_->hoveredControl() == this; }

bool Control::pressedDown() const {
    return owner_ && owner_->pressed_ == this && owner_->hovered_ == this;
}

void Window::focusOrder(std::initializer_list<Control*> order) {
    order_.assign(order.begin(), order.end());
    for (Control* c : order_)
        if (!c->takesFocus()) c->focusable = true;
    invalidate();
}

// The nearest focusable control whose middle lies that way, the distance across the
// direction counting double, so a step down a column stays in the column.
bool Window::moveFocusToward(int arrowKey) {
    double ax = 0, ay = 0;
    if (!focus_) {
        auto order = tabOrder();
        if (order.empty()) return false;
        setFocus(order.front());
        return true;
    }
    centreOf(*focus_, ax, ay);
    Control* best = nullptr;
    double bestScore = 0;
    for (Control* c : controls_) {
        if (c == focus_ || !c->visible || !c->enabled || !c->takesFocus()) continue;
        double cx = 0, cy = 0;
        centreOf(*c, cx, cy);
        double along = 0, across = 0;
        switch (arrowKey) {
        case vk::Right: along = cx - ax, across = cy - ay; break;
        case vk::Left: along = ax - cx, across = cy - ay; break;
        case vk::Down: along = cy - ay, across = cx - ax; break;
        case vk::Up: along = ay - cy, across = cx - ax; break;
        default: return false;
        }
        if (along < 1) continue;
        double score = along + 2 * std::abs(across);
        if (!best || score < bestScore) best = c, bestScore = score;
    }
    if (!best) return false;
    focus_ = best;
    invalidate();
    best->gotFocus(false);
    return true;
}

// What the window does with a key that neither its handler nor the focused control took.
bool Window::navigate(const KeyEvent& e) {
    if (e.ctrl || e.alt) return false;
    switch (e.keyCode) {
    case vk::Left: case vk::Right: case vk::Up: case vk::Down: return moveFocusToward(e.keyCode);
    case vk::Return: case vk::Space:
        if (e.repeat || !focus_ || !focus_->visible || !focus_->enabled) return false;
        pressed(*focus_);
        return true;
    case vk::Escape:
        if (!onBack) return false;
        onBack();
        return true;
    default: return false;
    }
}

void Window::pressed(Control& c) {
    if (c.pressable() && App::instance().onPress) App::instance().onPress();
    c.activate();
    invalidate();
}

void Window::controller(const InputEvent& e) {
    namespace pad = platform::pad;
    namespace sc = platform::scancode;
    if (onController && onController(e)) return;
    if (e.kind == InputEvent::Kind::ControllerAxis) return stick(e);
    if (e.kind != InputEvent::Kind::ControllerButtonDown) return;
    switch (e.control) {
    case pad::DpadUp: keyDown(padKey(vk::Up, sc::Up)); break;
    case pad::DpadDown: keyDown(padKey(vk::Down, sc::Down)); break;
    case pad::DpadLeft: keyDown(padKey(vk::Left, sc::Left)); break;
    case pad::DpadRight: keyDown(padKey(vk::Right, sc::Right)); break;
    case pad::A: keyDown(padKey(vk::Return, sc::Return)); break;
    case pad::B: case pad::Back: keyDown(padKey(vk::Escape, sc::Escape)); break;
    case pad::Start:
        if (onStart) onStart();
        else keyDown(padKey(vk::Return, sc::Return));
        break;
    default: return;
    }
    invalidate();
}

// The left stick moves the focus once each time it leans past a quarter of its way.
void Window::stick(const InputEvent& e) {
    namespace pad = platform::pad;
    if (e.control != pad::LeftX && e.control != pad::LeftY) return;
    auto it = std::find_if(sticks_.begin(), sticks_.end(), [&](const Stick& s) { return s.device == e.device; });
    if (it == sticks_.end()) it = sticks_.insert(sticks_.end(), Stick{e.device, 0, 0});
    int& lean = e.control == pad::LeftX ? it->x : it->y;
    int now = e.value >= kStickLean ? 1 : e.value <= -kStickLean ? -1 : 0;
    if (now == 0) {
        if (std::abs(e.value) < kStickRest) lean = 0;
        return;
    }
    if (now == lean) return;
    lean = now;
    int key = e.control == pad::LeftX ? (now > 0 ? vk::Right : vk::Left) : (now > 0 ? vk::Down : vk::Up);
    namespace sc = platform::scancode;
    int scan = key == vk::Right ? sc::Right : key == vk::Left ? sc::Left : key == vk::Down ? sc::Down : sc::Up;
    keyDown(padKey(key, scan));
    invalidate();
}

// ---- marks ---------------------------------------------------------------------------------

namespace {

// On a round button painted on a board: all inside its disc, since the painted buttons
// sit at the board's very edge. The focus turns its light ring yellow.
void roundMark(Surface& dst, const Rect& r, bool focused, bool lit, bool down) {
    const double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, rad = std::min(r.w, r.h) / 2.0;
    if (down) look::disc(dst, cx, cy, rad - 1, look::kShadow, 0.35);
    else if (lit) {
        look::disc(dst, cx, cy, rad - 1, look::kInk, 0.14);
        look::ring(dst, cx, cy, rad - 0.5, 2, look::kInk, 0.7);
    }
    // Half a pixel inside: the mark's box may sit half a pixel off the painted centre.
    if (focused) look::ring(dst, cx, cy, rad - 0.5, 3.5, look::kYellow);
}

void boxMark(Surface& dst, const Rect& r, bool focused, bool lit, bool down) {
    if (down) look::roundRect(dst, r, 8, look::kShadow, 0.3);
    else if (lit) look::roundFrame(dst, r, 8, 1.5, look::kInk, 0.6);  // what it holds stays as it is
    if (focused) look::focusFrame(dst, r, 8);
}

bool marked(const Control* c) { return c && c->visible && !c->marksItself(); }

}  // namespace

void Window::paintMarks(Surface& dst) {
    Control* const marks[2] = {hovered_, focus_ != hovered_ ? focus_ : nullptr};
    for (Control* c : marks) {
        if (!marked(c)) continue;
        const bool focused = c == focus_ && visible_;
        const bool lit = c == hovered_, down = c == pressed_ && c == hovered_;
        const Rect r = markBoxOf(*c);
        if (c->shape == Control::Shape::Round) roundMark(dst, r, focused, lit, down);
        else boxMark(dst, r, focused, lit, down);
    }
}

// Where paintMarks may draw: around the focused and the hovered control.
Rect Window::marksArea() const {
    Rect area{};
    for (const Control* c : {hovered_, focus_}) {
        if (!marked(c)) continue;
        const Rect r = markBoxOf(*c);
        const Rect around{r.x - 10, r.y - 10, r.w + 20, r.h + 20};
        area = platform::isEmpty(area) ? around : platform::unite(area, around);
    }
    return area;
}

}  // namespace tk
