// Cost of the block transfers the renderer makes each frame, against a plain copy of a
// whole 800 x 600 picture measured in the same run.
#include <benchmark/benchmark.h>

#include "platform/surface.h"

using namespace platform;

namespace {

Surface patterned(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.set(x, y, rgb(x * 7, y * 5, (x ^ y) & 255));
    return s;
}

// Baseline: the whole 800 x 600 surface copied.
void BM_CopyWhole800x600(benchmark::State& state) {
    Surface dst(800, 600), src = patterned(800, 600);
    for (auto _ : state) {
        blitCopy(dst, 0, 0, src, 0, 0, 800, 600);
        benchmark::DoNotOptimize(dst.row(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWhole800x600);

// The play field cleared to its background at the start of every frame.
void BM_Copy799x533(benchmark::State& state) {
    Surface dst(800, 600), src = patterned(799, 533);
    for (auto _ : state) {
        blitCopy(dst, 0, 0, src, 0, 0, 799, 533);
        benchmark::DoNotOptimize(dst.row(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Copy799x533);

// One soldier drawn through its mask: AND then OR of 39 x 39, partly off the left edge
// every other time so the clipped path is measured too.
void BM_SpriteAndOr39(benchmark::State& state) {
    Surface dst = patterned(800, 600), mask = patterned(39, 39), sprite = patterned(39, 39);
    int i = 0;
    for (auto _ : state) {
        const int x = (i++ & 1) ? -10 : 380;
        blitAnd(dst, x, 250, mask, 0, 0, 39, 39);
        blitOr(dst, x, 250, sprite, 0, 0, 39, 39);
        benchmark::DoNotOptimize(dst.row(250));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SpriteAndOr39);

// One cloud at opacity 150 with black see-through parts.
void BM_BlendCloud182x106(benchmark::State& state) {
    Surface dst = patterned(800, 600), cloud = patterned(182, 106);
    for (int y = 0; y < 106; y += 3)
        for (int x = 0; x < 182; ++x) cloud.set(x, y, 0);
    for (auto _ : state) {
        blendTransparent(dst, 300, 200, cloud, 0, 0, 182, 106, 150, 0);
        benchmark::DoNotOptimize(dst.row(200));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendCloud182x106);

}  // namespace
