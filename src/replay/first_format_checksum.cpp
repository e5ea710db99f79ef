/*
 * Rebuilds the version-1 replay checksum from the present state as fifteen Fnv1a group hashes:
 * five per soldier, then flags, clouds, clock and pickup, random generator, and level with
 * options. Where the format hashed a direction text or a picture, the helpers feed the direction's
 * name and the picture's place in the old catalogue. firstFormatChecksum folds the groups into one
 * value. The order of every add is part of the format, so reordering or dropping one changes every
 * version-1 file's checksum.
 */
#include "replay/first_format_checksum.h"

#include "match/ammunition.h"
#include "match/geometry.h"
#include "match/match_checksum.h"

namespace replay {
namespace {

using match::Dir;
using match::Fnv1a;
using match::Soldier;

// Directions were texts, hashed as their length and bytes.
std::string text(Dir d) { return match::dirName(d); }

// Which picture a soldier or shot showed, as its place in the old picture catalogue (1
// based): blue's sprites 1-4 and masks 5-8, yellow's 9-12 and 13-16, in the order up,
// down, left, right; the lying shot 17/18, the upright one 19/20.
int facingIndex(Dir d) {
    // Offset within a player's run of four pictures; any direction other than up, down or left
    // counts as right (3).
    switch (d) {
        case Dir::Up: return 0;
        case Dir::Down: return 1;
        case Dir::Left: return 2;
        default: return 3;
    }
}
// Example: yellow (player 2) facing left gives sprite 9 + 2 = 11 and mask 13 + 2 = 15; any player
// number other than 1 takes yellow's range.
int spriteIndex(int player, Dir facing) { return (player == 1 ? 1 : 9) + facingIndex(facing); }
int maskIndex(int player, Dir facing) { return (player == 1 ? 5 : 13) + facingIndex(facing); }
bool lyingShot(Dir d) { return match::isHorizontal(d); }

std::uint64_t position(const Soldier& s, int player) {
    return Fnv1a().add(s.soldierX).add(s.soldierY).addText(text(s.moveV)).addText(text(s.moveH))
        .addText(text(s.facing)).add(spriteIndex(player, s.facing)).add(maskIndex(player, s.facing))
        .value();
}

std::uint64_t shot(const Soldier& s) {
    // The shot's two picture numbers follow its direction whether or not a shot is active:
    // horizontal gives 17 and 18, any other direction 19 and 20.
    return Fnv1a().add(s.shotActive).add(s.shotX).add(s.shotY).addText(text(s.shotDir))
        .add(s.shotSpeed).add(lyingShot(s.shotDir) ? 17 : 19).add(lyingShot(s.shotDir) ? 18 : 20)
        .value();
}

std::uint64_t life(const Soldier& s) {
    return Fnv1a().add(s.guided).add(s.hasPickup).add(s.dead).add(s.deathTimer).add(s.hasFlag)
        .value();
}

std::uint64_t score(const Soldier& s) { return Fnv1a().add(s.score).add(s.shotsFired).value(); }

// The magazine was a progress bar: its value (an int) and its caption.
std::uint64_t ammunition(const Soldier& s) {
    // The cartridges are widened to int, the bar's value type; the caption is the reloading text
    // while it is shown and an empty text otherwise.
    return Fnv1a().add(int(s.cartridges))
        .addText(s.reloadShown ? match::kReloadingText : "")
        .add(s.reloading)
        .value();
}

}  // namespace

const std::array<const char*, kFirstFormatGroups> kFirstFormatGroupNames = {
    "blue position", "blue shot", "blue state", "blue score", "blue ammunition",
    "yellow position", "yellow shot", "yellow state", "yellow score", "yellow ammunition",
    "flags", "clouds", "clock and pickup", "random generator", "level and options",
};

std::array<std::uint64_t, kFirstFormatGroups> firstFormatGroups(const match::Match& m) {
    const match::MatchState& st = m.state();
    std::array<std::uint64_t, kFirstFormatGroups> g{};
    for (int n : {1, 2}) {
        const Soldier& s = st.player(n);
        // Blue (1) fills groups 0-4 and yellow (2) groups 5-9, in the order of
        // kFirstFormatGroupNames.
        const std::size_t base = std::size_t(n - 1) * 5;
        g[base + 0] = position(s, n);
        g[base + 1] = shot(s);
        g[base + 2] = life(s);
        g[base + 3] = score(s);
        g[base + 4] = ammunition(s);
    }
    g[10] = Fnv1a().add(st.blueFlagX).add(st.blueFlagY).add(st.yellowFlagX).add(st.yellowFlagY)
                .add(st.inBlueZone).add(st.inYellowZone).value();
    // The fixed cloud heights and the soldier speed are hashed too, cast to fixed widths so each
    // adds the same bytes.
    g[11] = Fnv1a().add(st.cloudX[0]).add(st.cloudX[1]).add(st.cloudX[2])
                .add(std::int16_t(match::kCloudY[0])).add(std::int16_t(match::kCloudY[1]))
                .add(std::int16_t(match::kCloudY[2])).value();
    g[12] = Fnv1a().add(st.secondsLeft).add(st.matchOver).add(st.pickupShown)
                .add(std::uint8_t(match::kSoldierSpeed)).value();
    g[13] = Fnv1a().add(st.random.state()).value();
    const match::Level& level = m.level();
    const match::MatchOptions& o = m.options();
    Fnv1a h;
    h.add(level.objectCount).add(o.sniper).add(o.ctf).add(o.guided).add(o.clouds)
        .addText(o.level).add(o.timeLimit);
    // lastObject() is inclusive; each object adds five fields in this order.
    for (int i = 0; i <= level.lastObject(); ++i) {
        const match::LevelObject& obj = level.objects[std::size_t(i)];
        h.add(obj.width).add(obj.height).add(obj.top).add(obj.left).add(obj.tag);
    }
    g[14] = h.value();
    return g;
}

std::uint64_t firstFormatChecksum(const match::Match& m) {
    Fnv1a all;
    for (std::uint64_t g : firstFormatGroups(m)) all.add(g);
    return all.value();
}

}  // namespace replay
