// The frame loop: paces frames on the tick count, lets events in twice a frame, and has
// the match draw and then advance each frame. Developers can log the pacing and compare
// with a spinning wait (Pacing, set by the program from its environment).
#include <cstdio>

#include "match/frame_log.h"

#include "match/game_screen.h"
#include "platform/clock.h"

namespace match {

GameScreen::~GameScreen() = default;

// A frame may start once the tick count has passed nextFrameTick. The loop sleeps until
// then rather than spinning, so a match does not keep a whole processor busy.
void GameScreen::waitForNextFrame() {
    auto due = static_cast<std::uint64_t>(nextFrameTick + 1);
    if (nextFrameTick < 0) return;
    if (pacing.spinWait) {
        while (platform::tickCount() < due) {
        }
        return;
    }
    platform::sleepUntil(due);
}

// Keys and clock ticks reach the match only here; a watched replay brings its own.
void GameScreen::letEventsIn(replay::Phase phase) {
    phase_ = phase;
    tk::doEvents();
    if (playback_ && !match.over()) applyReplayEvents(phase);
}

void GameScreen::frameLoop() {
    if (!frameLog_) frameLog_ = FrameLog::open(pacing.frameLogPath);
    while (!match.over()) {
        waitForNextFrame();
        nextFrameTick = static_cast<std::int64_t>(platform::tickCount()) + frameInterval;
        letEventsIn(replay::Phase::BeforeDraw);
        if (tk::app().quitting() && !match.over()) {
            // Closing the window ends the match as the question answered Yes would.
            if (!playback_) recorder_.escape(match, phase_);
            endMatch();
        }
        if (match.over()) break;
        if (frameLog_) frameLog_->frameStarted();
        ++framesThisSecond;
        // Drawing comes first: each frame shows what the previous update left.
        match.frame({}, [this](const MatchState& st) { paintFrame(st); });
        playSounds();
        showCarriedFlags();
        letEventsIn(replay::Phase::AfterUpdate);
    }
    if (frameLog_) frameLog_->matchEnded();
}

void GameScreen::applyReplayEvents(replay::Phase phase) {
    while (const replay::Event* e = playback_->due(match.frameNumber(), phase)) {
        replay::Applied a = replay::applyEvent(match, *e);
        playback_->advance();
        if (!a.mismatch.empty())
            std::fprintf(stderr, "kelove: the replay no longer agrees: %s\n", a.mismatch.c_str());
        playSounds();
        if (e->kind == replay::Event::Kind::Tick && e->clock == Clock::Second && !a.ended)
            afterSecond();
        if (a.ended) {
            finish(*a.result);
            return;
        }
    }
    // A recording that ends without its end line (it cannot: the reader refuses it) would
    // otherwise leave the window waiting for ever.
    if (playback_->finished() && !match.over()) finish(match.end());
}

}  // namespace match
