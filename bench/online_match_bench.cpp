// What a rollback costs on the real match: load the state saved 8 frames ago and advance
// 8 frames again, as the session does when the other player's input arrives late and
// differs from the guess. Measured against one plain advance in the same run; the counter
// frame_share is the rollback's share of the 20 ms frame (the target is under 1 %).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "match/clock_schedule.h"
#include "match/match.h"

namespace {

// A match some seconds in, both soldiers moving and firing, so there are shots to move.
match::Match busyMatch(std::vector<match::FrameInput>& inputs) {
    match::Match m;
    match::MatchOptions o;
    o.timeLimit = 999;
    if (!m.setUp(KELOVE_SOURCE_DIR "/data/icybridge.kel", KELOVE_SOURCE_DIR, o, 7).ok) std::abort();
    std::mt19937 rng(7);
    for (int f = 1; f <= 600; ++f) {
        match::FrameInput in = match::ClockSchedule::ticksFor(f);
        for (int p : {1, 2})
            if (rng() % 6 == 0) in.of(p).push(match::Action(rng() % 5), rng() % 3 != 0);
        inputs.push_back(in);
    }
    for (int f = 0; f < 500; ++f) m.advance(inputs[std::size_t(f)]);
    if (m.over()) std::abort();
    return m;
}

void BM_RealMatchAdvance(benchmark::State& state) {
    std::vector<match::FrameInput> inputs;
    match::Match m = busyMatch(inputs);
    const match::Snapshot start = m.save();
    std::size_t f = 500;
    for (auto _ : state) {
        if (f == inputs.size()) {
            state.PauseTiming();
            m.load(start);
            f = 500;
            state.ResumeTiming();
        }
        m.advance(inputs[f++]);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_RealMatchAdvance);

void BM_RealMatchRollback8(benchmark::State& state) {
    std::vector<match::FrameInput> inputs;
    match::Match m = busyMatch(inputs);
    const match::Snapshot saved = m.save();
    for (auto _ : state) {
        m.load(saved);
        for (std::size_t f = 500; f < 508; ++f) m.advance(inputs[f]);
        benchmark::DoNotOptimize(m);
    }
    // Seconds per iteration as a share of the 20 ms frame, in %.
    state.counters["frame_share_pct"] = benchmark::Counter(
        double(state.iterations()) * 0.020 / 100.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RealMatchRollback8);

}  // namespace
