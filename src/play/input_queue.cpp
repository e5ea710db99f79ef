/*
 * Holds the actions for the next frame in pending_, and keeps in overflow_, in arrival order, what
 * a player's frame slot refused; take() hands pending_ over and refills it from the front of
 * overflow_.
 */
#include "play/input_queue.h"

namespace play {

void InputQueue::push(const match::PlayerAction& a) {
    if (a.action == match::Action::Fire && !a.pressed) return;
    // Once anything waits in overflow_, a new action queues behind it even if it would fit, so no
    // action overtakes an earlier one.
    if (!overflow_.empty() || !pending_.of(a.player).push(a.action, a.pressed)) overflow_.push_back(a);
}

match::FrameInput InputQueue::take() {
    const match::FrameInput in = pending_;
    pending_ = {};
    while (!overflow_.empty()) {
        const match::PlayerAction& a = overflow_.front();
        if (!pending_.of(a.player).push(a.action, a.pressed)) break;
        overflow_.pop_front();
    }
    return in;
}

bool InputQueue::empty() const {
    return pending_.players[0].empty() && pending_.players[1].empty() && overflow_.empty();
}

void InputQueue::clear() {
    pending_ = {};
    overflow_.clear();
}

}  // namespace play
