#include "match/controls.h"

#include <cstdint>

#include "match/ammunition.h"
#include "match/geometry.h"
#include "match/shots.h"

namespace match {
namespace {

struct Pictures {
    const Surface* sprite;
    const Surface* mask;
};

Pictures soldierPictures(const SpriteSet& p, int player, const std::string& facing) {
    const bool blue = player == 1;
    if (facing == "up") return blue ? Pictures{&p.vojbln, &p.vojwhn} : Pictures{&p.voj2bln, &p.voj2whn};
    if (facing == "down") return blue ? Pictures{&p.vojbld, &p.vojwhd} : Pictures{&p.voj2bld, &p.voj2whd};
    if (facing == "left") return blue ? Pictures{&p.vojbll, &p.vojwhl} : Pictures{&p.voj2bll, &p.voj2whl};
    return blue ? Pictures{&p.vojblr, &p.vojwhr} : Pictures{&p.voj2blr, &p.voj2whr};
}

// The shot starts from the soldier's middle and is then pushed out in its direction; the
// offsets are not symmetric (8 px beyond the left edge, 3 beyond the right).
void placeShot(MatchState& state, int player) {
    Soldier& s = state.player(player);
    s.shotX = float(s.soldierX) + kSoldierW / 2.0f - kShotShort / 2.0f;
    s.shotY = float(s.soldierY) + kSoldierH / 2.0f;
    if (s.shotDir == "up" || s.shotDir == "down") {
        s.shotY += s.shotDir == "up" ? -25.0f : 10.0f;
        useVerticalShotPictures(state, player);
    } else {
        s.shotX += s.shotDir == "left" ? -25.0f : 15.0f;
        s.shotY -= 4.0f;
        useHorizontalShotPictures(state, player);
    }
}

}  // namespace

void useSoldierPictures(MatchState& state, int player, const std::string& facing) {
    const Pictures p = soldierPictures(state.sprites, player, facing);
    state.player(player).soldierSprite = p.sprite;
    state.player(player).soldierMask = p.mask;
}

void steer(MatchState& state, int player, const std::string& direction) {
    Soldier& s = state.player(player);
    const bool vertical = direction == "up" || direction == "down";
    if (!vertical && direction != "left" && direction != "right") return;
    // One axis at a time: the latest press decides.
    s.moveV = vertical ? direction : "";
    s.moveH = vertical ? "" : direction;
    s.facing = direction;
    useSoldierPictures(state, player, direction);
}

void release(MatchState& state, int player, const std::string& direction) {
    Soldier& s = state.player(player);
    if (direction == "up" || direction == "down") s.moveV.clear();
    else if (direction == "left" || direction == "right") s.moveH.clear();
}

void fire(MatchState& state, int player) {
    if (!ammunitionAllowsShot(state, player)) return;
    Soldier& s = state.player(player);
    if (s.shotActive || s.dead) return;  // ignored, and it costs nothing
    if (s.hasPickup) {
        s.hasPickup = false;
        s.guided = true;
    }
    spendCartridge(state, player);
    s.shotDir = s.facing;
    placeShot(state, player);
    s.shotActive = true;
    if (s.shotsFired < INT16_MAX) ++s.shotsFired;  // a counter that stops, never wraps
    playSound(state, "vystrel", 0);
}

}  // namespace match
