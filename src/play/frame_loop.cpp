// One frame of the match, as the event loop's frame timer calls it: the frame's input
// (the players' actions and the clocks' ticks since the last frame, or the recording's),
// the advance, the sounds, the picture. Developers can log the pacing and compare with a
// spinning wait (Pacing, set by the program from its environment).
#include <algorithm>
#include <cstdio>

#include "play/frame_log.h"
#include "play/game_screen.h"
#include "net/enet_link.h"
#include "play/online_match.h"

namespace play {

GameScreen::~GameScreen() = default;

void GameScreen::frame() {
    // Online, the frame runs on after the match is over, until the other side has heard.
    if (online_) return onlineFrame();
    if (beats_.holding()) return beatFrame();  // match beats: the countdown, the ending
    if (!running()) return;
    // A new interval (the pacing's, or a test's) holds from the next frame on.
    frameTimer.interval = frameInterval;
    if (frameLog_) frameLog_->frameStarted();
    ++framesThisSecond;
    const std::int16_t secondsBefore = match.state().secondsLeft;
    if (viewer_) watchedFrame();
    else liveFrame();
    if (!running()) return;
    afterFrame(secondsBefore);
    if (onFrameEnd) onFrameEnd(match.frameNumber());
}

// The computer looks at the match as it is now and presses its keys, which join the
// frame's input as a player's keys do: the match records and replays the same.
void GameScreen::computerKeys() {
    const match::PlayerInput keys = computer_->decide(match);
    computerActing_ = true;
    for (int i = 0; i < keys.count; ++i)
        act({2, match::PlayerInput::actionOf(keys.codes[std::size_t(i)]),
             match::PlayerInput::pressedOf(keys.codes[std::size_t(i)])});
    computerActing_ = false;
}

void GameScreen::liveFrame() {
    if (computer_) computerKeys();
    const match::FrameInput in = takeFrameInput();
    match.advance(in);
    recorder_.frame(match, in);
    if (in.has(match::Clock::Second) && !match.over()) recorder_.sum(match);
    playEvents(match.events());
    announcements_.hear(match.events(), match.state());
    if (match.over()) {
        // The countdown ran out.
        recorder_.end(match);
        endWith("Konec", match.result());
    }
}

// As many recorded frames as the speed asks (none while paused), each heard as it is
// played; a frame heard before a jump back is not heard again (EventSounds).
void GameScreen::watchedFrame() {
    viewer_->tick(match, [this](const replay::PlayedFrame& f) {
        playEvents(f.events);
        announcements_.hear(f.events, match.state());
        if (!f.mismatch.empty())
            std::fprintf(stderr, "kelove: the replay no longer agrees: %s\n", f.mismatch.c_str());
    });
    if (viewer_->ended()) endWith("Konec", match.over() ? match.result() : match.end());
}

void GameScreen::afterFrame(std::int16_t secondsBefore) {
    // The countdown and the scores change with the one-second clock; the HUD is written
    // then (and the window drawn whole again).
    if (match.state().secondsLeft != secondsBefore) invalidate();
    announcements_.frame();
    paintFrame();
}

// Once a second of the wall clock: the frame rate shown on request, and the frame interval
// retuned to keep 50 to 54 frames a second.
void GameScreen::paceSecond() {
    if (framesThisSecond > 54) {
        ++frameInterval;
    } else if (framesThisSecond < 50) {
        // Never below 1 ms: a machine too slow for 50 frames would otherwise bring the
        // interval to 0 and below, and the loop would stop sleeping altogether.
        frameInterval = std::int16_t(std::max(1, frameInterval - 1));
    }
    frameTimer.interval = frameInterval;
    if (frameLog_) frameLog_->second(framesThisSecond, frameInterval);
    fp.caption = "fps: " + std::to_string(framesThisSecond);
    showRoundTrip();
    framesThisSecond = 0;
    invalidate();
}

}  // namespace play
