#include "play/renderer.h"

#include <cmath>

#include "match/geometry.h"

namespace play {
namespace {

using namespace match;
using platform::blitAnd;
using platform::blitOr;

// A sprite through its mask: the mask cuts the sprite's shape out of the frame by AND,
// then the sprite fills it by OR, so the sprite's black background stays transparent.
void drawMasked(Surface& pic, int x, int y, const Surface& mask, const Surface& sprite, int w, int h) {
    blitAnd(pic, x, y, mask, 0, 0, w, h);
    blitOr(pic, x, y, sprite, 0, 0, w, h);
}

void clearToBackground(const Level& level, Surface& pic) {
    if (pic.width() != kFieldW || pic.height() != kFieldH) pic = Surface(kFieldW, kFieldH);
    if (!level.background || level.background->empty()) pic.fill(0);
    else platform::blitCopy(pic, 0, 0, *level.background);
}

void drawPickup(const Level& level, const MatchArt& art, Surface& pic) {
    // AND and OR with the pickup itself: it shows opaque, its black included.
    const LevelObject& o = level.objects[kPickupObject];
    drawMasked(pic, o.left, o.top, art.rizen, art.rizen, kPickupSize, kPickupSize);
}

void drawZones(const MatchArt& p, Surface& pic) {
    drawMasked(pic, kBlueZoneX, kBlueZoneY, p.plochmm, p.plochm, kZoneSize, kZoneSize);
    drawMasked(pic, kYellowZoneX, kYellowZoneY, p.plochazm, p.plochaz, kZoneSize, kZoneSize);
}

// A carried flag is drawn on its carrier, where the next frame's rules will put it.
void drawFlags(const MatchState& st, const MatchArt& p, Surface& pic) {
    const Soldier& blue = st.player(1);
    const Soldier& yellow = st.player(2);
    const int bx = yellow.hasFlag ? yellow.soldierX : st.blueFlagX;
    const int by = yellow.hasFlag ? yellow.soldierY : st.blueFlagY;
    const int yx = blue.hasFlag ? blue.soldierX : st.yellowFlagX;
    const int yy = blue.hasFlag ? blue.soldierY : st.yellowFlagY;
    drawMasked(pic, bx, by, p.vlajkam, p.vlajka, kFlagW, kFlagH);
    drawMasked(pic, yx, yy, p.vlajkam, p.vlajka2, kFlagW, kFlagH);
}

void drawGrave(const MatchArt& art, Surface& pic, const Soldier& s) {
    if (s.dead) drawMasked(pic, s.soldierX, s.soldierY, art.hrobm, art.hrob, kGraveSize, kGraveSize);
}

void drawSoldier(const MatchArt& art, Surface& pic, const Soldier& s, int player) {
    if (s.dead) return;
    const SpriteAndMask p = soldierPictures(art, player, s.facing);
    drawMasked(pic, s.soldierX, s.soldierY, *p.mask, *p.sprite, kSoldierW, kSoldierH);
}

void drawShot(const MatchArt& art, Surface& pic, const Soldier& s) {
    if (!s.shotActive) return;
    const SpriteAndMask p = shotPictures(art, s.shotDir);
    const int x = roundToPixel(s.shotX), y = roundToPixel(s.shotY);
    blitAnd(pic, x, y, *p.mask, 0, 0, p.mask->width(), p.mask->height());
    blitOr(pic, x, y, *p.sprite, 0, 0, p.sprite->width(), p.sprite->height());
}

void drawClouds(const MatchState& st, const MatchArt& art, Surface& pic) {
    for (int i = 0; i < 3; ++i)
        platform::blendTransparent(pic, roundToPixel(st.cloudX[std::size_t(i)]), kCloudY[i], art.mrak,
                                   0, 0, kCloudW, kCloudH, kCloudOpacity, platform::rgb(0, 0, 0));
}

}  // namespace

SpriteAndMask soldierPictures(const MatchArt& p, int player, Dir facing) {
    const bool blue = player == 1;
    switch (facing) {
        case Dir::Up: return {blue ? &p.vojbln : &p.voj2bln, &p.voj2whn};
        case Dir::Down: return {blue ? &p.vojbld : &p.voj2bld, &p.voj2whd};
        case Dir::Left: return {blue ? &p.vojbll : &p.voj2bll, &p.voj2whl};
        case Dir::Right:
        case Dir::None: break;
    }
    return {blue ? &p.vojblr : &p.voj2blr, &p.voj2whr};
}

SpriteAndMask shotPictures(const MatchArt& p, Dir direction) {
    if (isHorizontal(direction)) return {&p.strelabl, &p.strelawh};
    return {&p.strelabln, &p.strelawhn};
}

int roundToPixel(float v) { return int(std::floor(v + 0.5f)); }

void drawFrame(const MatchState& st, const Level& level, const MatchArt& art, Surface& pic) {
    clearToBackground(level, pic);
    if (st.pickupShown) drawPickup(level, art, pic);
    if (st.mode.ctf) {
        drawZones(art, pic);
        drawFlags(st, art, pic);
    }
    drawGrave(art, pic, st.player(1));
    drawGrave(art, pic, st.player(2));
    // Yellow first, so blue covers yellow where they overlap.
    drawSoldier(art, pic, st.player(2), 2);
    drawSoldier(art, pic, st.player(1), 1);
    if (level.name == "oldfarm")
        drawMasked(pic, kOverlayX, kOverlayY, art.zmask, art.zav, kOverlayW, kOverlayH);
    drawShot(art, pic, st.player(1));
    drawShot(art, pic, st.player(2));
    if (st.mode.clouds) drawClouds(st, art, pic);
}

}  // namespace play
