/*
 * Keeps each soldier's cartridge count and reloading flag in step: a shot spends a cartridge, an
 * empty check starts reloading, and the reload clock refills one cartridge at a time.
 */
#include "match/ammunition.h"

namespace match {

const char* const kReloadingText = "nabíjím";

namespace {

void reloadOne(Soldier& s) {
    // A soldier with 2 cartridges left gets nothing here. An empty magazine gains one cartridge
    // per tick until kMagazine, when reloading ends.
    if (s.cartridges != 0 && !s.reloading) return;  // a partly used magazine is not topped up
    s.reloading = true;
    s.cartridges = std::uint8_t(s.cartridges + 1);
    s.reloadShown = true;
    if (s.cartridges >= kMagazine) {
        s.cartridges = kMagazine;
        s.reloading = false;
        s.reloadShown = false;
    }
}

}  // namespace

bool ammunitionAllowsShot(MatchState& state, int player, Events& events) {
    Soldier& s = state.player(player);
    if (s.cartridges > 0 && !s.reloading) return true;
    // Setting reloading here is what lets the next reloadTick start refilling an empty magazine.
    s.reloading = true;
    events.push_back({state.frame, EventKind::Empty, std::uint8_t(player)});
    return false;
}

void spendCartridge(MatchState& state, int player) {
    Soldier& s = state.player(player);
    if (s.cartridges > 0) s.cartridges = std::uint8_t(s.cartridges - 1);
}

void reloadTick(MatchState& state) {
    reloadOne(state.player(1));
    reloadOne(state.player(2));
}

void refillOnRevival(MatchState& state, int player) {
    Soldier& s = state.player(player);
    s.reloading = false;
    s.cartridges = kMagazine;
    s.reloadShown = false;
}

}  // namespace match
