// The scripted backend and the per-test session.
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "toolkit/keys.h"
#include "platform/sound.h"

namespace headless {

using tk::InputEvent;

// ---- HeadlessBackend ---------------------------------------------------------------------

void HeadlessBackend::push(const InputEvent& e, std::uint64_t atTick) {
    // The event goes in before the first one with a later tick, so events that share a tick are
    // delivered in the order they were pushed.
    auto pos = std::find_if(script_.begin(), script_.end(),
                            [&](const Scripted& s) { return s.tick > atTick; });
    script_.insert(pos, Scripted{atTick, e});
}

void HeadlessBackend::replay(const std::vector<tk::DeliveredEvent>& recorded) {
    // Only recorded input is fed back, each event at the tick it was delivered; other kinds of
    // recorded delivery are skipped.
    for (const auto& d : recorded)
        if (d.kind == tk::DeliveredEvent::Kind::Input) push(d.input, d.tick);
}

bool HeadlessBackend::inputDue() const {
    // Compared with the installed clock, which a Session sets to its TestClock, so input becomes
    // due only as scripted time passes.
    return !script_.empty() && script_.front().tick <= platform::tickCount();
}

bool HeadlessBackend::pollEvent(InputEvent& e) {
    if (!inputDue()) return false;
    e = std::move(script_.front().event);
    script_.pop_front();
    return true;
}

// Time only passes when someone waits: straight to the next scripted event or the timeout.
void HeadlessBackend::waitEvent(int timeoutMs) {
    std::uint64_t now = platform::tickCount();
    std::uint64_t until = now + std::uint64_t(std::max(timeoutMs, 0));
    // The wait ends at the next scripted tick when that comes before the timeout, and never before
    // now. At 1000 with a timeout of 50 and an event at 1020 it sleeps to 1020; an event already
    // due at 990 leaves time at 1000.
    if (!script_.empty()) until = std::min(until, std::max(script_.front().tick, now));
    platform::sleepUntil(until);
}

void HeadlessBackend::setLogicalSize(int w, int h) {
    logicalW_ = w;
    logicalH_ = h;
}

void HeadlessBackend::present(const tk::Surface& frame) {
    frame_ = frame;
    ++presents_;
    if (onPresent) onPresent(frame_);
}

tk::MsgResult HeadlessBackend::messageBox(const std::string& text, const std::string& title,
                                          tk::MsgButtons buttons, tk::MsgIcon icon) {
    boxes.push_back(ShownBox{text, title, buttons, icon, topmost_});
    // With no scripted answer, a YesNo box is answered No and any other box Ok.
    tk::MsgResult fallback = buttons == tk::MsgButtons::YesNo ? tk::MsgResult::No : tk::MsgResult::Ok;
    if (answers.empty()) return fallback;
    tk::MsgResult r = answers.front();
    // An answer is taken even for an OK box, so each box shown uses up one scripted answer.
    answers.pop_front();
    // A scripted Yes to an OK box is still just OK.
    if (buttons == tk::MsgButtons::Ok) return tk::MsgResult::Ok;
    // On the remaining boxes a scripted Ok stands for Yes.
    return r == tk::MsgResult::Ok ? tk::MsgResult::Yes : r;
}

bool HeadlessBackend::rumble(int device, double strength, int ms) {
    // Only devices a test listed in rumbleDevices can rumble; for any other device the call
    // returns false and records nothing.
    if (std::find(rumbleDevices.begin(), rumbleDevices.end(), device) == rumbleDevices.end())
        return false;
    rumbles.push_back(Rumble{device, strength, ms});
    return true;
}

// ---- Session -----------------------------------------------------------------------------

Session::Session(std::uint64_t startTick) : clock(startTick) {
    // Clock, sound and app state are set before the backend is attached: recording is set to
    // nullptr, the quit flag is cleared and the size is fixed at 1024 by 768.
    platform::setClock(&clock);
    platform::setSoundDevice(platform::makeSilentDevice());
    tk::App& app = tk::app();
    app.record(nullptr);
    app.clearQuit();
    app.setLogicalSize(1024, 768);
    app.setBackend(&backend);
}

Session::~Session() {
    tk::App& app = tk::app();
    app.record(nullptr);
    app.onDeviceChange = nullptr;
    // The backend is detached first, and the system clock comes back last.
    app.setBackend(nullptr);
    app.clearQuit();
    platform::setSoundDevice(platform::makeSilentDevice());
    platform::setClock(nullptr);
}

// Script time never lags the clock. After runFor has moved the clock from 1000 to 1500, the next
// events pushed land at 1500 and not back at 1000.
std::uint64_t Session::scriptTick() { return std::max(script_, clock.now()); }

Session& Session::wait(int ms) {
    // A negative wait counts as zero. Only the tick that later pushes use moves; the clock itself
    // does not.
    script_ = scriptTick() + std::uint64_t(std::max(ms, 0));
    return *this;
}

Session& Session::push(InputEvent e) {
    backend.push(e, scriptTick());
    return *this;
}

static InputEvent keyEvent(InputEvent::Kind kind, int vk, bool shift, bool ctrl, bool alt) {
    InputEvent e;
    e.kind = kind;
    e.key.keyCode = vk;
    e.key.scancode = platform::scancodeOfVirtualKey(vk);
    e.key.shift = shift, e.key.ctrl = ctrl, e.key.alt = alt;
    return e;
}

Session& Session::keyDown(int vk, bool shift, bool ctrl, bool alt) {
    return push(keyEvent(InputEvent::Kind::KeyDown, vk, shift, ctrl, alt));
}

Session& Session::keyUp(int vk, bool shift, bool ctrl, bool alt) {
    return push(keyEvent(InputEvent::Kind::KeyUp, vk, shift, ctrl, alt));
}

Session& Session::keyRepeat(int vk) {
    InputEvent e = keyEvent(InputEvent::Kind::KeyDown, vk, false, false, false);
    e.key.repeat = true;
    return push(e);
}

// Down and up share one tick and arrive in that order, because push keeps events of one tick in
// the order they came.
Session& Session::key(int vk, bool shift) { return keyDown(vk, shift).keyUp(vk, shift); }

Session& Session::typeText(const std::string& utf8) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = utf8;
    return push(e);
}

static InputEvent mouseEvent(InputEvent::Kind kind, int x, int y) {
    InputEvent e;
    e.kind = kind;
    e.x = x, e.y = y;
    return e;
}

Session& Session::moveMouse(int x, int y) { return push(mouseEvent(InputEvent::Kind::MouseMove, x, y)); }
Session& Session::mouseDown(int x, int y) { return push(mouseEvent(InputEvent::Kind::MouseDown, x, y)); }
Session& Session::mouseUp(int x, int y) { return push(mouseEvent(InputEvent::Kind::MouseUp, x, y)); }

// Move, down and up all land on the same tick, in that order.
Session& Session::click(int x, int y) { return moveMouse(x, y).mouseDown(x, y).mouseUp(x, y); }

Session& Session::focusLost() {
    InputEvent e;
    e.kind = InputEvent::Kind::FocusLost;
    return push(e);
}

static InputEvent controllerEvent(InputEvent::Kind kind, int device, int control, int value) {
    InputEvent e;
    e.kind = kind;
    e.device = device, e.control = control, e.value = value;
    return e;
}

Session& Session::controllerAdded(int device, const std::string& name, const std::string& guid) {
    InputEvent e = controllerEvent(InputEvent::Kind::ControllerAdded, device, 0, 0);
    e.text = name;
    e.guid = guid;
    return push(e);
}

Session& Session::controllerRemoved(int device) {
    return push(controllerEvent(InputEvent::Kind::ControllerRemoved, device, 0, 0));
}

Session& Session::button(int device, int button, bool down) {
    using K = InputEvent::Kind;
    return push(controllerEvent(down ? K::ControllerButtonDown : K::ControllerButtonUp, device,
                                button, 0));
}

Session& Session::axis(int device, int axis, int value) {
    return push(controllerEvent(InputEvent::Kind::ControllerAxis, device, axis, value));
}

Session& Session::closeWindow() {
    InputEvent e;
    e.kind = InputEvent::Kind::Quit;
    return push(e);
}

void Session::runFor(int ms) {
    tk::App& app = tk::app();
    std::uint64_t end = clock.now() + std::uint64_t(std::max(ms, 0));
    while (true) {
        // Events are handled before the end is checked, so runFor(0) still delivers everything
        // already due.
        app.doEvents();
        if (app.quitting() || clock.now() >= end) break;
        int wait = app.msUntilNextTimer();
        int left = int(end - clock.now());
        // The wait is cut to the time left, and a negative reply from the app is also replaced by
        // the time left, so no sleep reaches past end.
        if (wait < 0 || wait > left) wait = left;
        // On the TestClock this moves time forward, to the next scripted event when that comes
        // first.
        backend.waitEvent(wait);
    }
}

void Session::settle() {
    // Handles events again while scripted input is already due, without moving the clock, and
    // stops once the app is quitting.
    do tk::app().doEvents();
    while (backend.inputDue() && !tk::app().quitting());
}

}  // namespace headless
