// The game screen's keys and game controllers: the driver sees each first (a watched
// replay takes its own); the rest the input router turns into the players' actions (by
// the bindings in force), and Escape or a controller's Start asks the question or ends the
// match, as the driver has it.
#include "play/game_screen.h"
#include "play/pause.h"
#include "platform/clock.h"
#include "toolkit/display.h"

namespace play {

// An action goes to the driver, which puts it into the next frame's input.
void GameScreen::act(const match::PlayerAction& a) {
    if (!running() || !driver_) return;
    if (beats_.holding()) return;  // keys during the countdown steer nobody yet
    driver_->act(a);
}

// The router's actions in the order they happened; then Escape (or Start) asks the
// question, or ends the match at once where the driver does not ask.
void GameScreen::route(const RoutedInput& in) {
    for (const match::PlayerAction& a : in.actions) act(a);
    if (!driver_) return;
    const PauseKey pause = driver_->pauseKey();
    const bool escape = in.escapeAsked || (in.pauseAsked && pause == PauseKey::Leaves);
    if (in.pauseAsked && !escape && running() && pause == PauseKey::Pauses && !beats_.counting())
        return pauseMatch();
    if (!escape || !running()) return;
    if (driver_->asksBeforeStopping()) escapeQuestion();
    else endMatch();
}

bool GameScreen::driverKey(KeyUse use, std::int16_t secondsBefore) {
    switch (use) {
        case KeyUse::Players: return false;
        case KeyUse::Swallowed: return true;
        case KeyUse::Stop:
            if (running()) endMatch();
            return true;
        case KeyUse::Acted: break;
    }
    // The countdown and the scores are written with the clock; a jump may have moved it.
    if (match.state().secondsLeft != secondsBefore) invalidate();
    driver_->showHud(hud_);
    paintFrame();
    if (frameLog_) driver_->logKey(*frameLog_);
    return true;
}

bool GameScreen::keyPress(const tk::KeyEvent& e) {
    if (driver_ && driverKey(driver_->key(e), match.state().secondsLeft)) return true;
    routed_.clear();
    input_->keyDown(e.scancode, e.repeat, routed_);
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
    if (driver_ && driverKey(driver_->controller(e), match.state().secondsLeft)) return true;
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

void GameScreen::releaseHeldKeys() {
    routed_.clear();
    input_->releaseAll(routed_);
    RoutedInput released = routed_;  // act() may run the event loop, which reuses routed_
    released.escapeAsked = false;
    route(released);
}

// The question is drawn inside the game window, over the dimmed field: the window keeps
// its place (taking it out of the topmost band would put the screen behind it, the last
// results, under the question).
void GameScreen::escapeQuestion() {
    tk::app().showCursor(true);
    const std::uint64_t since = platform::tickCount();
    if (askToAbandon(caption) == tk::MsgResult::Yes && running()) {
        endMatch();
        return;
    }
    holdClocks(since);
    tk::app().showCursor(false);
}

}  // namespace play
