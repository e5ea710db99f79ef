// The developers' frame log: each frame's gap and each second's frame count, one line
// each, for tools/measure_match_cpu.sh; and what a watched replay's keys did.
#pragma once
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace play {

// Per-frame gaps (start to start, in microseconds of the steady clock) and per-second
// counts, one line each, for tools/measure_match_cpu.sh.
class FrameLog {
public:
    explicit FrameLog(std::FILE* f) : f_(f) {}
    ~FrameLog() { std::fclose(f_); }

    static std::unique_ptr<FrameLog> open(const std::string& path) {
        if (path.empty()) return nullptr;
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f) std::fprintf(stderr, "kelove: cannot write %s\n", path.c_str());
        return f ? std::make_unique<FrameLog>(f) : nullptr;
    }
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
    // While a replay is watched, after each of its keys, once the picture is sent: where
    // it stands, how it runs and the seconds the HUD's clock shows ("watch frame=120
    // paused=1 speed=4 clock=88"), so a test can wait on what a key did.
    void watched(int frame, bool paused, int speed, int clock) {
        std::fprintf(f_, "watch frame=%d paused=%d speed=%d clock=%d\n", frame, paused ? 1 : 0, speed, clock);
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

}  // namespace play
