#include "match/frame_update.h"

#include "match/flags.h"
#include "match/geometry.h"
#include "match/hits.h"
#include "match/movement.h"
#include "match/shots.h"

namespace match {
namespace {

// A carried flag rides on its carrier, and stays where he fell while he lies dead.
void carryFlags(MatchState& st) {
    if (st.player(1).hasFlag) {
        st.yellowFlagX = st.player(1).soldierX;
        st.yellowFlagY = st.player(1).soldierY;
    }
    if (st.player(2).hasFlag) {
        st.blueFlagX = st.player(2).soldierX;
        st.blueFlagY = st.player(2).soldierY;
    }
}

// A cloud that has drifted past the right edge comes back wholly left of the field, up to
// 1000 px further out. The set-back uses the cloud's outer width, as the match set-up
// does, so a returning cloud never pops in already half visible.
void resetCloud(MatchState& st, float& x) {
    if (x > kCloudReturnX) x = -float(kCloudOuterW) - 1000.0f * st.random.next();
}

}  // namespace

void prepareFrame(MatchState& state) {
    if (state.mode.ctf) carryFlags(state);
    if (state.mode.clouds)
        for (float& x : state.cloudX) resetCloud(state, x);
}

void updateFrame(MatchState& state, const Level& level, Events& events) {
    moveSoldier(state, level, 1);
    moveSoldier(state, level, 2);
    // Whether a shot flies is decided once, before its flight; a shot ended by its first
    // hit test is skipped by the second one.
    if (state.player(1).shotActive) {
        flyShot(state, 1);
        testShotHit(state, level, 1, 2, events);
        testShotHit(state, level, 1, 1, events);
    }
    // The yellow shot is still tested after the blue one, so both soldiers can fall in
    // the same frame.
    if (state.player(2).shotActive) {
        flyShot(state, 2);
        testShotHit(state, level, 2, 1, events);
        testShotHit(state, level, 2, 2, events);
    }
    if (state.mode.ctf) {
        checkCapture(state, 1, events);
        checkCapture(state, 2, events);
        checkFlagTouch(state, 1, events);
        checkFlagTouch(state, 2, events);
    }
}

}  // namespace match
