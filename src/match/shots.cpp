#include "match/shots.h"

#include "match/geometry.h"

namespace match {
namespace {

Soldier& shotRecord(MatchState& state, int player) { return state.player(player == 1 ? 1 : 2); }

void useShotPictures(Soldier& s, const Surface& sprite, const Surface& mask) {
    s.shotSprite = &sprite;
    s.shotMask = &mask;
    s.shotSpriteW = std::int16_t(sprite.width());
    s.shotSpriteH = std::int16_t(sprite.height());
    s.shotMaskW = std::int16_t(mask.width());
    s.shotMaskH = std::int16_t(mask.height());
}

}  // namespace

void useVerticalShotPictures(MatchState& state, int player) {
    useShotPictures(shotRecord(state, player), state.sprites.strelabln, state.sprites.strelawhn);
}

void useHorizontalShotPictures(MatchState& state, int player) {
    useShotPictures(shotRecord(state, player), state.sprites.strelabl, state.sprites.strelawh);
}

void flyShot(MatchState& state, int player) {
    Soldier& s = state.player(player);
    if (!s.shotActive) return;
    if (s.guided) {
        s.shotDir = s.facing;
        s.shotSpeed = kGuidedShotSpeed;
    } else {
        s.shotSpeed = kShotSpeed;
    }
    // The pictures are chosen again every frame, so a guided shot that turns changes its
    // shape in the same frame while its top-left corner stays put.
    if (s.shotDir == "up") {
        useVerticalShotPictures(state, player);
        s.shotY -= s.shotSpeed;
    } else if (s.shotDir == "down") {
        useVerticalShotPictures(state, player);
        s.shotY += s.shotSpeed;
    } else if (s.shotDir == "left") {
        useHorizontalShotPictures(state, player);
        s.shotX -= s.shotSpeed;
    } else if (s.shotDir == "right") {
        useHorizontalShotPictures(state, player);
        s.shotX += s.shotSpeed;
    }
}

}  // namespace match
