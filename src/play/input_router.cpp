/*
 * Turns raw key, button and axis events into press and release actions appended to a RoutedInput,
 * along with the Escape request flag. It keeps what is held so that releases can be matched: held_
 * for keys, and one PadState per connected controller for its D-pad bits, stick direction and
 * trigger. controllers_ and pads_ are added and removed together. fill() assigns controllers to
 * players whenever the set of controllers or the device choices change.
 */
#include "play/input_router.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/controller.h"
#include "toolkit/keys.h"

namespace play {
namespace {

namespace pad = platform::pad;

// KeyBindings indexes a five-wide array with an Action's value, so the values run from 0 to 4 and
// each mask fits the uint8_t dpad.
constexpr int bit(Action a) { return 1 << static_cast<int>(a); }

// The D-pad button's steering action, or -1.
int dpadAction(int button) {
    switch (button) {
        case pad::DpadUp: return static_cast<int>(Action::Up);
        case pad::DpadDown: return static_cast<int>(Action::Down);
        case pad::DpadLeft: return static_cast<int>(Action::Left);
        case pad::DpadRight: return static_cast<int>(Action::Right);
        default: return -1;
    }
}

// The one direction the stick points in, or -1 inside the dead zone. Only the stronger
// axis counts; a tie goes to the horizontal one.
int stickAction(int x, int y) {
    int ax = std::abs(x), ay = std::abs(y);
    // Example: x=-9000, y=3000 gives ax 9000 ≥ 8192 and ax ≥ ay, so Left. x=5000, y=5000 stays
    // below the dead zone and gives -1.
    if (std::max(ax, ay) < InputRouter::kStickDeadZone) return -1;
    if (ax >= ay) return static_cast<int>(x > 0 ? Action::Right : Action::Left);
    return static_cast<int>(y > 0 ? Action::Down : Action::Up);
}

}  // namespace

// ---- keys --------------------------------------------------------------------------------

void InputRouter::keyDown(int scancode, bool repeat, RoutedInput& out) {
    // Reserved scancodes never reach the bindings or the Escape check.
    if (platform::isReservedScancode(scancode)) return;
    auto b = bindings_->find(scancode);
    if (!b) {
        // Escape asks only when it is unbound and not an auto-repeat; a bound Escape acts as its
        // action instead.
        if (scancode == platform::scancode::Escape && !repeat) out.escapeAsked = true;
        return;
    }
    PlayerAction a{b->player, b->action, true};
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const HeldKey& h) { return h.scancode == scancode; });
    // Each scancode is stored once, so an auto-repeat presses again but adds no second entry.
    if (it == held_.end()) held_.push_back({scancode, a});
    press(a.player, a.action, out);
}

void InputRouter::keyUp(int scancode, RoutedInput& out) {
    auto it = std::find_if(held_.begin(), held_.end(),
                           [&](const HeldKey& h) { return h.scancode == scancode; });
    if (it != held_.end()) {
        // The action it was pressed for, even if the bindings changed meanwhile.
        PlayerAction a = it->action;
        held_.erase(it);
        let(a.player, a.action, out);
        return;
    }
    // A key held down since before the match lets go of its action too.
    if (auto b = bindings_->find(scancode)) let(b->player, b->action, out);
}

void InputRouter::let(int player, Action a, RoutedInput& out) {
    // Fire releases are never emitted, so a held fire key only produces presses.
    if (a != Action::Fire) out.actions.push_back({player, a, false});
}

// ---- controllers -------------------------------------------------------------------------

InputRouter::PadState* InputRouter::pad(int id) {
    for (PadState& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

int InputRouter::playerOf(int controllerId) const {
    for (const auto& c : controllers_)
        if (c.id == controllerId) return c.player;
    // An unknown id and an unassigned controller both give 0, and button() and axis() ignore both.
    return 0;
}

int InputRouter::controllerOf(int player) const {
    for (const auto& c : controllers_)
        if (c.player == player) return c.id;
    return -1;
}

void InputRouter::controllerAdded(int id, const std::string& guid, const std::string& name) {
    if (pad(id)) return;  // told twice
    controllers_.push_back({id, guid, name, 0});
    pads_.push_back(PadState{id});
    fill();
}

void InputRouter::controllerRemoved(int id, RoutedInput& out) {
    // Releasing comes first, because releaseDevice needs the pad and its player to know what to
    // let go of.
    releaseDevice(id, out);
    std::erase_if(controllers_, [&](const ConnectedController& c) { return c.id == id; });
    std::erase_if(pads_, [&](const PadState& p) { return p.id == id; });
    fill();  // a spare controller takes over
}

void InputRouter::reassign() {
    for (auto& c : controllers_) c.player = 0;
    fill();
}

// A player who chose a controller gets the first free one of that make and model; then
// players on Auto get the first free ones in the order they were connected, blue first.
void InputRouter::fill() {
    // A player who already has a controller is skipped. Otherwise the player takes the first
    // unassigned controller in connection order, matching the GUID when one is given.
    auto give = [&](int player, const std::string* guid) {
        if (controllerOf(player) >= 0) return;
        for (auto& c : controllers_)
            if (c.player == 0 && (!guid || c.guid == *guid)) {
                c.player = player;
                return;
            }
    };
    using K = DeviceChoice::Kind;
    // Chosen controllers go first so an Auto player cannot take one another player chose. Example:
    // blue Auto, yellow chose G, connected [G, H]; yellow gets G, then blue gets H.
    for (int p = 1; p <= 2; ++p)
        if (bindings_->device(p).kind == K::Controller) give(p, &bindings_->device(p).guid);
    for (int p = 1; p <= 2; ++p)
        if (bindings_->device(p).kind == K::Auto) give(p, nullptr);
}

void InputRouter::button(int id, int button, bool down, RoutedInput& out) {
    PadState* p = pad(id);
    int player = playerOf(id);
    if (!p || player == 0) return;
    if (button == pad::Start) {
        if (down) out.escapeAsked = true;
        return;
    }
    if (button == pad::A) {
        // A fires on the press only; its release emits nothing.
        if (down) press(player, Action::Fire, out);
        return;
    }
    int a = dpadAction(button);
    if (a < 0) return;
    Action action = static_cast<Action>(a);
    bool held = (p->dpad & bit(action)) != 0;
    // A repeated down or up for the same direction is dropped, so each D-pad press and release is
    // emitted once.
    if (down == held) return;
    p->dpad = static_cast<std::uint8_t>(down ? p->dpad | bit(action) : p->dpad & ~bit(action));
    if (down) press(player, action, out);
    else let(player, action, out);
}

void InputRouter::axis(int id, int axis, int value, RoutedInput& out) {
    PadState* p = pad(id);
    int player = playerOf(id);
    if (!p || player == 0) return;
    if (axis == pad::TriggerRight) {
        // Firing happens only on crossing the threshold upward. Example: 20000 presses Fire, a
        // following 25000 does nothing, and a value below 16384 rearms it.
        bool pulled = value >= kTriggerThreshold;
        if (pulled && !p->trigger) press(player, Action::Fire, out);
        p->trigger = pulled;
        return;
    }
    if (axis == pad::LeftX) p->stickX = value;
    else if (axis == pad::LeftY) p->stickY = value;
    else return;
    // The direction is recomputed from both stored axes whenever either one moves.
    steerPad(*p, player, stickAction(p->stickX, p->stickY), out);
}

void InputRouter::steerPad(PadState& p, int player, int now, RoutedInput& out) {
    // Turning from Left to Up emits a release of Left and then a press of Up; entering the dead
    // zone emits only the release.
    if (now == p.stick) return;
    if (p.stick >= 0) let(player, static_cast<Action>(p.stick), out);
    if (now >= 0) press(player, static_cast<Action>(now), out);
    p.stick = now;
}

// ---- letting go --------------------------------------------------------------------------

void InputRouter::releaseDevice(int id, RoutedInput& out) {
    PadState* p = pad(id);
    if (!p) return;
    int player = playerOf(id);
    // A controller that plays nobody is reset without emitting anything.
    if (player != 0) {
        for (Action a : kActions)
            if (p->dpad & bit(a)) let(player, a, out);
        if (p->stick >= 0) let(player, static_cast<Action>(p->stick), out);
    }
    *p = PadState{id};
}

void InputRouter::releaseAll(RoutedInput& out) {
    std::vector<HeldKey> held;
    // held_ is emptied before the releases are emitted, in the order the keys were pressed.
    held.swap(held_);
    for (const HeldKey& h : held) let(h.action.player, h.action.action, out);
    // The pads are reset, not removed, so the controllers stay connected and assigned.
    for (PadState& p : pads_) releaseDevice(p.id, out);
}

}  // namespace play
