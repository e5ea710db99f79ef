// The game screen's clocks: each timer's tick goes to the match (and into the recording);
// the one-second tick also retunes the frame pacing and writes the HUD.
#include <algorithm>
#include <string>

#include "match/frame_log.h"
#include "match/game_screen.h"

namespace match {

void GameScreen::clockTick(Clock c) {
    if (playback_ || match.over()) return;  // a watched match takes its ticks from the file
    recorder_.tick(match, phase_, c);
    if (!match.tick(c)) {
        endMatch();
        return;
    }
    playSounds();
    if (c != Clock::Second) return;
    recorder_.sum(match, phase_);
    afterSecond();
}

// After each second: the countdown on the HUD, the frame pacing, the scores.
void GameScreen::afterSecond() {
    cas.caption = std::to_string(match.state().secondsLeft);
    if (framesThisSecond > 54) {
        ++frameInterval;
    } else if (framesThisSecond < 50) {
        // Never below 1 ms: a machine too slow for 50 frames would otherwise bring the
        // interval to 0 and below, and the loop would stop sleeping altogether.
        frameInterval = std::int16_t(std::max(1, frameInterval - 1));
    }
    if (frameLog_) frameLog_->second(framesThisSecond, frameInterval);
    fp.caption = "fps: " + std::to_string(framesThisSecond);
    framesThisSecond = 0;
    writeScores();
    invalidate();
}

void GameScreen::writeScores() {
    const Soldier& blue = match.state().player(1);
    const Soldier& yellow = match.state().player(2);
    if (!match.state().options.sniper) {
        modr.caption = std::to_string(blue.score) + " b";
        zlut.caption = std::to_string(yellow.score) + " b";
        return;
    }
    // A player who has not fired keeps the "0 %" of the set-up.
    auto percent = [](const Soldier& s) { return std::to_string(sniperPercent(s.score, s.shotsFired)) + "%"; };
    if (blue.shotsFired > 0) modr.caption = percent(blue);
    if (yellow.shotsFired > 0) zlut.caption = percent(yellow);
}

}  // namespace match
