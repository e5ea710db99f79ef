// The clocks by frame number, for matches that must run the same wherever they run (two
// machines online, the computer's trial runs, headless tournaments, tests). At 50 frames a
// second: the one-second clock every 50 frames, the reload clock (1.5 s) every 75, the
// pickup clock (20 s) every 1,000, the cloud clock (10 ms) twice a frame. The local game
// takes its ticks from timers instead, so a slow machine still ends a 160-second match
// after 160 seconds; both end up as ticks in the frame input.
#pragma once
#include <cstdint>

#include "match/frame_input.h"

namespace match {

struct ClockSchedule {
    static constexpr int kFramesPerSecond = 50;
    static constexpr int kSecondEvery = 50, kReloadEvery = 75, kPickupEvery = 1000;
    static constexpr int kCloudTicksPerFrame = 2;

    // The ticks of frame `frame` (1 for the first frame advanced). A clock first fires
    // once its whole interval has passed, as a timer started with the match would.
    static FrameInput ticksFor(std::int32_t frame) {
        FrameInput in;
        if (frame > 0 && frame % kSecondEvery == 0) in.add(Clock::Second);
        if (frame > 0 && frame % kReloadEvery == 0) in.add(Clock::Reload);
        if (frame > 0 && frame % kPickupEvery == 0) in.add(Clock::Pickup);
        in.cloudTicks = kCloudTicksPerFrame;
        return in;
    }
    // The same ticks with the players' actions of `in` kept.
    static FrameInput withTicks(FrameInput in, std::int32_t frame) {
        const FrameInput t = ticksFor(frame);
        in.ticks = t.ticks;
        in.cloudTicks = t.cloudTicks;
        return in;
    }
};

}  // namespace match
