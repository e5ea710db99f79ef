// The match end: the match works out its results; the game screen stops the clock and the
// music, puts the menu size back, closes its window and hands the results (and the
// recording) to whoever started the match.
#include "match/game_screen.h"
#include "platform/display.h"
#include "platform/sound.h"

namespace match {

void GameScreen::endMatch() {
    if (match.over()) return;
    const MatchResult result = match.end();
    if (!playback_) recorder_.end(match, phase_, result);
    finish(result);
}

void GameScreen::finish(const MatchResult& result) {
    Timer1.setEnabled(false);
    playSounds();
    platform::soundDevice().stop(2);
    platform::rozliseni(1024, 768);
    // Keys still held now are released over another window, where we never hear of it.
    releaseHeldKeys();
    tk::app().backend().setFullscreenToggle(true);
    MatchEnd end;
    end.result = result;
    end.sniper = match.state().options.sniper;
    end.watched = bool(playback_);
    end.stopped = stopped_;
    end.recording = playback_ ? nullptr : &recorder_.replay();
    unload();
    if (onMatchEnd) onMatchEnd(end);
}

}  // namespace match
