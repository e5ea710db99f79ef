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
    for (int i = 0; i < due && !concluded_; ++i) {
        driver_->tick(heard_);
        ++advanced;
        if (!driver_->over()) continue;
        conclude(driver_->conclude());
        break;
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

void GameScreen::afterFrame(std::int16_t secondsBefore) {
    // The countdown and the scores change with the one-second clock; the HUD is written
    // then (and the window drawn whole again).
    if (match.state().secondsLeft != secondsBefore) invalidate();
    announcements_.frame();
    paintFrame();
}

// Once a second of the wall clock: the pictures shown in it, on request, and the driver's
// parts of the HUD (online, the round trip).
void GameScreen::paceSecond() {
    if (frameLog_) frameLog_->second(presentsThisSecond_);
    fp.caption = "fps: " + std::to_string(presentsThisSecond_);
    if (driver_) driver_->showHud(hud_);
    presentsThisSecond_ = 0;
    invalidate();
}

}  // namespace play
