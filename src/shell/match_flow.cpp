/*
 * Keeps what happens after a match in one place: the constructor hooks matchEnded into the game
 * screen's match-end callback. At each end a recorded match is kept in last_, saved into the
 * replays folder, and any desync dump is written beside the saved file. The results screen then
 * gets a replay action and is shown. watch points watching_ at the replay before asking the game
 * screen to show it, so a watched replay that ends can be offered again.
 */
#include "shell/match_flow.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "toolkit/display.h"
#include "replay/replay_files.h"
#include "shell/results_screen.h"

namespace shell {

MatchFlow::MatchFlow(ResultsScreen& results, play::GameScreen& game, std::string replaysFolder)
    : results_(results), game_(game), folder_(std::move(replaysFolder)) {
    // The lambda captures this, so this MatchFlow must stay at its address for as long as the game
    // screen can end a match.
    game_.onMatchEnd = [this](const play::MatchEnd& end) { matchEnded(end); };
}

void MatchFlow::matchEnded(const play::MatchEnd& end) {
    if (end.recording) {
        last_ = *end.recording;
        const std::string path = save(*last_);
        // The machines disagreed: the state beside the replay, for whoever looks into it.
        std::string error;
        // The dump is written only when the replay itself was saved, as a file named after it plus
        // ".desync.txt".
        if (!end.desyncDump.empty() && !path.empty() &&
            !platform::writeFileAtomically(path + ".desync.txt", end.desyncDump, error))
            std::fprintf(stderr, "kelove: the state was not saved (%s)\n", error.c_str());
    }
    // A live match's results play its recording back; a watched replay's offer to watch
    // it again.
    const replay::Replay* offered = end.watched ? watching_ : last_ ? &*last_ : nullptr;
    if (offered)
        results_.onReplay = [this, offered] {
            if (watch(*offered)) return;
            results_.show();  // nothing to watch here after all: the results stay
            platform::navrch(results_);
        };
    else results_.onReplay = nullptr;
    results_.replayAgain = end.watched;
    showResults(results_, end);
}

std::string MatchFlow::save(const replay::Replay& r) {
    std::string error;
    std::string path = replay::saveReplay(folder_, r, error);
    // Once saveFailed_ is set, later failures return the empty path without a message.
    if (!path.empty() || saveFailed_) return path;
    saveFailed_ = true;
    std::fprintf(stderr, "kelove: the replay was not saved (%s); later failures are not logged\n",
                 error.c_str());
    return path;
}

bool MatchFlow::watch(const replay::Replay& r) {
    std::string error;
    // Set before the attempt, so the results of this showing offer this same replay again.
    watching_ = &r;
    if (game_.watch(r, error)) return true;
    std::fprintf(stderr, "kelove: the replay cannot be shown: %s\n", error.c_str());
    return false;
}

void showResults(ResultsScreen& results, const play::MatchEnd& end) {
    // Sniper matches show percentages, every other mode shows points.
    results.vysledky(end.result.blue, end.result.yellow,
                     end.sniper ? ResultUnit::Percent : ResultUnit::Points);
    results.show();
    platform::navrch(results);
}

}  // namespace shell
