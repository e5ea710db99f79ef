#include "match/match.h"

#include <algorithm>

#include "match/ammunition.h"
#include "match/controls.h"
#include "match/frame_update.h"
#include "match/geometry.h"
#include "match/match_checksum.h"
#include "match/shots.h"
#include "match/sprites.h"

namespace match {

Match::Match() { loadSpriteSet(state_.sprites); }

LevelLoadResult Match::setUp(const std::string& levelFile, const std::string& programFolder,
                             const MatchOptions& options, std::uint64_t seed) {
    LevelLoadResult level = nacti(state_, levelFile, programFolder);
    if (!level.ok) return level;
    MatchState& st = state_;
    st.options = options;
    st.secondsLeft = std::int16_t(options.timeLimit);
    st.sounds.clear();
    st.pickupShown = false;
    st.soldierSpeed = 3;
    setUpPlayers(st);
    for (int n : {1, 2}) {
        st.ammoBar(n).value = kMagazine;
        st.ammoBar(n).text.clear();
    }
    st.inBlueZone = st.inYellowZone = false;
    st.blueFlagX = kBlueFlagHomeX, st.blueFlagY = kBlueFlagHomeY;
    st.yellowFlagX = kYellowFlagHomeX, st.yellowFlagY = kYellowFlagHomeY;
    st.random.reseed(seed);
    st.cloud1X = float(-kCloudOuterW - 1000 * st.random.next()), st.cloud1Y = 35;
    st.cloud2X = float(-kCloudOuterW - 1000 * st.random.next()), st.cloud2Y = 210;
    st.cloud3X = float(-kCloudOuterW - 1000 * st.random.next()), st.cloud3Y = 400;
    st.matchOver = false;
    frames_ = 0;
    return level;
}

void Match::input(const PlayerAction& a) {
    if (state_.matchOver) return;
    const int player = a.player == 1 ? 1 : 2;
    if (a.action == Action::Fire) {
        if (a.pressed) fire(state_, player);
        return;
    }
    if (a.pressed) steer(state_, player, directionOf(a.action));
    else release(state_, player, directionOf(a.action));
}

void Match::frame(std::span<const PlayerAction> inputs,
                  const std::function<void(const MatchState&)>& paint) {
    for (const PlayerAction& a : inputs) input(a);
    if (state_.matchOver) return;
    ++frames_;
    prepareFrame(state_);
    if (paint) paint(state_);
    updateFrame(state_);
}

bool Match::secondTick() {
    if (state_.secondsLeft <= 0) return false;
    --state_.secondsLeft;
    revive(state_, 1);
    revive(state_, 2);
    return true;
}

void Match::reloadTick() { match::reloadTick(state_); }

void Match::pickupTick() {
    if (state_.options.guided) state_.pickupShown = true;
}

void Match::cloudTick() {
    // The clouds drift whether they are drawn or not.
    state_.cloud1X += 1;
    state_.cloud2X += 1;
    state_.cloud3X += 1;
}

bool Match::tick(Clock clock) {
    switch (clock) {
        case Clock::Second: return secondTick();
        case Clock::Reload: reloadTick(); break;
        case Clock::Pickup: pickupTick(); break;
        case Clock::Cloud: cloudTick(); break;
    }
    return true;
}

std::int16_t sniperPercent(std::int16_t score, std::int16_t shotsFired) {
    if (shotsFired <= 0) return score;  // no shots: the plain points (the other's self-kills)
    // Many self-kills of the other side after one shot can pass 32767 %.
    const double percent = double(score) / double(shotsFired) * 100.0;
    return std::int16_t(std::clamp(percent, -32768.0, 32767.0));
}

MatchResult Match::end() {
    state_.matchOver = true;
    for (int n : {1, 2}) {
        state_.player(n).shotActive = false;
        state_.player(n).dead = false;
    }
    if (state_.options.sniper)
        for (int n : {1, 2}) {
            Soldier& s = state_.player(n);
            s.score = sniperPercent(s.score, s.shotsFired);
        }
    return {state_.player(1).score, state_.player(2).score};
}

std::uint64_t Match::checksum() const { return checksumOf(state_); }

std::vector<SoundEvent> Match::takeSounds() {
    std::vector<SoundEvent> out;
    out.swap(state_.sounds);
    return out;
}

void chooseRespawnPoint(std::int16_t& soldierX, std::int16_t& soldierY,
                        const std::int16_t& otherX, const std::int16_t& otherY) {
    soldierX = otherX < kFieldOuterW / 2.0 ? 745 : 15;
    soldierY = 240;
}

void revive(MatchState& st, int n) {
    Soldier& s = st.player(n);
    if (!s.dead) return;
    if (s.deathTimer != 1) {
        ++s.deathTimer;
        return;
    }
    s.deathTimer = 0;
    refillOnRevival(st, n);
    // A carried flag stays where it lies.
    s.hasFlag = false;
    Soldier& other = st.other(n);
    chooseRespawnPoint(s.soldierX, s.soldierY, other.soldierX, other.soldierY);
    s.dead = false;
    s.hasPickup = false;
    s.guided = false;
    playSound(st, "objeveni", 1);
}

void setUpPlayers(MatchState& st) {
    SpriteSet& sp = st.sprites;
    // Both soldiers are drawn through the yellow silhouettes.
    sp.vojwhd = sp.voj2whd;
    sp.vojwhn = sp.voj2whn;
    sp.vojwhl = sp.voj2whl;
    sp.vojwhr = sp.voj2whr;

    Soldier& blue = st.player(1);
    Soldier& yellow = st.player(2);
    blue.soldierSprite = &sp.vojbld;
    blue.soldierMask = &sp.vojwhd;
    st.soldierH = std::int16_t(sp.vojbld.height());
    st.soldierMaskH = std::int16_t(sp.vojwhd.height());
    st.soldierW = std::int16_t(sp.vojbld.width());
    st.soldierMaskW = std::int16_t(sp.vojwhd.width());
    useVerticalShotPictures(st, 1);
    yellow.soldierSprite = &sp.voj2bln;
    yellow.soldierMask = &sp.voj2whn;
    useVerticalShotPictures(st, 2);

    blue.facing = "down";
    yellow.facing = "up";
    blue.soldierX = 15, blue.soldierY = 10;
    yellow.soldierX = 745, yellow.soldierY = 480;
    for (Soldier* s : {&blue, &yellow}) {
        s->moveV.clear();
        // A key released while another window had the keyboard never reached us: no
        // soldier may start a match walking by himself.
        s->moveH.clear();
        // A shot's last flight is of no use to the next match, and a replay must not depend
        // on which match came before it.
        s->shotActive = false;
        s->shotX = s->shotY = 0;
        s->shotDir.clear();
        s->shotSpeed = 25;
        s->hasFlag = false;
        s->shotsFired = 0;
        s->score = 0;
        // Left over from the previous match, these would start it unable to fire (the bar
        // is full again but reloading still set), holding a pickup, or half dead.
        s->reloading = false;
        s->hasPickup = false;
        s->guided = false;
        s->dead = false;
        s->deathTimer = 0;
    }
}

}  // namespace match
