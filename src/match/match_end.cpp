// The match end: stops the clock, the shots and the music, puts the menu size back, hands
// both results to the results screen and closes the game window.
#include "match/game_screen.h"
#include "match/options.h"
#include "platform/display.h"
#include "platform/sound.h"
#include "shell/results_screen.h"
#include "shell/screens.h"

namespace match {

void GameScreen::endMatch() {
    state.matchOver = true;
    Timer1.setEnabled(false);
    for (int n : {1, 2}) {
        state.player(n).shotActive = false;
        state.player(n).dead = false;
    }
    platform::soundDevice().stop(2);
    platform::rozliseni(1024, 768);
    if (options::sniperMode()) {
        // A side without shots keeps its plain points (the other side's self-kills).
        for (int n : {1, 2}) {
            Soldier& s = state.player(n);
            if (s.shotsFired > 0)
                s.score = std::int16_t(double(s.score) / double(s.shotsFired) * 100.0);
        }
    }
    // Keys still held now are released over another window, where we never hear of it.
    releaseHeldKeys();
    shell::ResultsScreen& results = shell::screens().results();
    results.vysledky(state.player(1).score, state.player(2).score,
                     options::sniperMode() ? shell::ResultUnit::Percent : shell::ResultUnit::Points);
    unload();
    results.show();
    platform::navrch(results);
}

}  // namespace match
