// The game screen's beats around play: the countdown before a live match, the pause, the
// ending's word before the results. Each holds the match still: while the countdown or
// the ending runs, the frame timer only counts them down and draws; while the pause is
// up, no timer fires at all.
#include "play/game_screen.h"
#include "play/frame_pacing.h"
#include "play/pause.h"
#include "platform/clock.h"

namespace play {

void GameScreen::beatFrame() {
    // The beats hold the match: when play starts, its first frame runs at once and the
    // next ones every 20 ms from it, with nothing to catch up from the countdown.
    frameTimer.interval = int(kFrameMs);
    nextFrameAt_ = platform::tickCount();
    ++presentsThisSecond_;
    switch (beats_.tick()) {
    case MatchBeats::Step::Go: {
        // A direction held through the countdown steers from the first frame.
        RoutedInput held;
        input_->pressHeld(held);
        route(held);
        break;
    }
    case MatchBeats::Step::Finish:
        finish();
        return;
    default: break;
    }
    showBeats();
    paintFrame();
}

// The card and the word as the beats stand; the keys are written as the players have them.
void GameScreen::showBeats() {
    introCard_.visible = beats_.counting();
    endPlate_.visible = beats_.ending();
    if (beats_.counting()) {
        const auto name = [](int sc) { return tk::app().keyName(sc); };
        introCard_.show(driver_->sides(input_->bindings(), *input_, name), beats_.number());
    }
}

// The match is over: its word over the last picture for a moment, then the results.
void GameScreen::endWith(const std::string& word) {
    beats_.startEnding(beatFrames.ending);
    if (!beats_.ending()) return finish();
    releaseHeldKeys();
    endPlate_.show(word);
    showBeats();
    paintFrame();
}

// The pause: the players choose to go on or to end the match there.
void GameScreen::pauseMatch() {
    tk::app().showCursor(true);
    const std::uint64_t since = platform::tickCount();
    if (askPause() == PauseDialog::Choice::Quit && running()) {
        endMatch();
        return;
    }
    holdClocks(since);
    tk::app().showCursor(false);
}

// No timer fires while a dialog is up, and the match's clocks go by its frames: afterwards
// play goes on from the frame it stood at, with nothing to catch up for the time the
// dialog was up.
void GameScreen::holdClocks(std::uint64_t since) {
    const std::uint64_t now = platform::tickCount();
    if (now <= since) return;
    nextFrameAt_ = now;
    paceTimer.postpone(now - since);
}

}  // namespace play
