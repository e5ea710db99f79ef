// Plays what a match reports, once per frame: a frame simulated again (a rollback, a jump
// back in a replay) reports its events again, and those of frames already played are not
// heard twice. A controller rumbles for its player's death.
#pragma once
#include <functional>

#include "match/game_event.h"

namespace play {

class EventSounds {
public:
    // Where each new event goes: the sound, and whatever else the driver does with it.
    std::function<void(const match::GameEvent&)> onEvent;

    // Passes on the events of frame `frame` unless that frame was played already.
    void play(int frame, const match::Events& events);
    // A new match: its frames start again from 1.
    void reset() { played_ = 0; }
    int lastPlayedFrame() const { return played_; }

private:
    int played_ = 0;
};

}  // namespace play
