#include "match/hits.h"

#include "match/geometry.h"

namespace match {
namespace {

// The hit box is the soldier picture less the shot's size at the far edges, so the shot's
// top-left point must lie within soldierX .. soldierX + 34 (inclusive).
bool hitsSoldier(const Soldier& target, float x, float y) {
    if (target.dead) return false;
    const auto right = std::int16_t(target.soldierX + kSoldierW - kShotShort);
    const auto bottom = std::int16_t(target.soldierY + kSoldierH - kShotShort);
    return target.soldierX <= x && x <= right && target.soldierY <= y && y <= bottom;
}

// Object 0 never stops a shot: the table is searched from 1.
bool stoppedByObject(const Level& level, float x, float y) {
    constexpr float half = kShotShort / 2.0f;
    for (int i = 1; i <= level.lastObject(); ++i) {
        const LevelObject& o = level.objects[i];
        if (o.tag == 'm' || o.tag == 'b') continue;
        const auto right = std::int16_t(o.left + o.width);
        const auto bottom = std::int16_t(o.top + o.height);
        if (o.left - half <= x && x <= right - half && o.top - half <= y && y <= bottom - half)
            return true;
    }
    return false;
}

// The edges are those of the play surface with its frame; a shot exactly on one flies on.
bool outsideField(float x, float y) {
    return y < 0 || y > kFieldOuterH || x < 0 || x > kFieldOuterW;
}

void endShot(Soldier& shooter) {
    shooter.shotActive = false;
    shooter.guided = false;
}

}  // namespace

void killSoldier(MatchState& state, int player, Events& events) {
    events.push_back({state.frame, EventKind::Death, std::uint8_t(player)});
    state.player(player).dead = true;
}

void testShotHit(MatchState& state, const Level& level, int shooter, int target, Events& events) {
    Soldier& shot = state.player(shooter);
    if (!shot.shotActive) return;
    if (hitsSoldier(state.player(target), shot.shotX, shot.shotY)) {
        killSoldier(state, target, events);
        endShot(shot);
        if (!state.mode.ctf) {
            Soldier& scorer = state.other(target);
            scorer.score = std::int16_t(scorer.score + 1);
        }
        return;
    }
    if (stoppedByObject(level, shot.shotX, shot.shotY) || outsideField(shot.shotX, shot.shotY))
        endShot(shot);
}

}  // namespace match
