// Verifying a whole recorded match headless: a full 160-second match (8,000 frames) with
// both soldiers walking and shooting all the time, compared with the match's own length;
// and watching it: a jump back of 10 s against playing it again from the start.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>

#include "match/match.h"
#include "replay/replay_playback.h"
#include "replay/replay_recorder.h"
#include "replay/replay_setup.h"
#include "replay/replay_verify.h"
#include "replay/replay_viewer.h"

namespace {

const std::string kFolder = KELOVE_SOURCE_DIR;

// Both players change direction every few frames and fire whenever they can; the clocks
// tick at their rates, as the game screen's timers would. Recorded as the game screen
// records a live match.
replay::Replay busyMatch(match::Match& m) {
    match::MatchOptions o;
    o.ctf = true;
    o.level = "icybridge";
    const std::string level = kFolder + "/data/icybridge.kel";
    const std::uint64_t seed = 160;
    const match::LevelLoadResult loaded = m.setUp(level, kFolder, o, seed);
    if (!loaded.ok) return {};
    replay::Recorder rec;
    rec.start(m, level, loaded.picturePath, seed, "2026-12-13T00:00:00Z");
    std::mt19937 rng(1);
    for (int f = 1; !m.over(); ++f) {
        match::FrameInput in;
        for (int p : {1, 2}) {
            if (f % 8 == 0) in.of(p).push(match::Action(rng() % 4), true);
            in.of(p).push(match::Action::Fire, true);
        }
        in.add(match::Clock::Cloud);
        in.add(match::Clock::Cloud);
        if (f % 75 == 0) in.add(match::Clock::Reload);
        if (f % 1000 == 0) in.add(match::Clock::Pickup);
        if (f % 50 == 0) in.add(match::Clock::Second);
        m.advance(in);
        rec.frame(m, in);
        if (in.has(match::Clock::Second) && !m.over()) rec.sum(m);
    }
    rec.end(m);
    return rec.replay();
}

void BM_VerifyFullMatch(benchmark::State& state) {
    match::Match recorder, verifier;
    const replay::Replay r = busyMatch(recorder);
    const int frames = recorder.frameNumber();
    for (auto _ : state) {
        replay::Verdict v = replay::verifyReplay(r, kFolder, verifier);
        if (v.kind != replay::Verdict::Kind::Agrees) state.SkipWithError(v.reason.c_str());
    }
    state.counters["frames"] = frames;
    // Seconds of play verified per second of processor time: the match lasts 160 s.
    state.counters["x_real_time"] = benchmark::Counter(160.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VerifyFullMatch)->Unit(benchmark::kMillisecond);

// The same match's frames alone, without loading the level, for the cost per frame.
void BM_FramesOnly(benchmark::State& state) {
    match::Match m;
    match::MatchOptions o;
    o.ctf = true;
    o.level = "icybridge";
    for (auto _ : state) {
        state.PauseTiming();
        (void)m.setUp(kFolder + "/data/icybridge.kel", kFolder, o, 1);
        match::FrameInput start;
        start.of(1).push(match::Action::Right, true);
        start.of(2).push(match::Action::Up, true);
        m.advance(start);
        state.ResumeTiming();
        for (int f = 0; f < 8000; ++f) {
            match::FrameInput in;
            in.of(1 + f % 2).push(match::Action::Fire, true);
            m.advance(in);
        }
    }
    state.counters["frames"] = benchmark::Counter(8000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FramesOnly)->Unit(benchmark::kMillisecond);

void BM_Checksum(benchmark::State& state) {
    match::Match m;
    match::MatchOptions o;
    (void)m.setUp(kFolder + "/data/icybridge.kel", kFolder, o, 1);
    for (auto _ : state) benchmark::DoNotOptimize(m.checksum());
}
BENCHMARK(BM_Checksum);

}  // namespace

// Watching a replay: 10 s back from late in the busy match, against the two ways without
// snapshots: playing the recording again from its start to that frame (the baseline), and
// one frame of play, for scale. The position before the jump is the worst for the viewer:
// 49 frames after the last snapshot it restores.
struct LateInTheBusyMatch {
    static constexpr int kFrom = 7549, kTarget = kFrom - 500;
    match::Match m;
    replay::Replay r;
    std::optional<replay::Viewer> viewer;
    match::Snapshot from;
    match::Snapshot start;
    LateInTheBusyMatch() {
        match::Match recorder;
        r = busyMatch(recorder);
        replay::setUpFor(r.header.setup, kFolder, m);
        start = m.save();
        viewer.emplace(r, m);
        while (m.frameNumber() < kFrom) viewer->tick(m, nullptr);
        from = m.save();
    }
};

void BM_WatchJumpBack10s(benchmark::State& state) {
    LateInTheBusyMatch late;
    for (auto _ : state) {
        late.m.load(late.from);  // where the jump starts: the viewer seeks from the match
        late.viewer->jumpBack(late.m, 10);
        benchmark::DoNotOptimize(late.m.frameNumber());
    }
    if (late.m.frameNumber() != LateInTheBusyMatch::kTarget) state.SkipWithError("landed elsewhere");
}
BENCHMARK(BM_WatchJumpBack10s)->Unit(benchmark::kMicrosecond);

void BM_WatchFromTheStartToThatFrame(benchmark::State& state) {
    LateInTheBusyMatch late;
    replay::Playback p(late.r);
    for (auto _ : state) {
        late.m.load(late.start);
        p.rewind();
        while (late.m.frameNumber() < LateInTheBusyMatch::kTarget) p.nextFrame(late.m);
        benchmark::DoNotOptimize(late.m.frameNumber());
    }
}
BENCHMARK(BM_WatchFromTheStartToThatFrame)->Unit(benchmark::kMicrosecond);

void BM_WatchOneFrame(benchmark::State& state) {
    LateInTheBusyMatch late;
    replay::Playback p(late.r);
    for (auto _ : state) {
        late.m.load(late.from);
        p.seek(late.m.frameNumber());
        p.nextFrame(late.m);
        benchmark::DoNotOptimize(late.m.frameNumber());
    }
}
BENCHMARK(BM_WatchOneFrame)->Unit(benchmark::kMicrosecond);
