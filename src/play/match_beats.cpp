// The game screen's beats around play: the countdown before a live match, the pause, the
// ending's word before the results. Each holds the match still: while the countdown or
// the ending runs, the frame timer only counts them down and draws; while the pause is
// up, no timer fires at all.
#include "play/game_screen.h"
#include "play/pause.h"
#include "platform/clock.h"

namespace play {

void GameScreen::beatFrame() {
    frameTimer.interval = frameInterval;
    ++framesThisSecond;
    switch (beats_.tick()) {
    case MatchBeats::Step::Go: {
        // The match clock starts now: its first second is a whole one. A direction held
        // through the countdown steers from the first frame.
        Timer1.setEnabled(!viewer_ && !online_);
        RoutedInput held;
        input_->pressHeld(held);
        route(held);
        break;
    }
    case MatchBeats::Step::Finish:
        finish(endResult_);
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
        introCard_.show(introText(input_->bindings(), *input_, computer_ != nullptr, name),
                        beats_.number());
    }
}

// The match is over: its word over the last picture for a moment, then the results.
void GameScreen::endWith(const std::string& word, const match::MatchResult& result) {
    endResult_ = result;
    beats_.startEnding(beatFrames.ending);
    if (!beats_.ending()) return finish(result);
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

// No timer fires while a dialog is up; afterwards each clock goes on from where it stood,
// so the time the dialog was up is taken from no second, reload or drift of the match.
void GameScreen::holdClocks(std::uint64_t since) {
    const std::uint64_t now = platform::tickCount();
    if (now <= since) return;
    for (tk::Timer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &paceTimer}) t->postpone(now - since);
}

}  // namespace play
