// The fixed step of the game's one clock: 20 ms frames, 50 a second as the frame schedule
// counts them, and how far a late pass catches up.
#pragma once
#include <cstdint>

#include "match/clock_schedule.h"

namespace play {

constexpr std::uint64_t kFrameMs = 1000 / match::ClockSchedule::kFramesPerSecond;
// A pass this late or later advances one frame and starts the count again from its time:
// a stall (a dragged window, a debugger, a machine that froze) is not raced through.
constexpr std::uint64_t kMostCatchUpMs = 200;

// How many frames a pass that runs at `now` advances (none before `nextFrameAt`), moving
// `nextFrameAt` on to when the one after them falls due.
int dueFrames(std::uint64_t now, std::uint64_t& nextFrameAt);

}  // namespace play
