// The players' actions on their way into the match: each goes into the next frame's input
// in the order it came, at most four a player a frame; what does not fit waits, in order,
// for the frames after it.
#pragma once
#include <deque>

#include "match/frame_input.h"
#include "match/input.h"

namespace play {

class InputQueue {
public:
    // Letting the fire key go means nothing to the match and is left out.
    void push(const match::PlayerAction& a);
    // What the frame about to run takes (without the clocks' ticks, which are the frame
    // schedule's): everything since the last frame that fits; the rest moves up.
    match::FrameInput take();
    bool empty() const;
    void clear();

private:
    match::FrameInput pending_;
    std::deque<match::PlayerAction> overflow_;
};

}  // namespace play
