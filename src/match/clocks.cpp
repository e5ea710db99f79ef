// The game screen's clocks: the one-second tick (countdown, frame-rate tuning, scores,
// revival), the pickup's return and the clouds' drift.
#include <string>

#include "match/ammunition.h"
#include "match/game_screen.h"
#include "match/options.h"
#include "platform/sound.h"

namespace match {

void chooseRespawnPoint(std::int16_t& soldierX, std::int16_t& soldierY,
                        const std::int16_t& otherX, const std::int16_t& otherY) {
    soldierX = otherX < kFieldOuterW / 2.0 ? 745 : 15;
    soldierY = 240;
}

void GameScreen::secondTick() {
    // cas always holds a whole number: the set-up checked the limit, and only whole
    // numbers are written back.
    int left = wholeNumber(cas.caption).value_or(0);
    if (left <= 0) {
        endMatch();
        return;
    }
    cas.caption = std::to_string(left - 1);

    if (state.framesThisSecond > 54) {
        ++state.frameInterval;
    } else if (state.framesThisSecond < 50) {
        --state.frameInterval;
    }
    logSecond(state.framesThisSecond, state.frameInterval);
    fp.caption = "fps: " + std::to_string(state.framesThisSecond);
    state.framesThisSecond = 0;

    writeScores();
    revive(1);
    revive(2);
    invalidate();
}

void GameScreen::writeScores() {
    Soldier& blue = state.player(1);
    Soldier& yellow = state.player(2);
    if (!options::sniperMode()) {
        modr.caption = std::to_string(blue.score) + " b";
        zlut.caption = std::to_string(yellow.score) + " b";
        return;
    }
    // A player who has not fired keeps the "0 %" of the set-up.
    auto percent = [](const Soldier& s) {
        return std::to_string(int(double(s.score) / double(s.shotsFired) * 100.0)) + "%";
    };
    if (blue.shotsFired > 0) modr.caption = percent(blue);
    if (yellow.shotsFired > 0) zlut.caption = percent(yellow);
}

void GameScreen::revive(int n) {
    Soldier& s = state.player(n);
    if (!s.dead) return;
    if (s.deathTimer != 1) {
        ++s.deathTimer;
        return;
    }
    s.deathTimer = 0;
    refillOnRevival(state, n);
    // A carried flag stays where it lies.
    s.hasFlag = false;
    Soldier& other = state.other(n);
    chooseRespawnPoint(s.soldierX, s.soldierY, other.soldierX, other.soldierY);
    s.dead = false;
    s.hasPickup = false;
    s.guided = false;
    platform::prehraj("objeveni", 1, false);
}

void GameScreen::pickupTick() {
    if (options::guidedShots()) state.pickupShown = true;
}

void GameScreen::cloudTick() {
    // The clouds drift whether they are drawn or not.
    state.cloud1X += 1;
    state.cloud2X += 1;
    state.cloud3X += 1;
}

}  // namespace match
