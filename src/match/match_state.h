// Everything that changes while a match runs, as plain values: the two soldiers (where
// they are, where they walk and face, their shot, magazine, score), the flags, the
// clouds, the clocks, the generator and the frame number. It holds no picture, no
// pointer and no text, so a copy of it is a saved match: rollback, the computer's trial
// runs and jumping back in a replay all copy it. What never changes in a match (the
// level, the art) lives outside it.
#pragma once
#include <array>
#include <cstdint>
#include <type_traits>

#include "match/direction.h"
#include "match/match_options.h"
#include "match/match_random.h"

namespace match {

// Fixed sizes of the play field and of the magazine.
constexpr int kFieldOuterW = 801, kFieldOuterH = 535;  // pic with its one-pixel frame
constexpr int kFieldW = 799, kFieldH = 533;            // the drawing area inside it
constexpr int kMagazine = 5;                           // cartridges in a full magazine

struct Soldier {
    std::int16_t soldierX = 0, soldierY = 0;
    Dir moveV = Dir::None, moveH = Dir::None;  // the held key on each axis
    Dir facing = Dir::Down;

    bool shotActive = false;
    float shotX = 0, shotY = 0;
    Dir shotDir = Dir::None;
    std::uint8_t shotSpeed = 25;

    bool guided = false;
    bool hasPickup = false;
    bool dead = false;
    std::uint8_t deathTimer = 0;
    bool hasFlag = false;

    std::uint8_t cartridges = kMagazine;
    bool reloading = false;
    bool reloadShown = false;  // the magazine reads "nabíjím": from its first refill until full

    std::int16_t score = 0;
    std::int16_t shotsFired = 0;
    // The score the HUD shows: written by the one-second clock, not at every hit.
    std::int16_t shownScore = 0;
    bool scoreShown = false;  // false: the label still reads as laid out ("0", "0 %")
};

// The mode a match was set up with, as the rules read it; fixed for the whole match.
struct MatchMode {
    bool sniper = false;  // the result is hits per shot in %
    bool ctf = false;     // capture the flag; neither: classic
    bool guided = true;   // the guided-shot pickup comes every 20 seconds
    bool clouds = true;
};

struct MatchState {
    // The widest fields first, so the state has no holes between its fields.
    MatchRandom random;
    std::int32_t frame = 0;  // frames advanced since the set-up
    std::int16_t secondsLeft = kDefaultTimeLimit;
    bool matchOver = false;
    bool pickupShown = false;

    // Blue is player 1, yellow player 2. Any other number is a programming fault; it
    // reaches the yellow soldier rather than memory outside the table.
    std::array<Soldier, 2> soldiers;
    Soldier& player(int n) { return soldiers[n == 1 ? 0 : 1]; }
    Soldier& other(int n) { return soldiers[n == 1 ? 1 : 0]; }
    const Soldier& player(int n) const { return soldiers[n == 1 ? 0 : 1]; }
    const Soldier& other(int n) const { return soldiers[n == 1 ? 1 : 0]; }

    MatchMode mode;

    std::int16_t blueFlagX = 8, blueFlagY = 498;
    std::int16_t yellowFlagX = 757, yellowFlagY = 5;
    bool inBlueZone = false, inYellowZone = false;

    std::array<float, 3> cloudX{};  // the heights are fixed: kCloudY
};

static_assert(std::is_trivially_copyable_v<MatchState>, "a match is saved by copying its state");

}  // namespace match
