// A recorded match shown as a video player shows one (replay::Viewer): paused, or at 1, 2
// or 4 recorded frames to each frame of the clock, and 10 s back. Nobody plays in it, so
// its keys and any controller's buttons are the player's: Space or P pause, 1, 2 and 4 set
// the speed, Left or Backspace go back; A pauses, the shoulders go back and step the speed;
// Escape, B or Start stop it, and the results are still those of the whole recording.
#pragma once
#include <string>

#include "play/match_driver.h"
#include "replay/replay_viewer.h"

namespace play {

class WatchDriver : public MatchDriver {
public:
    static constexpr int kJumpBackSeconds = 10;

    // `m` stands set up for `r`, before its first frame; `r` outlives the driver.
    WatchDriver(match::Match& m, const replay::Replay& r);
    const replay::Viewer& viewer() const { return replayViewer_; }

    void tick(const Heard& heard) override;
    bool over() const override { return replayViewer_.ended(); }
    Conclusion conclude() override;
    Conclusion stop(const Heard& heard) override;
    KeyUse key(const tk::KeyEvent& e) override;
    KeyUse controller(const tk::InputEvent& e) override;
    void logKey(FrameLog& log) const override;
    bool hasPlayers() const override { return false; }
    void showHud(DriverHud& hud) override;

private:
    match::Match& m_;
    replay::Viewer replayViewer_;
    std::string date_;  // the recording's date as the mark shows it
};

}  // namespace play
