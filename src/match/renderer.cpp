#include "match/renderer.h"

#include <cmath>

#include "match/geometry.h"
#include "match/options.h"
#include "platform/random.h"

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

void clearToBackground(MatchState& st) {
    if (st.pic.width() != kFieldW || st.pic.height() != kFieldH) st.pic = Surface(kFieldW, kFieldH);
    if (st.background.empty()) st.pic.fill(0);
    else platform::blitCopy(st.pic, 0, 0, st.background);
}

void drawPickup(MatchState& st) {
    // AND and OR with the pickup itself: it shows opaque, its black included.
    const LevelObject& o = st.objects[kPickupObject];
    drawMasked(st.pic, o.left, o.top, st.sprites.rizen, st.sprites.rizen, kPickupSize, kPickupSize);
}

void drawZones(MatchState& st) {
    const SpriteSet& p = st.sprites;
    drawMasked(st.pic, kBlueZoneX, kBlueZoneY, p.plochmm, p.plochm, kZoneSize, kZoneSize);
    drawMasked(st.pic, kYellowZoneX, kYellowZoneY, p.plochazm, p.plochaz, kZoneSize, kZoneSize);
}

// Part of the flag rules kept in the drawing step, before the flags are drawn: a carried
// flag rides on its carrier (and stays where he fell while he lies dead).
void carryFlags(MatchState& st) {
    if (st.player(1).hasFlag) {
        st.yellowFlagX = st.player(1).soldierX;
        st.yellowFlagY = st.player(1).soldierY;
    }
    if (st.player(2).hasFlag) {
        st.blueFlagX = st.player(2).soldierX;
        st.blueFlagY = st.player(2).soldierY;
    }
}

void drawFlags(MatchState& st) {
    const SpriteSet& p = st.sprites;
    drawMasked(st.pic, st.blueFlagX, st.blueFlagY, p.vlajkam, p.vlajka, kFlagW, kFlagH);
    drawMasked(st.pic, st.yellowFlagX, st.yellowFlagY, p.vlajkam, p.vlajka2, kFlagW, kFlagH);
}

void drawGrave(MatchState& st, const Soldier& s) {
    if (s.dead) drawMasked(st.pic, s.soldierX, s.soldierY, st.sprites.hrobm, st.sprites.hrob, kGraveSize, kGraveSize);
}

void drawSoldier(MatchState& st, const Soldier& s) {
    if (s.dead || !s.soldierSprite || !s.soldierMask) return;
    blitAnd(st.pic, s.soldierX, s.soldierY, *s.soldierMask, 0, 0, st.soldierMaskW, st.soldierMaskH);
    blitOr(st.pic, s.soldierX, s.soldierY, *s.soldierSprite, 0, 0, st.soldierW, st.soldierH);
}

void drawShot(MatchState& st, const Soldier& s) {
    if (!s.shotActive || !s.shotSprite || !s.shotMask) return;
    const int x = roundToPixel(s.shotX), y = roundToPixel(s.shotY);
    blitAnd(st.pic, x, y, *s.shotMask, 0, 0, s.shotMaskW, s.shotMaskH);
    blitOr(st.pic, x, y, *s.shotSprite, 0, 0, s.shotSpriteW, s.shotSpriteH);
}

// A cloud that has drifted past the right edge comes back wholly left of the field, up to
// 1000 px further out. The set-back uses the cloud's outer width, as the match set-up
// does, so a returning cloud never pops in already half visible.
void resetCloud(float& x) {
    if (x > 820) x = -float(kCloudOuterW) - 1000.0f * platform::rnd();
}

void drawClouds(MatchState& st) {
    resetCloud(st.cloud1X);
    resetCloud(st.cloud2X);
    resetCloud(st.cloud3X);
    const std::pair<float, int> clouds[] = {
        {st.cloud1X, st.cloud1Y}, {st.cloud2X, st.cloud2Y}, {st.cloud3X, st.cloud3Y}};
    for (const auto& [x, y] : clouds)
        platform::blendTransparent(st.pic, roundToPixel(x), y, st.sprites.mrak, 0, 0, kCloudW,
                                   kCloudH, kCloudOpacity, platform::rgb(0, 0, 0));
}

}  // namespace

int roundToPixel(float v) { return int(std::floor(v + 0.5f)); }

void drawFrame(MatchState& st) {
    clearToBackground(st);
    if (st.pickupShown) drawPickup(st);
    if (options::ctfMode()) drawZones(st);
    if (options::ctfMode()) {
        carryFlags(st);
        drawFlags(st);
    }
    drawGrave(st, st.player(1));
    drawGrave(st, st.player(2));
    // Yellow first, so blue covers yellow where they overlap.
    drawSoldier(st, st.player(2));
    drawSoldier(st, st.player(1));
    if (options::levelName() == "oldfarm")
        drawMasked(st.pic, kOverlayX, kOverlayY, st.sprites.zmask, st.sprites.zav, kOverlayW, kOverlayH);
    drawShot(st, st.player(1));
    drawShot(st, st.player(2));
    if (options::clouds()) drawClouds(st);
}

}  // namespace match
