// The application object: the stacking order of the windows, doEvents and the main loop,
// presenting the top window (and a dialog over the screen beneath it), and the modal
// dialogs and boxes.
#include <algorithm>

#include "platform/clock.h"
#include "platform/damage.h"
#include "toolkit/keys.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_dialog.h"
#include "toolkit/toolkit_look.h"

namespace tk {
namespace {

// Stands in until a backend is installed: no input, nothing shown, questions answered No.
class NullBackend : public Backend {
public:
    bool pollEvent(InputEvent&) override { return false; }
    void waitEvent(int timeoutMs) override {
        platform::sleepUntil(platform::tickCount() + std::uint64_t(std::max(timeoutMs, 0)));
    }
    void setLogicalSize(int, int) override {}
    void present(const Surface&) override {}
    void setCaption(const std::string&) override {}
    void setTopmost(bool) override {}
    void showCursor(bool) override {}
    int desktopWidth() override { return 1024; }
    int desktopHeight() override { return 768; }
    bool drawsBoxes() override { return false; }  // nobody could answer them
};

// Never destroyed: windows that are globals may still ask for it while the program ends.
NullBackend& nullBackend() {
    static NullBackend* b = new NullBackend;
    return *b;
}

// The longest the main loop sleeps without looking at the clock again.
constexpr int kMaxWaitMs = 100;

bool contains(const std::vector<Window*>& v, const Window* w) {
    return std::find(v.begin(), v.end(), w) != v.end();
}

}  // namespace

std::string Backend::keyName(int scancode) { return platform::scancodeName(scancode); }

MsgResult Backend::messageBox(const std::string&, const std::string&, MsgButtons b, MsgIcon) {
    return b == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
}

App& App::instance() {
    static App app;
    return app;
}

void App::setBackend(Backend* backend) {
    backend_ = backend;
    osCaption_.clear();
    presented_ = nullptr;
    Backend& b = this->backend();
    b.setLogicalSize(logicalW_, logicalH_);
    osTopmost_ = false;
    b.setTopmost(false);
    syncTopmost();
    topChanged();
}

Backend& App::backend() { return backend_ ? *backend_ : nullBackend(); }

// ---- stacking order ----------------------------------------------------------------------

void App::adopt(Window& w) {
    if (!contains(all_, &w)) all_.push_back(&w);
}

bool App::alive(const Window* w) const {
    return std::find(all_.begin(), all_.end(), w) != all_.end();
}

void App::forget(Window& w) {
    all_.erase(std::remove(all_.begin(), all_.end(), &w), all_.end());
    order_.erase(std::remove(order_.begin(), order_.end(), &w), order_.end());
    if (presented_ == &w) presented_ = nullptr;
    topChanged();
}

void App::bringToFront(Window& w) {
    order_.erase(std::remove(order_.begin(), order_.end(), &w), order_.end());
    // The front of its band: a topmost window goes first, an ordinary one after the last
    // topmost window.
    auto pos = order_.begin();
    if (!w.topmost_)
        pos = std::find_if(order_.begin(), order_.end(), [](Window* o) { return !o->topmost_; });
    order_.insert(pos, &w);
    topChanged();
}

void App::makeTopmost(Window& w) {
    w.topmost_ = true;
    bringToFront(w);
}

void App::makeNotTopmost(Window& w) {
    w.topmost_ = false;
    bringToFront(w);
}

Window* App::topWindow() const {
    for (Window* w : order_)
        if (w->visible_) return w;
    return nullptr;
}

void App::topChanged() {
    syncTopmost();
    Window* top = topWindow();
    if (top && top->caption != osCaption_) {
        osCaption_ = top->caption;
        backend().setCaption(osCaption_);
    }
}

// The OS window stays above the desktop while the window it shows is a topmost one, and
// never while a modal box must be seen above it.
void App::syncTopmost() {
    Window* top = topWindow();
    bool want = !modal_ && top && top->topmost_;
    if (want != osTopmost_) {
        osTopmost_ = want;
        backend().setTopmost(want);
    }
}

// ---- the event loop ----------------------------------------------------------------------

void App::deliver(const DeliveredEvent& d) {
    if (recording_) recording_->push_back(d);
}

void App::dispatch(const InputEvent& e) {
    using K = InputEvent::Kind;
    if (e.kind == K::Quit) {
        quit_ = true;
        if (Window* top = topWindow(); top && top->onClose) top->onClose();
        return;
    }
    if (swallowed(e)) return;
    noteDialogInput(e);
    // A key the window took (Escape on a screen, a hot key) types nothing into the focused
    // box: its text follows the press straight away.
    bool swallow = swallowText_;
    swallowText_ = false;
    Window* top = topWindow();
    if (!top) {
        bool plugged = e.kind == K::ControllerAdded || e.kind == K::ControllerRemoved;
        if (plugged && onDeviceChange) onDeviceChange(e);
        return;
    }
    switch (e.kind) {
    case K::KeyDown: swallowText_ = top->keyDown(e.key); break;
    case K::KeyUp: top->keyUp(e.key); break;
    case K::Text:
        if (!swallow) top->textInput(e.text);
        break;
    case K::MouseMove: top->mouseMove(e.x - top->screenX, e.y - top->screenY); break;
    case K::MouseDown: top->mouseDown(e.x - top->screenX, e.y - top->screenY); break;
    case K::MouseUp: top->mouseUp(e.x - top->screenX, e.y - top->screenY); break;
    case K::FocusLost:
        if (top->onFocusLost) top->onFocusLost();
        break;
    case K::Quit: break;
    default: break;
    }
    if (e.isController()) {
        top->controller(e);
        bool plugged = e.kind == K::ControllerAdded || e.kind == K::ControllerRemoved;
        if (plugged && onDeviceChange) onDeviceChange(e);
    }
}

bool App::fireDueTimers() {
    if (!modals_.empty()) return false;  // the screens wait while a dialog is up
    // A snapshot, checked again before each timer fires: a handler may unload a window,
    // stop a timer, destroy a window or run doEvents itself.
    std::vector<std::pair<Window*, Timer*>> due;
    std::uint64_t now = platform::tickCount();
    for (Window* w : all_)
        if (w->loaded_)
            for (Timer* t : w->timers_)
                if (t->enabled_ && t->due_ <= now) due.emplace_back(w, t);
    bool fired = false;
    for (auto [w, t] : due) {
        if (!contains(all_, w) || !w->loaded_) continue;
        if (std::find(w->timers_.begin(), w->timers_.end(), t) == w->timers_.end()) continue;
        now = platform::tickCount();
        if (!t->enabled_ || t->due_ > now) continue;
        t->due_ = now + std::uint64_t(std::max(t->interval, 1));  // missed periods are dropped
        DeliveredEvent d;
        d.pass = pass_, d.tick = now, d.kind = DeliveredEvent::Kind::Timer;
        d.timer = w->caption + "/" + t->name;
        deliver(d);
        fired = true;
        if (t->onTimer) t->onTimer();
    }
    return fired;
}

// A dialog that has just closed leaves what else has arrived to the loop outside it, where
// the screen beneath gets it, or not, as a screen should.
bool App::dialogClosed() const { return !modals_.empty() && !modals_.back()->isVisible(); }

void App::doEvents() {
    ++pass_;
    Backend& b = backend();
    InputEvent e;
    bool any = false;
    while (!dialogClosed() && b.pollEvent(e)) {
        any = true;
        DeliveredEvent d;
        d.pass = pass_, d.tick = platform::tickCount(), d.input = e;
        deliver(d);
        dispatch(e);
    }
    bool fired = fireDueTimers();
    presentIfChanged(any || fired);
}

int App::msUntilNextTimer() const {
    std::uint64_t now = platform::tickCount();
    long long best = -1;
    for (Window* w : all_) {
        if (!w->loaded_) continue;
        for (Timer* t : w->timers_) {
            if (!t->enabled_) continue;
            long long left = t->due_ > now ? (long long)(t->due_ - now) : 0;
            if (best < 0 || left < best) best = left;
        }
    }
    return int(best);
}

void App::run() {
    while (true) {
        doEvents();
        if (quit_) break;
        int wait = msUntilNextTimer();
        if (wait < 0 || wait > kMaxWaitMs) wait = kMaxWaitMs;
        waitForNextPass(wait);
    }
}

void App::waitForNextPass(int ms) {
    const Window* top = topWindow();
    if (!top || !top->presentsItself) {
        backend().waitEvent(ms);
        return;
    }
    const std::uint64_t due = platform::tickCount() + std::uint64_t(std::max(ms, 0));
    if (busyWait_) {
        while (platform::tickCount() < due) {
        }
        return;
    }
    if (top->idleUntil) return top->idleUntil(due);
    platform::sleepUntil(due);
}

// ---- drawing -----------------------------------------------------------------------------

void App::composeInto(Surface& dst) {
    if (dst.width() != logicalW_ || dst.height() != logicalH_) dst = Surface(logicalW_, logicalH_, 0);
    Window* top = topWindow();
    compose(dst, top);
}

Surface App::composeWhole() {
    Surface whole;
    composeInto(whole);
    return whole;
}

// The whole window is composed, and the window is sent what differs from the frame it
// has: nothing for a screen that did not change, everything for a screen just shown (or
// after a message box the system may have drawn over it).
void App::present() {
    Window* top = topWindow();
    const bool sameScreen = top == presented_ && canvas_.width() == logicalW_ &&
                            canvas_.height() == logicalH_;
    composeInto(scratch_);
    std::swap(canvas_, scratch_);
    presented_ = top;
    if (!sameScreen) {
        backend().present(canvas_);
    } else {
        std::vector<Rect> changed = platform::mergeRects(platform::differingRects(scratch_, canvas_), 16);
        if (changed.empty()) return;
        backend().presentChanged(canvas_, changed);
    }
    checkPresented();
}

void App::present(const std::vector<Rect>& changed) {
    Window* top = topWindow();
    const bool sameScreen = top && top == presented_ && canvas_.width() == logicalW_ &&
                            canvas_.height() == logicalH_;
    if (!sameScreen || top->lookChanged()) return present();
    const Rect screen{0, 0, logicalW_, logicalH_};
    std::vector<Rect> parts;
    for (const Rect& r : changed) {
        const Rect part = platform::intersect(r, screen);
        if (platform::isEmpty(part)) continue;
        if (!top->paintPart(canvas_, part)) {
            presented_ = nullptr;  // the canvas is half drawn: send it all
            return present();
        }
        parts.push_back(part);
    }
    if (parts.empty()) return;
    backend().presentChanged(canvas_, parts);
    checkPresented();
}

// The developers' check: the frame sent must be what a whole composition gives, and the
// window must show it as a whole present would.
void App::checkPresented() {
    if (!presentCheck_) return;
    ++presentsChecked_;
    Surface whole = composeWhole();
    std::vector<Rect> wrong = platform::differingRects(whole, canvas_);
    if (!wrong.empty()) {
        const Rect& r = wrong.front();
        presentCheck_("the frame sent differs from a whole composition in " + std::to_string(r.w) +
                      " x " + std::to_string(r.h) + " at " + std::to_string(r.x) + ", " +
                      std::to_string(r.y) + " (frame " + std::to_string(presentsChecked_) + ")");
        return;
    }
    std::string where;
    if (!backend().shows(canvas_, where))
        presentCheck_("the window differs from a whole present: " + where + " (frame " +
                      std::to_string(presentsChecked_) + ")");
}

// A dialog lies over what was on the screen when it opened (kept, dimmed); a screen is
// drawn as it is.
void App::compose(Surface& dst, Window* top) {
    if (!top) return dst.fill(0);
    auto it = std::find(modals_.begin(), modals_.end(), top);
    if (it == modals_.end()) {
        // Only what the window does not cover needs clearing.
        if (top->clientWidth < logicalW_ || top->clientHeight < logicalH_) dst.fill(0);
        top->paint(dst);
        return;
    }
    const Surface& under = backdrops_[std::size_t(it - modals_.begin())];
    blitCopy(dst, 0, 0, under);
    // The dialog is drawn on a copy of what lies beneath it, so its rounded corners and
    // its shadow fall on the screen.
    Surface own(top->clientWidth, top->clientHeight, 0);
    blitCopy(own, 0, 0, under, top->screenX, top->screenY, top->clientWidth, top->clientHeight);
    top->paint(own);
    blitCopy(dst, top->screenX, top->screenY, own);
}

// Handlers may change a control's fields without invalidating, so a window that received
// an event is drawn again; a window that presents itself is left to do so.
void App::presentIfChanged(bool eventsArrived) {
    Window* top = topWindow();
    bool changed = top != presented_;
    if (!changed && top) {
        if (top->presentsItself) return;
        changed = top->dirty_ || eventsArrived;
    }
    if (changed) present();
}

void App::setLogicalSize(int w, int h) {
    if (w <= 0 || h <= 0) return;  // a size no screen can show: keep the one in force
    logicalW_ = w, logicalH_ = h;
    backend().setLogicalSize(w, h);
    presented_ = nullptr;
}

// ---- modal boxes -------------------------------------------------------------------------

MsgResult App::messageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                          MsgIcon icon) {
    if (backend().drawsBoxes()) {
        MessageBoxDialog box(text, title, buttons, icon, logicalW_, logicalH_);
        runModal(box);
        return box.result();
    }
    bool wasModal = modal_;
    modal_ = true;
    syncTopmost();
    MsgResult r = backend().messageBox(text, title, buttons, icon);
    modal_ = wasModal;
    syncTopmost();
    presented_ = nullptr;  // the OS may have painted over the window
    return r;
}

void App::runModal(Window& dialog) {
    if (!dialog.isDialog()) return;
    Window* under = topWindow();
    // The screen beneath loses the keyboard to the dialog: whatever it holds is let go.
    if (under && under->onFocusLost) under->onFocusLost();
    Surface backdrop(logicalW_, logicalH_, 0);
    compose(backdrop, topWindow());
    look::dim(backdrop, Rect{0, 0, logicalW_, logicalH_}, 0.45);
    dialog.screenX = std::max(0, (logicalW_ - dialog.clientWidth) / 2);
    dialog.screenY = std::max(0, (logicalH_ - dialog.clientHeight) / 2);
    dialog.topmost_ = under && under->topmost_;
    modals_.push_back(&dialog);
    backdrops_.push_back(std::move(backdrop));
    std::size_t depth = modals_.size();
    dialog.show();
    present();  // seen at once, before any input is looked at
    while (dialog.isVisible() && !quit_) {
        doEvents();
        if (!dialog.isVisible() || quit_) break;
        // Only input wakes a dialog: no timer runs while it is up.
        backend().waitEvent(kMaxWaitMs);
    }
    dialog.hide();
    order_.erase(std::remove(order_.begin(), order_.end(), &dialog), order_.end());
    modals_.resize(depth - 1);
    backdrops_.resize(depth - 1);
    // What was pressed in the dialog and is still held stays the dialog's.
    if (modals_.empty()) {
        swallowKeys_.insert(swallowKeys_.end(), heldInDialog_.begin(), heldInDialog_.end());
        swallowButtons_.insert(swallowButtons_.end(), heldButtonsInDialog_.begin(),
                               heldButtonsInDialog_.end());
        heldInDialog_.clear();
        heldButtonsInDialog_.clear();
    }
    presented_ = nullptr;
    topChanged();
}

namespace {

long long buttonKey(const InputEvent& e) { return (long long)e.device << 8 | e.control; }

template <class T>
bool take(std::vector<T>& v, T x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

}  // namespace

// Presses and releases while a dialog is up: a press is remembered until its release.
void App::noteDialogInput(const InputEvent& e) {
    if (modals_.empty()) return;
    using K = InputEvent::Kind;
    if (e.kind == K::KeyDown && !e.key.repeat && e.key.scancode) {
        take(swallowKeys_, e.key.scancode);
        if (std::find(heldInDialog_.begin(), heldInDialog_.end(), e.key.scancode) == heldInDialog_.end())
            heldInDialog_.push_back(e.key.scancode);
    } else if (e.kind == K::KeyUp) {
        take(heldInDialog_, e.key.scancode);
    } else if (e.kind == K::ControllerButtonDown) {
        take(swallowButtons_, buttonKey(e));
        heldButtonsInDialog_.push_back(buttonKey(e));
    } else if (e.kind == K::ControllerButtonUp) {
        take(heldButtonsInDialog_, buttonKey(e));
    }
}

// After a dialog has closed, the releases (and repeats) of what was pressed in it.
bool App::swallowed(const InputEvent& e) {
    using K = InputEvent::Kind;
    if (!modals_.empty()) return false;
    switch (e.kind) {
    case K::KeyUp: return take(swallowKeys_, e.key.scancode);
    case K::KeyDown:
        if (!e.key.repeat) take(swallowKeys_, e.key.scancode);  // pressed anew: it counts
        return e.key.repeat && std::find(swallowKeys_.begin(), swallowKeys_.end(),
                                          e.key.scancode) != swallowKeys_.end();
    case K::ControllerButtonUp: return take(swallowButtons_, buttonKey(e));
    case K::ControllerButtonDown: take(swallowButtons_, buttonKey(e)); return false;
    case K::ControllerRemoved:
        swallowButtons_.erase(std::remove_if(swallowButtons_.begin(), swallowButtons_.end(),
                                             [&](long long b) { return (b >> 8) == e.device; }),
                              swallowButtons_.end());
        return false;
    default: return false;
    }
}

void App::showCursor(bool on) { backend().showCursor(on); }

}  // namespace tk
