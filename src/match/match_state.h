// Everything a running match knows: the per-player fields (one Soldier for blue, one for
// yellow), the match-wide fields, the level-object table and the picture catalogue.
// The rules of play are plain functions on this state; nothing here needs a window.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/match_options.h"
#include "match/match_random.h"
#include "platform/progress_bar.h"
#include "platform/surface.h"

namespace match {

using platform::Surface;

// Fixed sizes of the play field and of the places the rules know by heart.
constexpr int kFieldOuterW = 801, kFieldOuterH = 535;  // pic with its one-pixel frame
constexpr int kFieldW = 799, kFieldH = 533;            // the drawing area inside it
constexpr int kObjectCapacity = 66;                    // objects 0..65
constexpr int kMagazine = 5;                           // cartridges in a full bar

struct LevelObject {
    std::int16_t width = 0, height = 0, top = 0, left = 0;
    char tag = 0;  // 'b' passable pickup place, 'm' stops soldiers only, else stops both
};

// The pictures the game screen draws, under the game's own names (bl: sprite on black,
// wh: mask, white where the background shows; n/d/l/r: facing up/down/left/right;
// 2: the yellow soldier).
struct SpriteSet {
    Surface vojbln, vojbld, vojbll, vojblr;
    Surface vojwhn, vojwhd, vojwhl, vojwhr;
    Surface voj2bln, voj2bld, voj2bll, voj2blr;
    Surface voj2whn, voj2whd, voj2whl, voj2whr;
    Surface strelabl, strelawh;    // horizontal shot 10 x 5
    Surface strelabln, strelawhn;  // vertical shot 5 x 10
    Surface hrob, hrobm;
    Surface vlajka, vlajka2, vlajkam;
    Surface plochm, plochmm, plochaz, plochazm;
    Surface zav, zmask;
    Surface rizen;
    Surface mrak;
};

struct Soldier {
    std::int16_t soldierX = 0, soldierY = 0;
    std::string moveV, moveH;  // "up"/"down", "left"/"right", or empty
    std::string facing;
    const Surface* soldierSprite = nullptr;
    const Surface* soldierMask = nullptr;

    bool shotActive = false;
    float shotX = 0, shotY = 0;
    std::string shotDir;
    std::uint8_t shotSpeed = 25;
    const Surface* shotSprite = nullptr;
    const Surface* shotMask = nullptr;
    std::int16_t shotSpriteW = 0, shotSpriteH = 0, shotMaskW = 0, shotMaskH = 0;

    bool guided = false;
    bool hasPickup = false;
    bool dead = false;
    std::uint8_t deathTimer = 0;
    bool reloading = false;
    bool hasFlag = false;
    std::int16_t score = 0;
    std::int16_t shotsFired = 0;
};

// The ammunition bars as the game screen lays them out: full magazines of five, blue filling
// from the left, yellow from the right.
inline platform::ProgressBar ammoBarLayout(bool blue) {
    platform::ProgressBar bar;
    bar.max = kMagazine;
    bar.value = kMagazine;
    bar.direction = blue ? platform::BarDirection::FromLeft : platform::BarDirection::FromRight;
    bar.colourFrom = blue ? platform::rgb(0, 128, 192) : platform::rgb(239, 171, 31);
    bar.colourTo = blue ? platform::rgb(204, 238, 255) : platform::rgb(254, 247, 207);
    return bar;
}

// A sound a rule asks for; the game screen plays it on its channel after the rule ran.
struct SoundEvent {
    const char* name;  // an effect under SFX/, without ".mp3"
    std::uint8_t channel;
    bool operator==(const SoundEvent& o) const {
        return channel == o.channel && std::string_view(name) == o.name;
    }
};

struct MatchState {
    // Per-player fields, indexed by player number: 1 blue, 2 yellow (entry 0 unused). Any
    // other number is a programming fault; it reaches the yellow soldier rather than
    // memory outside the table.
    std::array<Soldier, 3> players;
    Soldier& player(int n) { return players[n == 1 ? 1 : 2]; }
    Soldier& other(int n) { return players[n == 1 ? 2 : 1]; }
    const Soldier& player(int n) const { return players[n == 1 ? 1 : 2]; }
    const Soldier& other(int n) const { return players[n == 1 ? 2 : 1]; }

    MatchOptions options;  // taken at set-up, fixed for the whole match
    MatchRandom random;
    std::vector<SoundEvent> sounds;  // requested since the game screen last played them
    std::int16_t secondsLeft = 160;  // the countdown the HUD shows

    // The ammunition bars of the HUD: their value is the player's cartridge count.
    platform::ProgressBar mnaboje = ammoBarLayout(true), znaboje = ammoBarLayout(false);
    platform::ProgressBar& ammoBar(int n) { return n == 1 ? mnaboje : znaboje; }

    std::uint8_t soldierSpeed = 3;
    std::int16_t soldierW = 0, soldierH = 0, soldierMaskW = 0, soldierMaskH = 0;
    bool matchOver = false;
    bool pickupShown = false;

    std::uint8_t objectCount = 0;
    std::array<LevelObject, kObjectCapacity> objects{};

    std::int16_t blueFlagX = 8, blueFlagY = 498;
    std::int16_t yellowFlagX = 757, yellowFlagY = 5;
    bool inBlueZone = false, inYellowZone = false;

    float cloud1X = 0, cloud2X = 0, cloud3X = 0;
    std::int16_t cloud1Y = 35, cloud2Y = 210, cloud3Y = 400;

    SpriteSet sprites;
    Surface background;  // the level's picture; every frame starts from it
};

// Asks for an effect; the rules call this where the game plays a sound.
inline void playSound(MatchState& state, const char* name, int channel) {
    state.sounds.push_back({name, std::uint8_t(channel)});
}

}  // namespace match
