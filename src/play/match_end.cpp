// The match end: the match works out its results; the game screen stops its timers and
// the music, puts the menu size back, closes its window and hands the results (and the
// recording) to whoever started the match.
#include "play/frame_log.h"
#include "play/game_screen.h"
#include "play/online_match.h"
#include "toolkit/display.h"
#include "platform/sound.h"

namespace play {

void GameScreen::endMatch() {
    if (online_) return endOnline();
    if (!running()) return;
    // What the players did since the last frame still happened: it is played in the frames
    // it fills before the match ends (a few actions at most, so a frame or two).
    for (int guard = 0; !viewer_ && running() && guard < 8; ++guard) {
        if (pending_.players[0].empty() && pending_.players[1].empty() && overflow_.empty()) break;
        liveFrame();
    }
    if (!running()) return;
    if (!viewer_) recorder_.escape(match);
    match.end();
    if (!viewer_) recorder_.end(match);
    finish(match.result());
}

void GameScreen::finish(const match::MatchResult& result) {
    frameTimer.setEnabled(false);
    paceTimer.setEnabled(false);
    Timer1.setEnabled(false);
    tk::app().setBusyWait(false);
    if (frameLog_) frameLog_->matchEnded();
    platform::soundDevice().stop(2);
    platform::rozliseni(1024, 768);
    // Keys still held now are released over another window, where we never hear of it.
    releaseHeldKeys();
    tk::app().backend().setFullscreenToggle(true);
    MatchEnd end;
    end.result = result;
    end.sniper = match.state().mode.sniper;
    end.watched = bool(viewer_);
    end.stopped = stopped_;
    end.online = !onlineRecording_.events.empty();
    end.recording = viewer_ ? nullptr : end.online ? &onlineRecording_ : &recorder_.replay();
    end.desyncDump = std::move(onlineDump_);
    onlineDump_.clear();
    unload();
    if (onMatchEnd) onMatchEnd(end);
    onlineRecording_ = {};
}

}  // namespace play
