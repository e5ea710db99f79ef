#include "play/renderer.h"

#include <cmath>

#include "match/geometry.h"

namespace play {
namespace {

using namespace match;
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

// The background where it reaches, black elsewhere (no picture, or one smaller than the
// field).
void restoreBackground(const Level& level, Surface& pic, const Rect& r) {
    const Surface* bg = level.background.get();
    if (!bg || bg->width() < pic.width() || bg->height() < pic.height()) pic.fillRect(r, 0);
    if (bg) platform::blitCopy(pic, r.x, r.y, *bg, r.x, r.y, r.w, r.h);
}

void drawPickup(const Level& level, const MatchArt& art, Painter& pic) {
    // AND and OR with the pickup itself: it shows opaque, its black included.
    const LevelObject& o = level.objects[kPickupObject];
    drawMasked(pic, o.left, o.top, art.rizen, art.rizen, kPickupSize, kPickupSize);
}

void drawZones(const MatchArt& p, Painter& pic) {
    drawMasked(pic, kBlueZoneX, kBlueZoneY, p.plochmm, p.plochm, kZoneSize, kZoneSize);
    drawMasked(pic, kYellowZoneX, kYellowZoneY, p.plochazm, p.plochaz, kZoneSize, kZoneSize);
}

// A carried flag is drawn on its carrier, where the next frame's rules will put it.
void drawFlags(const MatchState& st, const MatchArt& p, Painter& pic) {
    const Soldier& blue = st.player(1);
    const Soldier& yellow = st.player(2);
    const int bx = yellow.hasFlag ? yellow.soldierX : st.blueFlagX;
    const int by = yellow.hasFlag ? yellow.soldierY : st.blueFlagY;
    const int yx = blue.hasFlag ? blue.soldierX : st.yellowFlagX;
    const int yy = blue.hasFlag ? blue.soldierY : st.yellowFlagY;
    drawMasked(pic, bx, by, p.vlajkam, p.vlajka, kFlagW, kFlagH);
    drawMasked(pic, yx, yy, p.vlajkam, p.vlajka2, kFlagW, kFlagH);
}

void drawGrave(const MatchArt& art, Painter& pic, const Soldier& s, int player) {
    if (s.dead)
        drawMasked(pic, s.soldierX, s.soldierY, art.hrobm, player == 2 ? art.hrob2 : art.hrob,
                   kGraveSize, kGraveSize);
}

void drawSoldier(const MatchArt& art, Painter& pic, const Soldier& s, int player) {
    if (s.dead) return;
    const SpriteAndMask p = soldierPictures(art, player, s.facing);
    drawMasked(pic, s.soldierX, s.soldierY, *p.mask, *p.sprite, kSoldierW, kSoldierH);
}

void drawShot(const MatchArt& art, Painter& pic, const Soldier& s) {
    if (!s.shotActive) return;
    const SpriteAndMask p = shotPictures(art, s.shotDir);
    const int x = roundToPixel(s.shotX), y = roundToPixel(s.shotY);
    pic.andBlit(x, y, *p.mask, p.mask->width(), p.mask->height());
    pic.orBlit(x, y, *p.sprite, p.sprite->width(), p.sprite->height());
}

void drawClouds(const MatchState& st, const MatchArt& art, Painter& pic) {
    for (int i = 0; i < 3; ++i) pic.cloud(roundToPixel(st.cloudX[std::size_t(i)]), kCloudY[i], art.mrak);
}

// Everything on top of the background, bottom layer first.
void drawLayers(const MatchState& st, const Level& level, const MatchArt& art, Painter& pic) {
    if (st.pickupShown) drawPickup(level, art, pic);
    if (st.mode.ctf) {
        drawZones(art, pic);
        drawFlags(st, art, pic);
    }
    drawGrave(art, pic, st.player(1), 1);
    drawGrave(art, pic, st.player(2), 2);
    // Yellow first, so blue covers yellow where they overlap.
    drawSoldier(art, pic, st.player(2), 2);
    drawSoldier(art, pic, st.player(1), 1);
    if (level.name == "oldfarm")
        drawMasked(pic, kOverlayX, kOverlayY, art.zmask, art.zav, kOverlayW, kOverlayH);
    drawShot(art, pic, st.player(1));
    drawShot(art, pic, st.player(2));
    if (st.mode.clouds) drawClouds(st, art, pic);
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
    if (pic.width() != kFieldW || pic.height() != kFieldH) pic = Surface(kFieldW, kFieldH);
    const Rect field{0, 0, kFieldW, kFieldH};
    restoreBackground(level, pic, field);
    Painter all(pic, field);
    drawLayers(st, level, art, all);
}

const std::vector<Rect>& drawChanges(const MatchState& st, const Level& level, const MatchArt& art,
                                     Surface& pic, platform::DamageRecorder& damage) {
    damage.beginFrame();
    if (pic.width() != kFieldW || pic.height() != kFieldH) {
        pic = Surface(kFieldW, kFieldH);
        damage.everything();
    }
    Painter record(damage);
    drawLayers(st, level, art, record);
    const std::vector<Rect>& changed = damage.changed(Rect{0, 0, kFieldW, kFieldH});
    // Each changed rectangle is drawn afresh from the background up, so it holds exactly
    // what a whole frame would; the cloud's blend never lands twice on one pixel.
    for (const Rect& r : changed) {
        restoreBackground(level, pic, r);
        Painter inside(pic, r);
        drawLayers(st, level, art, inside);
    }
    return changed;
}

}  // namespace play
