// The game screen's clocks: each timer's tick goes into the next frame's input, and so
// into the match and its recording together with the players' actions.
#include "play/game_screen.h"

namespace play {

void GameScreen::clockTick(match::Clock c) {
    if (viewer_ || !running()) return;  // a watched match takes its ticks from the file
    if (beats_.holding()) return;       // the match clock stands during the countdown
    // A slow frame can gather more cloud ticks than a frame holds: they drift on later.
    if (!pending_.add(c)) ++overflowClouds_;
}

// What the frame about to run takes: everything since the last frame, in the order it
// came. What did not fit waits, in order, for the frames after it.
match::FrameInput GameScreen::takeFrameInput() {
    const match::FrameInput in = pending_;
    pending_ = {};
    while (!overflow_.empty()) {
        const match::PlayerAction& a = overflow_.front();
        if (!pending_.of(a.player).push(a.action, a.pressed)) break;
        overflow_.pop_front();
    }
    while (overflowClouds_ > 0 && pending_.add(match::Clock::Cloud)) --overflowClouds_;
    return in;
}

}  // namespace play
