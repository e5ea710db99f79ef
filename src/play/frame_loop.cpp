// The game's one clock: a match advances in fixed 20 ms frames counted from its start, and
// each frame's clock ticks (the second, the reload, the pickup, the clouds) come from the
// frame schedule by its number, the same for a live match, a watched one, an online one,
// the computer's look-ahead and the tests. The frame timer wakes the loop when the next
// frame is due; a pass that comes late advances the frames that fell due meanwhile (up to
// a bound) and draws once, so a slow machine still ends a 160-second match after 160
// seconds, and a stall longer than the bound (a dragged window, a debugger) is not raced
// through afterwards. Developers can log the pacing and compare with a spinning wait
// (Pacing, set by the program from its environment).
#include <algorithm>
#include <cstdio>

#include "match/clock_schedule.h"
#include "play/frame_log.h"
#include "play/frame_pacing.h"
#include "play/game_screen.h"
#include "net/enet_link.h"
#include "play/online_match.h"
#include "platform/clock.h"

namespace play {

GameScreen::~GameScreen() = default;

int dueFrames(std::uint64_t now, std::uint64_t& nextFrameAt) {
    if (now < nextFrameAt) return 0;
    const std::uint64_t late = now - nextFrameAt;
    if (late >= kMostCatchUpMs) {
        // Too far behind to catch up: one frame now, and the clock starts again from here.
        nextFrameAt = now + kFrameMs;
        return 1;
    }
    const int frames = int(late / kFrameMs) + 1;
    nextFrameAt += std::uint64_t(frames) * kFrameMs;
    return frames;
}

void GameScreen::frame() {
    if (beats_.holding()) return beatFrame();  // match beats: the countdown, the ending
    const std::uint64_t now = platform::tickCount();
    const int due = dueFrames(now, nextFrameAt_);
    if (due > 0 && frameLog_) frameLog_->frameStarted();
    const std::int16_t secondsBefore = match.state().secondsLeft;
    int advanced = 0;
    for (int i = 0; i < due && (online_ || running()); ++i) {
        if (online_) onlineFrame();
        else if (viewer_) watchedFrame();
        else liveFrame();
        ++advanced;
    }
    if (advanced > 0 && running()) {
        if (frameLog_) frameLog_->presented(advanced);
        ++presentsThisSecond_;
        afterFrame(secondsBefore);
        if (onFrameEnd) onFrameEnd(match.frameNumber());
    }
    // The timer wakes the loop when the next frame falls due.
    if (frameTimer.enabled()) {
        const std::uint64_t after = platform::tickCount();
        frameTimer.interval = int(nextFrameAt_ > after ? nextFrameAt_ - after : 1);
        frameTimer.setEnabled(true);
    }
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
    const match::FrameInput in =
        match::ClockSchedule::withTicks(takeFrameInput(), match.frameNumber() + 1);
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

// Once a second of the wall clock: the pictures shown in it, on request, and online the
// round trip.
void GameScreen::paceSecond() {
    if (frameLog_) frameLog_->second(presentsThisSecond_);
    fp.caption = "fps: " + std::to_string(presentsThisSecond_);
    showRoundTrip();
    presentsThisSecond_ = 0;
    invalidate();
}

}  // namespace play
