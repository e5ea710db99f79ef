#include "match/shots.h"

#include "match/geometry.h"

namespace match {

void flyShot(MatchState& state, int player) {
    Soldier& s = state.player(player);
    if (!s.shotActive) return;
    if (s.guided) {
        s.shotDir = s.facing;
        s.shotSpeed = kGuidedShotSpeed;
    } else {
        s.shotSpeed = kShotSpeed;
    }
    // A guided shot that turns changes its shape (drawn by its direction) while its
    // top-left corner stays put.
    switch (s.shotDir) {
        case Dir::Up: s.shotY -= s.shotSpeed; break;
        case Dir::Down: s.shotY += s.shotSpeed; break;
        case Dir::Left: s.shotX -= s.shotSpeed; break;
        case Dir::Right: s.shotX += s.shotSpeed; break;
        case Dir::None: break;
    }
}

}  // namespace match
