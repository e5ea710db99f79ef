// What online play costs a frame on top of the match itself, with the toy game of the
// session tests standing in for the match: one frame of a session over a 150 ms link with
// 5 % loss (guesses, rollbacks, packets encoded and decoded), and a rollback of 8 frames
// (load + 8 advances), each against one plain advance of the same game in the same run.
// With the real match, the same templates measure the share of a 20 ms frame.
#include <benchmark/benchmark.h>

#include <random>

#include "net/rollback_session.h"
#include "net/memory_link.h"
#include "net/toy_game.h"

namespace {

toy::FrameInput someInput(int f) {
    toy::FrameInput in;
    in.players[f % 2].count = 1;
    in.players[f % 2].codes[0] = toy::code((f / 7) % 5, f % 3 == 0);
    in.ticks = f % 50 == 49 ? 1 : 0;
    return in;
}

// Baseline: one frame of the game alone.
template <class Game>
void BM_PlainAdvance(benchmark::State& state) {
    Game g(100000);
    int f = 0;
    for (auto _ : state) {
        g.advance(someInput(f++));
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_PlainAdvance<toy::Game>);

// The deepest rollback allowed by default: load the state of 8 frames ago, advance 8.
template <class Game>
void BM_Rollback8(benchmark::State& state) {
    Game g(100000);
    for (int f = 0; f < 8; ++f) g.advance(someInput(f));
    auto saved = g.save();
    for (auto _ : state) {
        g.load(saved);
        for (int f = 0; f < 8; ++f) g.advance(someInput(f));
        benchmark::DoNotOptimize(g);
    }
}
BENCHMARK(BM_Rollback8<toy::Game>);

// Both sides of a session, one frame each, over a 150 ms link losing 5 % of packets;
// the time is for the two sides together.
void BM_SessionFramePair(benchmark::State& state) {
    nettest::MemoryLink wire({75, 15, 0.05, 0.02}, 1);
    std::mt19937 rng(1);
    toy::Game games[2] = {toy::Game(30000), toy::Game(30000)};
    net::SessionConfig config;
    using Session = net::RollbackSession<toy::Game>;
    Session a(games[0], wire.end(0), config);
    config.localPlayer = 1;
    Session b(games[1], wire.end(1), config);
    std::uint32_t now = 0;
    for (auto _ : state) {
        now += 20;
        wire.setNow(now);
        net::InputBytes in[2];
        for (auto& i : in)
            if (rng() % 10 == 0) i = toy::input({toy::code(int(rng() % 5), rng() % 2 == 0)});
        a.tick(now, in[0]);
        b.tick(now + 10, in[1]);
    }
    state.counters["rollbacks/frame"] =
        double(a.stats().rollbacks + b.stats().rollbacks) / 2 / double(state.iterations());
}
BENCHMARK(BM_SessionFramePair)->Iterations(20000);

}  // namespace
