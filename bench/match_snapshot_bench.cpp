// What going back in a match costs: a snapshot saved and loaded, one frame advanced, and
// ten frames simulated again after a load (what a rollback of ten frames does). These
// decide how far back online play can roll and how many trials the computer can afford.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "match/clock_schedule.h"
#include "match/match.h"

namespace {

const std::string kFolder = KELOVE_SOURCE_DIR;

// A ctf match on oldfarm some seconds in, both soldiers walking and shooting.
struct BusyMatch {
    match::Match m;
    std::vector<match::FrameInput> inputs;
    BusyMatch() {
        match::MatchOptions o;
        o.ctf = true;
        o.level = "oldfarm";
        (void)m.setUp(kFolder + "/data/oldfarm.kel", kFolder, o, 7);
        std::mt19937 rng(3);
        for (int f = 1; f <= 2000; ++f) {
            match::FrameInput in = match::ClockSchedule::ticksFor(f);
            for (int p : {1, 2})
                if (rng() % 8 == 0) in.of(p).push(match::Action(rng() % 5), rng() % 3 != 0);
            inputs.push_back(in);
        }
        for (int f = 0; f < 400; ++f) m.advance(inputs[std::size_t(f)]);
    }
};

void BM_SnapshotSave(benchmark::State& state) {
    BusyMatch b;
    for (auto _ : state) {
        match::Snapshot s = b.m.save();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SnapshotSave);

void BM_SnapshotLoad(benchmark::State& state) {
    BusyMatch b;
    const match::Snapshot s = b.m.save();
    for (auto _ : state) {
        b.m.load(s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnapshotLoad);

void BM_AdvanceOneFrame(benchmark::State& state) {
    BusyMatch b;
    const match::Snapshot s = b.m.save();
    std::size_t f = 400;
    for (auto _ : state) {
        b.m.advance(b.inputs[f]);
        if (++f == b.inputs.size()) {
            state.PauseTiming();
            b.m.load(s);
            f = 400;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AdvanceOneFrame);

// A rollback of ten frames: load the frame's snapshot and advance ten frames again.
void BM_LoadAndResimulateTenFrames(benchmark::State& state) {
    BusyMatch b;
    const match::Snapshot s = b.m.save();
    for (auto _ : state) {
        b.m.load(s);
        for (std::size_t f = 400; f < 410; ++f) b.m.advance(b.inputs[f]);
        benchmark::DoNotOptimize(b.m.checksum());
    }
}
BENCHMARK(BM_LoadAndResimulateTenFrames);

void BM_StateChecksum(benchmark::State& state) {
    BusyMatch b;
    for (auto _ : state) benchmark::DoNotOptimize(b.m.checksum());
}
BENCHMARK(BM_StateChecksum);

}  // namespace
