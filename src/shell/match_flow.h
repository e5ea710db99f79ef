// What the shell does around a match: when it ends, its recording is saved into the
// replays folder and the results screen shows; the recording of the last match stays at
// hand so the results screen can play it back.
#pragma once
#include <optional>
#include <string>

#include "play/game_screen.h"
#include "replay/replay.h"

namespace shell {

class ResultsScreen;

class MatchFlow {
public:
    MatchFlow(ResultsScreen& results, play::GameScreen& game, std::string replaysFolder);

    // The game screen's end of a match.
    void matchEnded(const play::MatchEnd& end);

    // Shows a recorded match in the game screen; false (and a message on stderr) when it
    // cannot be set up here. `r` must outlive the showing and its results screen, which
    // offers to watch it again.
    bool watch(const replay::Replay& r);

    const std::optional<replay::Replay>& lastRecording() const { return last_; }

private:
    std::string save(const replay::Replay& r);  // the file's path, empty when not saved

    ResultsScreen& results_;
    play::GameScreen& game_;
    std::string folder_;
    std::optional<replay::Replay> last_;
    // The recording shown last; it outlives the showing (the caller's, or last_).
    const replay::Replay* watching_ = nullptr;
    bool saveFailed_ = false;  // a failure is logged once, not after every match
};

// The results screen shows the two results of a finished or watched match.
void showResults(ResultsScreen& results, const play::MatchEnd& end);

}  // namespace shell
