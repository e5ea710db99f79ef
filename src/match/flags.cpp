/*
 * Applies the ctf rules for one player at a time. checkCapture scores when that player reaches his
 * own zone carrying the enemy flag while his own flag is home. checkFlagTouch takes, returns or
 * ignores the flags he touches. Flag positions live in MatchState and carrying in the soldiers,
 * and every change is reported as an event of the current frame.
 */
#include "match/flags.h"

#include "match/geometry.h"
#include "match/movement.h"

namespace match {
namespace {

bool touchesBlueZone(const Soldier& s) {
    return inContact(s, kBlueZoneX, kBlueZoneY, kZoneSize, kZoneSize);
}
bool touchesYellowZone(const Soldier& s) {
    return inContact(s, kYellowZoneX, kYellowZoneY, kZoneSize, kZoneSize);
}

void score(Soldier& s) { s.score = std::int16_t(s.score + 1); }

void report(MatchState& st, Events& events, EventKind kind, int player) {
    events.push_back({st.frame, kind, std::uint8_t(player)});
}

// The own flag counts as home anywhere inside its home box, not only on its home spot.
bool blueFlagHome(const MatchState& st) { return st.blueFlagX < kZoneSize && st.blueFlagY > kBlueZoneY; }
bool yellowFlagHome(const MatchState& st) {
    return st.yellowFlagX + kFlagW > kYellowZoneX && st.yellowFlagY < kZoneSize;
}

}  // namespace

void checkCapture(MatchState& st, int player, Events& events) {
    Soldier& s = st.player(player);
    // These two fields are overwritten from the given player's contacts alone. After checks for
    // both players, they describe whichever player was checked last.
    st.inBlueZone = touchesBlueZone(s);
    st.inYellowZone = touchesYellowZone(s);

    Soldier& blue = st.player(1);
    // Only the checked player can score. On a capture, the yellow flag goes back to its home spot,
    // blue's score rises by one and the carry ends.
    if (st.inBlueZone && player == 1 && blue.hasFlag && blueFlagHome(st)) {
        st.yellowFlagX = kYellowFlagHomeX;
        st.yellowFlagY = kYellowFlagHomeY;
        score(blue);
        report(st, events, EventKind::FlagCaptured, 1);
        blue.hasFlag = false;
    }
    Soldier& yellow = st.player(2);
    if (st.inYellowZone && player == 2 && yellow.hasFlag && yellowFlagHome(st)) {
        st.blueFlagX = kBlueFlagHomeX;
        st.blueFlagY = kBlueFlagHomeY;
        score(yellow);
        report(st, events, EventKind::FlagCaptured, 2);
        yellow.hasFlag = false;
    }
}

void checkFlagTouch(MatchState& st, int player, Events& events) {
    const Soldier& s = st.player(player);
    Soldier& blue = st.player(1);
    Soldier& yellow = st.player(2);
    const bool onBlueFlag = inContact(s, st.blueFlagX, st.blueFlagY, kFlagW, kFlagH);
    const bool onYellowFlag = inContact(s, st.yellowFlagX, st.yellowFlagY, kFlagW, kFlagH);

    // Whether a return is heard depends on the returning soldier's own zone contact now,
    // not on whatever the other side's capture check last left in inBlueZone/inYellowZone.
    if (onBlueFlag) {
        // Blue touching his own flag sends it home unless yellow is carrying it. Inside his zone
        // the reset is silent, because FlagReturned is reported only outside the zone.
        if (player == 1 && !yellow.hasFlag && !blue.dead) {
            st.blueFlagX = kBlueFlagHomeX;
            st.blueFlagY = kBlueFlagHomeY;
            if (!touchesBlueZone(s)) report(st, events, EventKind::FlagReturned, 1);
        } else if (player == 2 && !yellow.hasFlag && !yellow.dead) {
            // Taking needs only that yellow carries nothing and is alive; the flag's position is
            // not changed here.
            yellow.hasFlag = true;
            report(st, events, EventKind::FlagTaken, 2);
        }
    }
    if (onYellowFlag) {
        if (player == 2 && !blue.hasFlag && !yellow.dead) {
            st.yellowFlagX = kYellowFlagHomeX;
            st.yellowFlagY = kYellowFlagHomeY;
            if (!touchesYellowZone(s)) report(st, events, EventKind::FlagReturned, 2);
        } else if (player == 1 && !blue.hasFlag && !blue.dead) {
            blue.hasFlag = true;
            report(st, events, EventKind::FlagTaken, 1);
        }
    }
}

}  // namespace match
