// What the input path costs a frame. Baseline: the rules' frame of a real level given a busy
// frame's actions ready made (both players steering and firing). Against it, in the same
// run: the same frames with the actions routed from device events (keys with repeats, a
// controller's stick sweeping across the dead zone, its A button), and the routing alone.
// Drawing is left out, so the baseline is the cheapest frame there is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "play/input_router.h"
#include "match/match.h"
#include "toolkit/controller.h"
#include "toolkit/keys.h"

namespace {

namespace sc = platform::scancode;
namespace pad = platform::pad;

struct Bench {
    match::Match m;
    play::KeyBindings keys;
    play::InputRouter router{keys};
    play::RoutedInput out;
    int frame = 0;

    Bench() {
        match::MatchOptions o;
        auto r = m.setUp(KELOVE_SOURCE_DIR "/data/icybridge.kel", KELOVE_SOURCE_DIR, o, 42);
        if (!r.ok) {
            std::fprintf(stderr, "the level could not be set up\n");
            std::abort();
        }
        router.controllerAdded(3, "g", "Pad");
        keys.device(1).kind = play::DeviceChoice::Kind::KeyboardOnly;
        router.reassign();  // the controller plays yellow
    }

    // A busy frame's events: blue turns and fires with repeats, yellow's stick sweeps
    // across the dead zone and his A button goes down and up.
    void route() {
        out.clear();
        int f = frame++;
        router.keyDown(f % 2 ? sc::Left : sc::Right, false, out);
        router.keyDown(sc::Delete, f % 3 != 0, out);
        router.keyUp(f % 2 ? sc::Right : sc::Left, out);
        router.axis(3, pad::LeftX, (f % 4 - 2) * 12000, out);
        router.axis(3, pad::LeftY, (f % 5 - 2) * 9000, out);
        router.button(3, pad::A, f % 2 == 0, out);
    }
};

// A frame's input from the routed actions, as the game screen gathers them (a player's
// fifth action in one frame would wait for the next; the busy frame has fewer).
match::FrameInput frameInputOf(const std::vector<match::PlayerAction>& actions) {
    match::FrameInput in;
    for (const match::PlayerAction& a : actions) in.of(a.player).push(a.action, a.pressed);
    return in;
}

// The actions of 60 busy frames, as the router makes them, to be given ready made.
std::vector<match::FrameInput> readyMade() {
    Bench b;
    std::vector<match::FrameInput> frames;
    for (int f = 0; f < 60; ++f) {
        b.route();
        frames.push_back(frameInputOf(b.out.actions));
    }
    return frames;
}

void BM_FrameActionsGiven(benchmark::State& state) {
    Bench b;
    auto frames = readyMade();
    std::size_t f = 0;
    for (auto _ : state) {
        b.m.advance(frames[f]);
        f = (f + 1) % frames.size();
        benchmark::DoNotOptimize(b.m.state());
    }
}
BENCHMARK(BM_FrameActionsGiven);

void BM_FrameActionsRouted(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        if (b.frame == 60) b.frame = 0;  // the same 60 frames as the baseline
        b.route();
        b.m.advance(frameInputOf(b.out.actions));
        benchmark::DoNotOptimize(b.m.state());
    }
}
BENCHMARK(BM_FrameActionsRouted);

void BM_RoutingOnly(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.route();
        benchmark::DoNotOptimize(b.out.actions.data());
    }
    state.counters["actions/frame"] =
        benchmark::Counter(double(b.out.actions.size()));
}
BENCHMARK(BM_RoutingOnly);

}  // namespace
