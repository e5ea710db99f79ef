#include "match/ammunition.h"


namespace match {

const char* const kReloadingText = "nabíjím";

namespace {

void reloadOne(Soldier& s, platform::ProgressBar& bar) {
    if (bar.value != 0 && !s.reloading) return;  // a partly used magazine is not topped up
    s.reloading = true;
    bar.value += 1;
    bar.text = kReloadingText;
    if (bar.value >= kMagazine) {
        bar.value = kMagazine;
        s.reloading = false;
        bar.text.clear();
    }
}

}  // namespace

bool ammunitionAllowsShot(MatchState& state, int player) {
    Soldier& s = state.player(player);
    if (state.ammoBar(player).value > 0 && !s.reloading) return true;
    s.reloading = true;
    playSound(state, "nema", 0);
    return false;
}

void spendCartridge(MatchState& state, int player) {
    platform::ProgressBar& bar = state.ammoBar(player);
    if (bar.value > 0) bar.value -= 1;
}

void reloadTick(MatchState& state) {
    reloadOne(state.player(1), state.mnaboje);
    reloadOne(state.player(2), state.znaboje);
}

void refillOnRevival(MatchState& state, int player) {
    platform::ProgressBar& bar = state.ammoBar(player);
    state.player(player).reloading = false;
    bar.value = kMagazine;
    bar.text.clear();
}

}  // namespace match
