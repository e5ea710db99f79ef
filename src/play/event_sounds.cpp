/*
 * Passes a frame's events to onEvent only when that frame is newer than any frame already played.
 */
#include "play/event_sounds.h"

namespace play {

void EventSounds::play(int frame, const match::Events& events) {
    if (frame <= played_) return;
    played_ = frame;
    if (!onEvent) return;
    for (const match::GameEvent& e : events) onEvent(e);
}

}  // namespace play
