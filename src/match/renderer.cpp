#include "match/renderer.h"

#include <cmath>

#include "match/geometry.h"

namespace match {
namespace {

using platform::Rect;

// Where the layers go: either every blit's rectangle is only recorded (to learn what this
// frame covers), or the blits are painted, cut down to one rectangle of the picture.
class Painter {
public:
    explicit Painter(platform::DamageRecorder& record) : record_(&record) {}
    Painter(Surface& pic, const Rect& clip) : pic_(&pic), clip_(clip) {}

    void andBlit(int x, int y, const Surface& src, int w, int h) { blit(platform::blitAnd, x, y, src, w, h); }
    void orBlit(int x, int y, const Surface& src, int w, int h) { blit(platform::blitOr, x, y, src, w, h); }
    void cloud(int x, int y, const Surface& src) {
        int sx = 0, sy = 0, w = kCloudW, h = kCloudH;
        if (record_) return record_->add(Rect{x, y, w, h});
        if (platform::clipTransfer(clip_, x, y, sx, sy, w, h))
            platform::blendTransparent(*pic_, x, y, src, sx, sy, w, h, kCloudOpacity, platform::rgb(0, 0, 0));
    }

private:
    using Blit = void (*)(Surface&, int, int, const Surface&, int, int, int, int);
    void blit(Blit f, int x, int y, const Surface& src, int w, int h) {
        int sx = 0, sy = 0;
        if (record_) return record_->add(Rect{x, y, w, h});
        if (platform::clipTransfer(clip_, x, y, sx, sy, w, h)) f(*pic_, x, y, src, sx, sy, w, h);
    }
    platform::DamageRecorder* record_ = nullptr;
    Surface* pic_ = nullptr;
    Rect clip_{};
};

// A sprite through its mask: the mask cuts the sprite's shape out of the frame by AND,
// then the sprite fills it by OR, so the sprite's black background stays transparent.
void drawMasked(Painter& pic, int x, int y, const Surface& mask, const Surface& sprite, int w, int h) {
    pic.andBlit(x, y, mask, w, h);
    pic.orBlit(x, y, sprite, w, h);
}

// The background where it reaches, black elsewhere (a picture smaller than the field).
void restoreBackground(const MatchState& st, Surface& pic, const Rect& r) {
    const Surface& bg = st.background;
    if (bg.width() < pic.width() || bg.height() < pic.height()) pic.fillRect(r, 0);
    platform::blitCopy(pic, r.x, r.y, bg, r.x, r.y, r.w, r.h);
}

void drawPickup(const MatchState& st, Painter& pic) {
    // AND and OR with the pickup itself: it shows opaque, its black included.
    const LevelObject& o = st.objects[kPickupObject];
    drawMasked(pic, o.left, o.top, st.sprites.rizen, st.sprites.rizen, kPickupSize, kPickupSize);
}

void drawZones(const MatchState& st, Painter& pic) {
    const SpriteSet& p = st.sprites;
    drawMasked(pic, kBlueZoneX, kBlueZoneY, p.plochmm, p.plochm, kZoneSize, kZoneSize);
    drawMasked(pic, kYellowZoneX, kYellowZoneY, p.plochazm, p.plochaz, kZoneSize, kZoneSize);
}

void drawFlags(const MatchState& st, Painter& pic) {
    const SpriteSet& p = st.sprites;
    drawMasked(pic, st.blueFlagX, st.blueFlagY, p.vlajkam, p.vlajka, kFlagW, kFlagH);
    drawMasked(pic, st.yellowFlagX, st.yellowFlagY, p.vlajkam, p.vlajka2, kFlagW, kFlagH);
}

void drawGrave(const MatchState& st, Painter& pic, const Soldier& s) {
    if (s.dead) drawMasked(pic, s.soldierX, s.soldierY, st.sprites.hrobm, st.sprites.hrob, kGraveSize, kGraveSize);
}

void drawSoldier(const MatchState& st, Painter& pic, const Soldier& s) {
    if (s.dead || !s.soldierSprite || !s.soldierMask) return;
    pic.andBlit(s.soldierX, s.soldierY, *s.soldierMask, st.soldierMaskW, st.soldierMaskH);
    pic.orBlit(s.soldierX, s.soldierY, *s.soldierSprite, st.soldierW, st.soldierH);
}

void drawShot(const MatchState& st, Painter& pic, const Soldier& s) {
    if (!s.shotActive || !s.shotSprite || !s.shotMask) return;
    const int x = roundToPixel(s.shotX), y = roundToPixel(s.shotY);
    pic.andBlit(x, y, *s.shotMask, s.shotMaskW, s.shotMaskH);
    pic.orBlit(x, y, *s.shotSprite, s.shotSpriteW, s.shotSpriteH);
}

void drawClouds(const MatchState& st, Painter& pic) {
    const std::pair<float, int> clouds[] = {
        {st.cloud1X, st.cloud1Y}, {st.cloud2X, st.cloud2Y}, {st.cloud3X, st.cloud3Y}};
    for (const auto& [x, y] : clouds) pic.cloud(roundToPixel(x), y, st.sprites.mrak);
}

// Everything on top of the background, bottom layer first.
void drawLayers(const MatchState& st, Painter& pic) {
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

}  // namespace

int roundToPixel(float v) { return int(std::floor(v + 0.5f)); }

void drawFrame(const MatchState& st, Surface& pic) {
    if (pic.width() != kFieldW || pic.height() != kFieldH) pic = Surface(kFieldW, kFieldH);
    const Rect field{0, 0, kFieldW, kFieldH};
    restoreBackground(st, pic, field);
    Painter all(pic, field);
    drawLayers(st, all);
}

const std::vector<Rect>& drawChanges(const MatchState& st, Surface& pic,
                                     platform::DamageRecorder& damage) {
    damage.beginFrame();
    if (pic.width() != kFieldW || pic.height() != kFieldH) {
        pic = Surface(kFieldW, kFieldH);
        damage.everything();
    }
    Painter record(damage);
    drawLayers(st, record);
    const std::vector<Rect>& changed = damage.changed(Rect{0, 0, kFieldW, kFieldH});
    // Each changed rectangle is drawn afresh from the background up, so it holds exactly
    // what a whole frame would; the cloud's blend never lands twice on one pixel.
    for (const Rect& r : changed) {
        restoreBackground(st, pic, r);
        Painter inside(pic, r);
        drawLayers(st, inside);
    }
    return changed;
}

}  // namespace match
