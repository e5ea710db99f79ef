// Windows of the toolkit: their controls and timers, load and unload, showing and hiding,
// the keyboard focus and the routing of input to the control it is meant for.
#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"
#include "toolkit/controller.h"
#include "toolkit/keys.h"
#include "platform/damage.h"
#include "toolkit/toolkit.h"

namespace tk {

Window::Window(std::string caption_, int clientWidth_, int clientHeight_)
    : caption(std::move(caption_)), clientWidth(clientWidth_), clientHeight(clientHeight_) {
    App::instance().adopt(*this);
}

// Controls and timers are usually members of a screen derived from Window, and so are gone
// before this runs: the window does not touch them here.
Window::~Window() { App::instance().forget(*this); }

Control::~Control() {
    Window* w = owner_;
    if (!w || !App::instance().alive(w)) return;
    w->controls_.erase(std::remove(w->controls_.begin(), w->controls_.end(), this), w->controls_.end());
    if (w->focus_ == this) w->focus_ = nullptr;
    if (w->pressed_ == this) w->pressed_ = nullptr;
    w->invalidate();
}

Timer::~Timer() {
    Window* w = owner_;
    if (!w || !App::instance().alive(w)) return;
    w->timers_.erase(std::remove(w->timers_.begin(), w->timers_.end(), this), w->timers_.end());
}

void Window::add(Control& c, Rect r, std::string name) {
    if (c.owner_ && c.owner_ != this && App::instance().alive(c.owner_)) {
        auto& other = c.owner_->controls_;
        other.erase(std::remove(other.begin(), other.end(), &c), other.end());
    }
    c.rect = r;
    if (!name.empty()) c.name = std::move(name);
    if (c.owner_ != this) controls_.push_back(&c);
    c.owner_ = this;
    invalidate();
}

void Window::add(Line& l, int x1, int y1, int x2, int y2, std::string name) {
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
    add(static_cast<Control&>(l),
        Rect{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1},
        std::move(name));
}

void Window::add(Timer& t, int interval, bool enabled, std::string name) {
    if (!name.empty()) t.name = std::move(name);
    t.interval = interval;
    if (t.owner_ && t.owner_ != this && App::instance().alive(t.owner_)) {
        auto& other = t.owner_->timers_;
        other.erase(std::remove(other.begin(), other.end(), &t), other.end());
    }
    if (t.owner_ != this) timers_.push_back(&t);
    t.owner_ = this;
    t.enabled_ = false;
    t.setEnabled(enabled);
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    if (on) due_ = platform::tickCount() + std::uint64_t(std::max(interval, 0));
}

void Window::load() {
    if (loaded_) return;
    loaded_ = true;
    // Timers that are on start their first period now, as they would on a freshly
    // created window; onLoad may still switch them.
    for (Timer* t : timers_)
        if (t->enabled_) t->setEnabled(true);
    invalidate();
    if (onLoad) onLoad();
}

void Window::unload() {
    if (!loaded_) return;
    hide();
    loaded_ = false;
    focus_ = nullptr;
    pressed_ = nullptr;
    if (onUnload) onUnload();
}

void Window::show() {
    load();
    if (!loaded_) return;  // onLoad unloaded it again
    visible_ = true;
    if (!focus_ || !focus_->takesFocus() || !focus_->visible || !focus_->enabled) {
        auto order = tabOrder();
        focus_ = order.empty() ? nullptr : order.front();
    }
    invalidate();
    App::instance().bringToFront(*this);
}

void Window::hide() {
    if (!visible_) return;
    visible_ = false;
    pressed_ = nullptr;
    App::instance().topChanged();
}

void Window::setFocus(Control* c) {
    if (c && (c->owner_ != this || !c->takesFocus())) return;
    if (focus_ == c) return;
    focus_ = c;
    invalidate();
    if (c) c->gotFocus(false);
}

// The background goes only where no opaque control will paint over it: a match fills
// most of the window with its play surface and panel every frame.
void Window::fillBackground(Surface& dst) {
    std::vector<Rect> covers;
    for (Control* c : controls_)
        if (c->visible && c->opaque() && c->rect.w > 0 && c->rect.h > 0) covers.push_back(c->rect);
    if (covers.empty()) {
        dst.fillRect(Rect{0, 0, clientWidth, clientHeight}, backColour);
        return;
    }
    std::vector<std::pair<int, int>> spans;  // covered [from, to) of one row
    for (int y = 0; y < clientHeight; ++y) {
        spans.clear();
        for (const Rect& r : covers)
            if (y >= r.y && y < r.y + r.h) spans.emplace_back(r.x, r.x + r.w);
        std::sort(spans.begin(), spans.end());
        int x = 0;
        for (auto [from, to] : spans) {
            if (from > x) dst.fillRect(Rect{x, y, std::min(from, clientWidth) - x, 1}, backColour);
            x = std::max(x, to);
            if (x >= clientWidth) break;
        }
        if (x < clientWidth) dst.fillRect(Rect{x, y, clientWidth - x, 1}, backColour);
    }
}

void Window::paint(Surface& dst) {
    fillBackground(dst);
    for (Control* c : controls_) {
        c->paintedVisible_ = c->visible;
        if (c->visible) c->paint(dst, c == focus_ && visible_);
    }
    dirty_ = false;
}

bool Window::paintPart(Surface& dst, const Rect& clip) {
    const Rect part = platform::intersect(clip, Rect{0, 0, clientWidth, clientHeight});
    if (platform::isEmpty(part)) return true;
    bool covered = false;  // an opaque control paints every pixel of the part
    for (Control* c : controls_)
        if (c->visible && c->opaque() && platform::intersect(part, c->rect) == part) covered = true;
    if (!covered) dst.fillRect(part, backColour);
    for (Control* c : controls_)
        if (c->visible && !platform::isEmpty(platform::intersect(part, c->rect)) &&
            !c->paintPart(dst, part, c == focus_ && visible_))
            return false;
    return true;
}

bool Window::lookChanged() const {
    if (dirty_) return true;
    for (const Control* c : controls_)
        if (c->visible != c->paintedVisible_ || (c->visible && c->lookChanged())) return true;
    return false;
}

std::vector<Control*> Window::tabOrder() const {
    std::vector<Control*> v;
    for (Control* c : controls_)
        if (c->visible && c->enabled && c->tabStop()) v.push_back(c);
    std::stable_sort(v.begin(), v.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
    return v;
}

void Window::moveFocus(bool backwards) {
    auto order = tabOrder();
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focus_);
    std::size_t n = order.size(), i;
    if (it == order.end()) i = backwards ? n - 1 : 0;
    else i = (std::size_t(it - order.begin()) + (backwards ? n - 1 : 1)) % n;
    focus_ = order[i];
    invalidate();
    focus_->gotFocus(true);
}

Control* Window::controlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        Control* c = *it;
        if (c->visible && c->enabled && c->rect.contains(x, y)) return c;
    }
    return nullptr;
}

// ---- input -------------------------------------------------------------------------------

bool Window::keyDown(const KeyEvent& e) {
    if (e.keyCode == vk::Tab && !wantsTab && !e.ctrl && !e.alt) {
        moveFocus(e.shift);
        return true;
    }
    if (onKeyDown && onKeyDown(e)) return true;
    // The handler may have hidden this window or moved the focus; look again.
    Control* f = focus_;
    if (f && visible_ && f->visible && f->enabled && f->keyDown(e)) invalidate();
    return false;
}

void Window::controller(const InputEvent& e) {
    if (onController && onController(e)) return;
    // On the screens B and Back do what Escape does.
    bool back = e.control == platform::pad::B || e.control == platform::pad::Back;
    if (e.kind == InputEvent::Kind::ControllerButtonDown && back) {
        KeyEvent esc;
        esc.keyCode = vk::Escape;
        esc.scancode = platform::scancode::Escape;
        keyDown(esc);
        invalidate();
    }
}

void Window::keyUp(const KeyEvent& e) {
    if (onKeyUp) onKeyUp(e);
}

void Window::textInput(const std::string& utf8) {
    Control* f = focus_;
    if (f && f->visible && f->enabled) {
        f->textInput(utf8);
        invalidate();
    }
}

void Window::mouseMove(int x, int y) {
    if (Control* p = pressed_) {
        // While the button is held the pressed control follows the mouse, like a capture.
        p->mouseDrag(x - p->rect.x, y - p->rect.y);
        if (p->onMouseMove) p->onMouseMove(x - p->rect.x, y - p->rect.y);
        return;
    }
    if (Control* c = controlAt(x, y)) {
        if (c->onMouseMove) c->onMouseMove(x - c->rect.x, y - c->rect.y);
    } else if (onMouseMove) {
        onMouseMove(x, y);
    }
}

void Window::mouseDown(int x, int y) {
    Control* c = controlAt(x, y);
    pressed_ = c;
    if (!c) return;
    if (c->takesFocus()) setFocus(c);
    c->mouseDown(x - c->rect.x, y - c->rect.y);
    invalidate();
}

void Window::mouseUp(int x, int y) {
    Control* c = pressed_;
    // Cleared first: a click handler may run a whole match inside nested doEvents.
    pressed_ = nullptr;
    if (!c || c->owner_ != this) return;
    // A click needs the release over the same control (a disabled one on top lets it through).
    bool inside = controlAt(x, y) == c;
    invalidate();
    c->mouseUp(x - c->rect.x, y - c->rect.y, inside);
}

}  // namespace tk
