// The computer player's planning time per frame, on busy matches: two computers play
// each other on a shipped level with guided shots on, in ctf (flags changing hands, shots
// in the air, pickups steered) and in sniper mode (where every chance to shoot is played
// ahead against each way the enemy could step), and only the measured player's decision
// is timed, in the thread's own CPU time (what the machine's other work does not
// lengthen). The median and the 99th percentile over all frames are the counters (the
// budget is 2 ms a frame), and the first decision of each match against that p99: the
// walking map is built in prepare() at set-up, so the first frame pays no more than any.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "ai/opponent.h"
#include "match/clock_schedule.h"
#include "match/match.h"

namespace {

const std::string kFolder = KELOVE_SOURCE_DIR;

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void BM_OpponentPlanning(benchmark::State& state) {
    const auto difficulty = ai::Difficulty(state.range(0));
    const char* level = state.range(1) == 0 ? "icybridge" : "oldfarm";
    match::MatchOptions o;
    o.ctf = state.range(2) == 0;
    o.sniper = state.range(2) == 1;
    o.level = level;
    match::Match m;
    std::uint64_t seed = 7;
    std::vector<double> micros, firsts;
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
        const double start = threadMicros();
        in.of(2) = measured->decide(m);
        const double us = threadMicros() - start;
        micros.push_back(us);
        if (m.frameNumber() == 0) firsts.push_back(us);
        state.SetIterationTime(us / 1e6);
        m.advance(in);
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    double first = 0;
    for (double f : firsts) first = std::max(first, f);
    state.counters["first_per_p99"] = first / std::max(at(0.99), 1.0);
}
BENCHMARK(BM_OpponentPlanning)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->ArgNames({"difficulty", "level", "sniper"})
    ->UseManualTime()
    ->Iterations(16000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
