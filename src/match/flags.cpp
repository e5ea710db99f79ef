#include "match/flags.h"

#include "match/geometry.h"

namespace match {
namespace {

constexpr int W = kSoldierW, H = kSoldierH;

int playerOf(const std::string& side) { return side == "1" ? 1 : 2; }

bool touchesBlueZone(const Soldier& s) {
    return inContact(s, kBlueZoneX, kBlueZoneY, kZoneSize, kZoneSize);
}
bool touchesYellowZone(const Soldier& s) {
    return inContact(s, kYellowZoneX, kYellowZoneY, kZoneSize, kZoneSize);
}

void score(Soldier& s) { s.score = std::int16_t(s.score + 1); }

// The own flag counts as home anywhere inside its home box, not only on its home spot.
bool blueFlagHome(const MatchState& st) { return st.blueFlagX < kZoneSize && st.blueFlagY > kBlueZoneY; }
bool yellowFlagHome(const MatchState& st) {
    return st.yellowFlagX + kFlagW > kYellowZoneX && st.yellowFlagY < kZoneSize;
}

}  // namespace

bool inContact(const Soldier& s, int rx, int ry, int rw, int rh) {
    const int x = s.soldierX, y = s.soldierY;
    if (s.moveV == "up") return ry < y && y < ry + rh && rx - W + 3 < x && x < rx + rw - 3;
    if (s.moveV == "down") return y < ry && ry < y + H && rx - W + 3 < x && x < rx + rw - 3;
    if (s.moveH == "left") return ry - H + 3 < y && y < ry + rh - 3 && rx < x && x < rx + rw + 3;
    if (s.moveH == "right") return ry - H + 3 < y && y < ry + rh - 3 && rx - W < x && x < rx + rw - 3;
    return false;
}

void checkCapture(MatchState& st, const std::string& side) {
    Soldier& s = st.player(playerOf(side));
    st.inBlueZone = touchesBlueZone(s);
    st.inYellowZone = touchesYellowZone(s);

    Soldier& blue = st.player(1);
    if (st.inBlueZone && side == "1" && blue.hasFlag && blueFlagHome(st)) {
        st.yellowFlagX = kYellowFlagHomeX;
        st.yellowFlagY = kYellowFlagHomeY;
        score(blue);
        playSound(st, "bzvlaj", 4);
        blue.hasFlag = false;
    }
    Soldier& yellow = st.player(2);
    if (st.inYellowZone && side == "2" && yellow.hasFlag && yellowFlagHome(st)) {
        st.blueFlagX = kBlueFlagHomeX;
        st.blueFlagY = kBlueFlagHomeY;
        score(yellow);
        playSound(st, "bzvlaj", 4);
        yellow.hasFlag = false;
    }
}

void checkFlagTouch(MatchState& st, const std::string& side) {
    const Soldier& s = st.player(playerOf(side));
    Soldier& blue = st.player(1);
    Soldier& yellow = st.player(2);
    const bool onBlueFlag = inContact(s, st.blueFlagX, st.blueFlagY, kFlagW, kFlagH);
    const bool onYellowFlag = inContact(s, st.yellowFlagX, st.yellowFlagY, kFlagW, kFlagH);

    // Whether a return is heard depends on the returning soldier's own zone contact now,
    // not on whatever the other side's capture check last left in inBlueZone/inYellowZone.
    if (onBlueFlag) {
        if (side == "1" && !yellow.hasFlag && !blue.dead) {
            st.blueFlagX = kBlueFlagHomeX;
            st.blueFlagY = kBlueFlagHomeY;
            if (!touchesBlueZone(s)) playSound(st, "vratvlaj", 4);
        } else if (side == "2" && !yellow.hasFlag && !yellow.dead) {
            yellow.hasFlag = true;
            playSound(st, "sebrvlaj", 4);
        }
    }
    if (onYellowFlag) {
        if (side == "2" && !blue.hasFlag && !yellow.dead) {
            st.yellowFlagX = kYellowFlagHomeX;
            st.yellowFlagY = kYellowFlagHomeY;
            if (!touchesYellowZone(s)) playSound(st, "vratvlaj", 4);
        } else if (side == "1" && !blue.hasFlag && !blue.dead) {
            blue.hasFlag = true;
            playSound(st, "sebrvlaj", 4);
        }
    }
}

}  // namespace match
