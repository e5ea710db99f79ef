// The match end: the driver works out how the match ended; the game screen shows its word
// or its message, stops its timers and the music, puts the menu size back, closes its
// window and hands the results (and the recording) to whoever started the match.
#include <utility>

#include "play/frame_log.h"
#include "play/game_screen.h"
#include "toolkit/display.h"
#include "platform/sound.h"

namespace play {

// The live match ends now (the question answered Yes, the pause's "Ukončit zápas", the
// window closed, or Escape where the driver asks nothing).
void GameScreen::endMatch() {
    if (!running() || !driver_ || concluded_) return;
    conclude(driver_->stop(heard_));
}

void GameScreen::conclude(Conclusion c) {
    concluded_ = true;
    ending_ = std::move(c.end);
    driver_->showHud(hud_);
    if (!c.word.empty()) return endWith(c.word);
    paintFrame();  // the results as they stand, under the message
    if (!c.message.empty()) {
        tk::app().showCursor(true);
        tk::app().messageBox(c.message, caption, tk::MsgButtons::Ok, tk::MsgIcon::Information);
    }
    finish();
}

void GameScreen::finish() {
    beats_.clear();
    introCard_.visible = endPlate_.visible = false;
    announcements_.reset();
    frameTimer.setEnabled(false);
    paceTimer.setEnabled(false);
    tk::app().setBusyWait(false);
    if (frameLog_) frameLog_->matchEnded();
    platform::soundDevice().stop(2);
    platform::rozliseni(1024, 768);
    // Keys still held now are released over another window, where we never hear of it.
    releaseHeldKeys();
    tk::app().backend().setFullscreenToggle(true);
    // The driver (and what it holds: the recording, the link) lives until the results
    // have been handed on; whoever hears of them may start the next match at once.
    const std::unique_ptr<MatchDriver> done = std::move(driver_);
    MatchEnd end = std::move(ending_);
    end.sniper = match.state().mode.sniper;
    if (end.recording) {
        lastRecording_ = *end.recording;
        end.recording = &lastRecording_;
    }
    unload();
    if (onMatchEnd) onMatchEnd(end);
}

}  // namespace play
