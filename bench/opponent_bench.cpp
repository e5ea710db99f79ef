// The computer player's planning time per frame, on busy matches: two computers play
// each other on a shipped level with guided shots on, in ctf (flags changing hands, shots
// in the air, pickups steered) and in sniper mode (where every chance to shoot is played
// ahead against each way the enemy could step), and only the measured player's decision
// is timed. The median and
// the 99th percentile over all frames are the counters; the budget is 2 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ai/opponent.h"
#include "match/clock_schedule.h"
#include "match/match.h"

namespace {

const std::string kFolder = KELOVE_SOURCE_DIR;

void BM_OpponentPlanning(benchmark::State& state) {
    const auto difficulty = ai::Difficulty(state.range(0));
    const char* level = state.range(1) == 0 ? "icybridge" : "oldfarm";
    match::MatchOptions o;
    o.ctf = state.range(2) == 0;
    o.sniper = state.range(2) == 1;
    o.level = level;
    match::Match m;
    std::uint64_t seed = 7;
    std::vector<double> micros;
    std::unique_ptr<ai::Opponent> measured, rival;
    auto restart = [&] {
        if (!m.setUp(kFolder + "/data/" + level + ".kel", kFolder, o, ++seed).ok) state.SkipWithError("no level");
        measured = std::make_unique<ai::Opponent>(difficulty, seed, 2);
        rival = std::make_unique<ai::Opponent>(ai::Difficulty::Hard, seed * 3, 1);
        measured->prepare(m.level());  // at set-up, as the game screen does
        rival->prepare(m.level());
    };
    restart();
    for (auto _ : state) {
        if (m.over()) restart();
        match::FrameInput in = match::ClockSchedule::ticksFor(m.frameNumber() + 1);
        in.of(1) = rival->decide(m);
        const auto start = std::chrono::steady_clock::now();
        in.of(2) = measured->decide(m);
        const auto stop = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(stop - start).count();
        micros.push_back(us);
        state.SetIterationTime(us / 1e6);
        m.advance(in);
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_OpponentPlanning)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->ArgNames({"difficulty", "level", "sniper"})
    ->UseManualTime()
    ->Iterations(16000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
