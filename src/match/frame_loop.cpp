// The frame loop: paces frames on the tick count, lets events in twice a frame, draws the
// frame and then advances the match. Developers can log the pacing (KELOVE_FRAME_LOG=file)
// and compare with the old spinning wait (KELOVE_SPIN_WAIT=1).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "match/frame_update.h"
#include "match/game_screen.h"
#include "match/renderer.h"
#include "platform/clock.h"

namespace match {
namespace {

bool spinWait() {
    static const bool on = [] {
        const char* v = std::getenv("KELOVE_SPIN_WAIT");
        return v && *v && *v != '0';
    }();
    return on;
}

// Per-frame gaps (start to start, in microseconds of the steady clock) and per-second
// counts, one line each, for tools/measure_match_cpu.sh.
class FrameLog {
public:
    static FrameLog* get() {
        static std::unique_ptr<FrameLog> log = [] {
            const char* path = std::getenv("KELOVE_FRAME_LOG");
            std::FILE* f = path && *path ? std::fopen(path, "w") : nullptr;
            if (path && *path && !f) std::fprintf(stderr, "kelove: cannot write %s\n", path);
            return f ? std::make_unique<FrameLog>(f) : nullptr;
        }();
        return log.get();
    }
    explicit FrameLog(std::FILE* f) : f_(f) {}
    ~FrameLog() { std::fclose(f_); }

    void frameStarted() {
        auto now = std::chrono::steady_clock::now();
        if (started_) {
            auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - last_);
            std::fprintf(f_, "gap %lld\n", static_cast<long long>(us.count()));
        }
        started_ = true;
        last_ = now;
    }
    void second(int frames, int interval) {
        std::fprintf(f_, "second fps=%d interval=%d\n", frames, interval);
        std::fflush(f_);
    }
    void matchEnded() {
        started_ = false;
        std::fprintf(f_, "end\n");
        std::fflush(f_);
    }

private:
    std::FILE* f_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

void logSecond(int frames, int interval) {
    if (FrameLog* log = FrameLog::get()) log->second(frames, interval);
}

// A frame may start once the tick count has passed nextFrameTick. The loop sleeps until
// then rather than spinning, so a match does not keep a whole processor busy.
void GameScreen::waitForNextFrame() {
    auto due = static_cast<std::uint64_t>(state.nextFrameTick + 1);
    if (state.nextFrameTick < 0) return;
    if (spinWait()) {
        while (platform::tickCount() < due) {
        }
        return;
    }
    platform::sleepUntil(due);
}

void GameScreen::frameLoop() {
    FrameLog* log = FrameLog::get();
    while (!state.matchOver) {
        waitForNextFrame();
        state.nextFrameTick = static_cast<std::int64_t>(platform::tickCount()) + state.frameInterval;
        tk::doEvents();
        if (tk::app().quitting() && !state.matchOver) endMatch();
        if (state.matchOver) break;
        if (log) log->frameStarted();
        ++state.framesThisSecond;
        // Drawing comes first: each frame shows what the previous update left.
        drawFrame(state);
        showFrame();
        updateFrame(state);
        tk::doEvents();
    }
    if (log) log->matchEnded();
}

}  // namespace match
