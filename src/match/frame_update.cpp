#include "match/frame_update.h"

#include "match/flags.h"
#include "match/hits.h"
#include "match/movement.h"
#include "match/options.h"
#include "match/shots.h"

namespace match {

void updateFrame(MatchState& state) {
    moveSoldier(state, 1);
    moveSoldier(state, 2);
    // Whether a shot flies is decided once, before its flight; a shot ended by its first
    // hit test is skipped by the second one.
    if (state.player(1).shotActive) {
        flyShot(state, 1);
        testShotHit(state, 1, 2);
        testShotHit(state, 1, 1);
    }
    // The yellow shot is still tested after the blue one, so both soldiers can fall in
    // the same frame.
    if (state.player(2).shotActive) {
        flyShot(state, 2);
        testShotHit(state, 2, 1);
        testShotHit(state, 2, 2);
    }
    if (options::ctfMode()) {
        checkCapture(state, "1");
        checkCapture(state, "2");
        checkFlagTouch(state, "1");
        checkFlagTouch(state, "2");
    }
}

}  // namespace match
