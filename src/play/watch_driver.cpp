#include "play/watch_driver.h"

#include <cstdio>

#include "play/frame_log.h"
#include "play/replay_overlay.h"
#include "replay/replay_recorder.h"
#include "toolkit/controller.h"
#include "toolkit/keys.h"
#include "toolkit/toolkit.h"

namespace play {

WatchDriver::WatchDriver(match::Match& m, const replay::Replay& r)
    : m_(m), replayViewer_(r, m), date_(replay::localDateText(r.header.date)) {}

// As many recorded frames as the speed asks (none while paused), each heard as it is
// played; a frame heard before a jump back is not heard again (EventSounds).
void WatchDriver::tick(const Heard& heard) {
    replayViewer_.tick(m_, [&](const replay::PlayedFrame& f) {
        if (heard) heard({m_.frameNumber(), f.events, true});
        if (!f.mismatch.empty())
            std::fprintf(stderr, "kelove: the replay no longer agrees: %s\n", f.mismatch.c_str());
    });
}

Conclusion WatchDriver::conclude() {
    Conclusion c;
    c.end.result = m_.over() ? m_.result() : m_.end();
    c.end.watched = true;
    c.word = "Konec";
    return c;
}

Conclusion WatchDriver::stop(const Heard&) {
    Conclusion c;
    // Stopped early: the results are still those of the whole recorded match.
    c.end.result = replayViewer_.resultAtEnd(m_);
    m_.end();
    c.end.watched = true;
    c.end.stopped = true;
    c.word = "Záznam zastaven";
    return c;
}

// A key held down does not repeat them: a held Left would run back to the start.
KeyUse WatchDriver::key(const tk::KeyEvent& e) {
    namespace sc = platform::scancode;
    if (e.keyCode == tk::vk::Escape) return KeyUse::Stop;  // whatever the players' keys are
    if (e.repeat || m_.over()) return KeyUse::Swallowed;
    switch (e.scancode) {
        case sc::Space:
        case sc::P: replayViewer_.togglePause(); break;
        case sc::Digit1:
        case sc::Keypad1: replayViewer_.setSpeed(1); break;
        case sc::Digit2:
        case sc::Keypad2: replayViewer_.setSpeed(2); break;
        case sc::Digit4:
        case sc::Keypad4: replayViewer_.setSpeed(4); break;
        case sc::Left:
        case sc::Backspace: replayViewer_.jumpBack(m_, kJumpBackSeconds); break;
        default: return KeyUse::Swallowed;
    }
    return KeyUse::Acted;
}

// Any controller drives a watched replay: nobody plays in it.
KeyUse WatchDriver::controller(const tk::InputEvent& e) {
    namespace pad = platform::pad;
    using K = tk::InputEvent::Kind;
    if (e.kind == K::ControllerButtonUp || e.kind == K::ControllerAxis) return KeyUse::Swallowed;
    if (e.kind != K::ControllerButtonDown) return KeyUse::Players;
    if (m_.over()) return KeyUse::Swallowed;
    switch (e.control) {
        case pad::A: replayViewer_.togglePause(); break;
        case pad::RightShoulder: replayViewer_.nextSpeed(); break;
        case pad::LeftShoulder: replayViewer_.jumpBack(m_, kJumpBackSeconds); break;
        case pad::Start:
        case pad::B: return KeyUse::Stop;
        default: return KeyUse::Swallowed;
    }
    return KeyUse::Acted;
}

void WatchDriver::logKey(FrameLog& log) const {
    log.watched(m_.frameNumber(), replayViewer_.paused(), replayViewer_.speed(),
                m_.state().secondsLeft);
}

// The mark stays over the last picture while its word is up.
void WatchDriver::showHud(DriverHud& hud) {
    hud.mark.visible = hud.keys.visible = true;
    hud.mark.show(date_, replayViewer_.paused(), replayViewer_.speed());
}

}  // namespace play
