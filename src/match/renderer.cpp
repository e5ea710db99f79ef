#include "match/renderer.h"

#include <cmath>

#include "match/geometry.h"

namespace match {
namespace {

using platform::blitAnd;
using platform::blitOr;

// A sprite through its mask: the mask cuts the sprite's shape out of the frame by AND,
// then the sprite fills it by OR, so the sprite's black background stays transparent.
void drawMasked(Surface& pic, int x, int y, const Surface& mask, const Surface& sprite, int w, int h) {
    blitAnd(pic, x, y, mask, 0, 0, w, h);
    blitOr(pic, x, y, sprite, 0, 0, w, h);
}

void clearToBackground(const MatchState& st, Surface& pic) {
    if (pic.width() != kFieldW || pic.height() != kFieldH) pic = Surface(kFieldW, kFieldH);
    if (st.background.empty()) pic.fill(0);
    else platform::blitCopy(pic, 0, 0, st.background);
}

void drawPickup(const MatchState& st, Surface& pic) {
    // AND and OR with the pickup itself: it shows opaque, its black included.
    const LevelObject& o = st.objects[kPickupObject];
    drawMasked(pic, o.left, o.top, st.sprites.rizen, st.sprites.rizen, kPickupSize, kPickupSize);
}

void drawZones(const MatchState& st, Surface& pic) {
    const SpriteSet& p = st.sprites;
    drawMasked(pic, kBlueZoneX, kBlueZoneY, p.plochmm, p.plochm, kZoneSize, kZoneSize);
    drawMasked(pic, kYellowZoneX, kYellowZoneY, p.plochazm, p.plochaz, kZoneSize, kZoneSize);
}

void drawFlags(const MatchState& st, Surface& pic) {
    const SpriteSet& p = st.sprites;
    drawMasked(pic, st.blueFlagX, st.blueFlagY, p.vlajkam, p.vlajka, kFlagW, kFlagH);
    drawMasked(pic, st.yellowFlagX, st.yellowFlagY, p.vlajkam, p.vlajka2, kFlagW, kFlagH);
}

void drawGrave(const MatchState& st, Surface& pic, const Soldier& s) {
    if (s.dead) drawMasked(pic, s.soldierX, s.soldierY, st.sprites.hrobm, st.sprites.hrob, kGraveSize, kGraveSize);
}

void drawSoldier(const MatchState& st, Surface& pic, const Soldier& s) {
    if (s.dead || !s.soldierSprite || !s.soldierMask) return;
    blitAnd(pic, s.soldierX, s.soldierY, *s.soldierMask, 0, 0, st.soldierMaskW, st.soldierMaskH);
    blitOr(pic, s.soldierX, s.soldierY, *s.soldierSprite, 0, 0, st.soldierW, st.soldierH);
}

void drawShot(const MatchState& st, Surface& pic, const Soldier& s) {
    if (!s.shotActive || !s.shotSprite || !s.shotMask) return;
    const int x = roundToPixel(s.shotX), y = roundToPixel(s.shotY);
    blitAnd(pic, x, y, *s.shotMask, 0, 0, s.shotMaskW, s.shotMaskH);
    blitOr(pic, x, y, *s.shotSprite, 0, 0, s.shotSpriteW, s.shotSpriteH);
}

void drawClouds(const MatchState& st, Surface& pic) {
    const std::pair<float, int> clouds[] = {
        {st.cloud1X, st.cloud1Y}, {st.cloud2X, st.cloud2Y}, {st.cloud3X, st.cloud3Y}};
    for (const auto& [x, y] : clouds)
        platform::blendTransparent(pic, roundToPixel(x), y, st.sprites.mrak, 0, 0, kCloudW,
                                   kCloudH, kCloudOpacity, platform::rgb(0, 0, 0));
}

}  // namespace

int roundToPixel(float v) { return int(std::floor(v + 0.5f)); }

void drawFrame(const MatchState& st, Surface& pic) {
    clearToBackground(st, pic);
    if (st.pickupShown) drawPickup(st, pic);
    if (st.options.ctf) {
        drawZones(st, pic);
        drawFlags(st, pic);
    }
    drawGrave(st, pic, st.player(1));
    drawGrave(st, pic, st.player(2));
    // Yellow first, so blue covers yellow where they overlap.
    drawSoldier(st, pic, st.player(2));
    drawSoldier(st, pic, st.player(1));
    if (st.options.level == "oldfarm")
        drawMasked(pic, kOverlayX, kOverlayY, st.sprites.zmask, st.sprites.zav, kOverlayW, kOverlayH);
    drawShot(st, pic, st.player(1));
    drawShot(st, pic, st.player(2));
    if (st.options.clouds) drawClouds(st, pic);
}

}  // namespace match
