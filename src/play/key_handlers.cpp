#include <cstdio>
// The game screen's keys and game controllers: the input router turns them into the
// players' actions (by the bindings in force), and Escape or a controller's Start asks the
// question (or stops a watched replay). A watched replay has a video player's keys and
// buttons instead of the players'.
#include "play/game_screen.h"
#include "toolkit/controller.h"
#include "toolkit/display.h"
#include "toolkit/keys.h"

namespace play {

// An action goes into the next frame's input (letting the fire key go means nothing to
// the match and is left out); one that does not fit there waits for the frame after.
void GameScreen::act(const match::PlayerAction& a) {
    if (viewer_ || !running()) return;
    if (a.action == match::Action::Fire && !a.pressed) return;
    // Online, this machine's player has the first (blue) keys and controller.
    if (online_ && a.player != 1) return;
    if (computer_ && a.player == 2 && !computerActing_) return;  // yellow is the computer's
    if (!overflow_.empty() || !pending_.of(a.player).push(a.action, a.pressed)) overflow_.push_back(a);
}

// The router's actions in the order they happened; then Escape (or Start) asks the
// question, or stops a watched replay.
void GameScreen::route(const RoutedInput& in) {
    for (const match::PlayerAction& a : in.actions) act(a);
    if (!in.escapeAsked || !running()) return;
    if (viewer_) {
        stopped_ = true;
        finish(match.end());
    } else if (online_) {
        // No question online: while it waited for an answer the other side would wait
        // too, and hear nothing.
        endMatch();
    } else {
        escapeQuestion();
    }
}

bool GameScreen::keyPress(const tk::KeyEvent& e) {
    if (viewer_ && e.keyCode != tk::vk::Escape) return watchKey(e);
    routed_.clear();
    input_->keyDown(e.scancode, e.repeat, routed_);
    // A watched replay has no players: Escape stops it whatever the keys are.
    if (viewer_ && e.keyCode == tk::vk::Escape) routed_.escapeAsked = true;
    route(routed_);
    return true;
}

void GameScreen::keyRelease(const tk::KeyEvent& e) {
    routed_.clear();
    input_->keyUp(e.scancode, routed_);
    route(routed_);
}

bool GameScreen::controllerEvent(const tk::InputEvent& e) {
    using K = tk::InputEvent::Kind;
    // Any controller drives a watched replay: nobody plays in it.
    if (viewer_ && e.kind == K::ControllerButtonDown) return watchButton(e.control);
    if (viewer_ && (e.kind == K::ControllerButtonUp || e.kind == K::ControllerAxis)) return true;
    routed_.clear();
    switch (e.kind) {
        case K::ControllerButtonDown:
        case K::ControllerButtonUp:
            input_->button(e.device, e.control, e.kind == K::ControllerButtonDown, routed_);
            break;
        case K::ControllerAxis: input_->axis(e.device, e.control, e.value, routed_); break;
        // Removed: what it held is let go here; the shell then forgets it.
        case K::ControllerRemoved: input_->releaseDevice(e.device, routed_); break;
        default: return false;
    }
    route(routed_);
    return true;
}

// A replay takes no player's keys, so its own are those a video player has: Space or P
// pause, 1, 2 and 4 (also on the keypad) set the speed, Left or Backspace go back 10 s.
// A key held down does not repeat them: a held Left would run back to the start.
bool GameScreen::watchKey(const tk::KeyEvent& e) {
    namespace sc = platform::scancode;
    if (e.repeat || !running()) return true;
    switch (e.scancode) {
        case sc::Space:
        case sc::P: viewer_->togglePause(); break;
        case sc::Digit1:
        case sc::Keypad1: viewer_->setSpeed(1); break;
        case sc::Digit2:
        case sc::Keypad2: viewer_->setSpeed(2); break;
        case sc::Digit4:
        case sc::Keypad4: viewer_->setSpeed(4); break;
        case sc::Left:
        case sc::Backspace: jumpBack(); break;
        default: return true;
    }
    watchKeyDone();
    return true;
}

// A controller: A pauses, the right shoulder steps the speed (1, 2, 4, 1), the left one
// goes back 10 s, Start or B stops.
bool GameScreen::watchButton(int button) {
    namespace pad = platform::pad;
    if (!running()) return true;
    switch (button) {
        case pad::A: viewer_->togglePause(); break;
        case pad::RightShoulder: viewer_->nextSpeed(); break;
        case pad::LeftShoulder: jumpBack(); break;
        case pad::Start:
        case pad::B: {
            RoutedInput stop;
            stop.escapeAsked = true;
            route(stop);
            return true;
        }
        default: return true;
    }
    watchKeyDone();
    return true;
}

void GameScreen::jumpBack() {
    const std::int16_t secondsBefore = match.state().secondsLeft;
    viewer_->jumpBack(match, 10);
    // The countdown and the scores are written with the clock; now they jumped.
    if (match.state().secondsLeft != secondsBefore) invalidate();
}

void GameScreen::releaseHeldKeys() {
    routed_.clear();
    input_->releaseAll(routed_);
    RoutedInput released = routed_;  // act() may run the event loop, which reuses routed_
    released.escapeAsked = false;
    route(released);
}

void GameScreen::escapeQuestion() {
    platform::nenavrch(*this);
    tk::app().showCursor(true);
    tk::MsgResult answer = tk::app().messageBox("Opravdu chcete přerušit hru ?", caption,
                                                tk::MsgButtons::YesNo, tk::MsgIcon::Question);
    if (answer == tk::MsgResult::Yes && running()) {
        endMatch();
        return;
    }
    platform::navrch(*this);
    tk::app().showCursor(false);
}

}  // namespace play
