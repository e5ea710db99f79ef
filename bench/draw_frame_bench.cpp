// The cost of composing a busy frame (ctf mode, both soldiers, both shots, the overlay and
// three clouds) against a plain copy of the background, measured in the same run; and of
// drawing it again only where it changed, as a match does frame by frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "match/controls.h"
#include "match/geometry.h"
#include "match/level.h"
#include "play/match_art.h"
#include "play/renderer.h"

namespace {

using platform::Surface;

// A picture of the given size with some texture and a black (transparent) border, and a
// mask that matches it.
Surface picture(int w, int h, int seed) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x > 0 && y > 0 && x < w - 1 && y < h - 1)
                s.set(x, y, platform::rgb(x * 7 + seed, y * 5 + seed, (x ^ y) + seed));
    return s;
}
Surface maskOf(const Surface& sprite) {
    Surface m(sprite.width(), sprite.height());
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            m.set(x, y, sprite.at(x, y) ? 0 : platform::rgb(255, 255, 255));
    return m;
}

struct BusyFrame {
    match::MatchState st;
    match::Level level;
    play::MatchArt art;
    match::Events events;
    platform::Surface pic;

    BusyFrame() {
        st.mode.ctf = true;
        level.name = "oldfarm";
        st.mode.clouds = true;
        auto& p = art;
        int seed = 1;
        auto pair = [&](Surface& sprite, Surface& mask, int w, int h) {
            sprite = picture(w, h, seed++);
            mask = maskOf(sprite);
        };
        pair(p.vojbln, p.vojwhn, 39, 39);
        pair(p.vojbld, p.vojwhd, 39, 39);
        pair(p.vojbll, p.vojwhl, 39, 39);
        pair(p.vojblr, p.vojwhr, 39, 39);
        pair(p.voj2bln, p.voj2whn, 39, 39);
        pair(p.voj2bld, p.voj2whd, 39, 39);
        pair(p.voj2bll, p.voj2whl, 39, 39);
        pair(p.voj2blr, p.voj2whr, 39, 39);
        pair(p.strelabl, p.strelawh, 10, 5);
        pair(p.strelabln, p.strelawhn, 5, 10);
        pair(p.hrob, p.hrobm, 39, 39);
        pair(p.vlajka, p.vlajkam, 36, 34);
        p.vlajka2 = picture(36, 34, 99);
        pair(p.plochm, p.plochmm, 53, 53);
        pair(p.plochaz, p.plochazm, 53, 53);
        pair(p.zav, p.zmask, 149, 52);
        p.rizen = picture(25, 25, 40);
        p.mrak = picture(182, 106, 200);
        level.background = std::make_shared<const Surface>(picture(match::kFieldW, match::kFieldH, 3));
        st.player(1).soldierX = 240;
        st.player(1).soldierY = 410;  // under the overlay
        st.player(2).soldierX = 500;
        st.player(2).soldierY = 200;
        match::steer(st, 1, match::Dir::Right);
        match::steer(st, 2, match::Dir::Up);
        match::fire(st, 1, events);
        match::fire(st, 2, events);
        st.pickupShown = true;
        level.objects[16] = {25, 25, 300, 380, 'b'};
        st.cloudX = {100, 300, 500};
        pic = Surface(match::kFieldW, match::kFieldH);
    }
};

void BM_BackgroundCopy(benchmark::State& state) {
    BusyFrame f;
    for (auto _ : state) {
        platform::blitCopy(f.pic, 0, 0, *f.level.background);
        benchmark::DoNotOptimize(f.pic.row(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackgroundCopy);

void BM_DrawFrameBusy(benchmark::State& state) {
    BusyFrame f;
    for (auto _ : state) {
        play::drawFrame(f.st, f.level, f.art, f.pic);
        benchmark::DoNotOptimize(f.pic.row(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFrameBusy);

// Each frame the shots fly and the clouds drift a pixel, as between two frames of a match.
void BM_DrawChangesBusy(benchmark::State& state) {
    BusyFrame f;
    platform::DamageRecorder damage;
    for (auto _ : state) {
        auto& blue = f.st.player(1);
        blue.shotX = blue.shotX > 780 ? 0.f : blue.shotX + 25;
        for (float& x : f.st.cloudX) x = x > 820 ? -100.f : x + 1;
        benchmark::DoNotOptimize(play::drawChanges(f.st, f.level, f.art, f.pic, damage).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawChangesBusy);

}  // namespace
