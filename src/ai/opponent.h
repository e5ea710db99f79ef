// The computer player: it looks at the match as a player sees it, decides, and answers
// with the keys a player would press in that frame (directions held and released, fire
// pressed), so its frames record and replay like a person's. It reacts late as a person
// does: the enemy it sees is the enemy of a few frames ago (more for the easier levels of
// play). It walks with a map of the level built when the match starts, and it decides
// whether to shoot or where to step aside by playing candidate keys ahead on copies of the
// match.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "ai/walk_map.h"
#include "match/frame_input.h"
#include "match/match.h"
#include "match/match_random.h"

namespace ai {

enum class Difficulty : std::uint8_t { Easy, Medium, Hard };

// How a level of play differs: reaction, aim and care.
struct Skill {
    int reactionFrames;     // how old the enemy it sees is
    int replanEvery;        // frames between new walking plans
    int dodgePercent;       // chance to look for a way out of a shot coming at it
    int firePercent;        // chance to take a chance to shoot when one shows
    int care;               // 2: shots only when they hit whatever the enemy does; 1: so, but in sniper
                            // two shots in three after the first only when it hits should he keep on or stop; 0: no care
    int wanderPercent;      // chance to stroll instead of hunting for a while
    int shotPause;          // frames after a shot before it takes the next chance
    int dodgeLook;          // frames a step aside is played ahead: how early a shot is seen coming
    int dangerRange;        // px: closer than this it keeps out of an armed enemy's lines (0: never)
    int reviveGrace;        // frames after the enemy comes back before it shoots at him
    bool roundHunter;       // in ctf, walks round the lines of an enemy on the move too, not only of one on guard
    int aimSlack;           // px: it sees the enemy up to this far off where he stands, anew for each shot (a poor aim)
    int aimFrames;          // frames it takes to turn and aim before a straight shot leaves (0: at once)
    int bearings;           // frames it stands after coming back to life, getting its bearings
};
Skill skillOf(Difficulty d);

class Opponent {
public:
    // player: 1 blue, 2 yellow (the computer plays yellow in the game; tests pit two).
    Opponent(Difficulty difficulty, std::uint64_t seed, int player = 2);

    // Builds the walking map of the level (some milliseconds): called when the match is
    // set up, so that no frame pays for it. decide() calls it itself when it was not.
    void prepare(const match::Level& level);

    // The keys of the next frame, for the match as it stands before that frame.
    match::PlayerInput decide(const match::Match& match);

    int player() const { return player_; }
    Difficulty difficulty() const { return difficulty_; }

private:
    enum class Plan : std::uint8_t { Hunt, Wander, TakeFlag, CarryHome, ReturnFlag, Pickup };

    void remember(const match::MatchState& now);
    void noteEnemy(const match::MatchState& seen);
    void noteDeath(const match::Soldier& me);
    bool shoot(const match::MatchState& st, const match::MatchState& seen, match::PlayerInput& out);
    std::optional<match::Dir> walk(const match::MatchState& st, const match::MatchState& seen);
    bool takeAim(const match::MatchState& st, match::PlayerInput& out);
    void newAimError();
    std::optional<match::Dir> keepAlive(const match::MatchState& seen, std::optional<match::Dir> dir);
    void perceive(const match::Match& match);
    void choosePlan(const match::MatchState& st);
    Plan ctfPlan(const match::MatchState& st, bool pickupNear);
    void spreadGoal(const match::MatchState& st);
    void spreadHunt(const match::MatchState& st, Place from);
    bool spreadLinesOf(Place enemy, Place from, int range, int slack, int least = 60, bool avoidDeaths = true);
    void noteDither(const match::Soldier& me, int frame);
    void markDanger(Place enemy, int range);
    bool enemyFightsBack(const match::MatchState& st) const;
    bool exposed(const match::MatchState& st) const;
    std::optional<match::Dir> touchDirection(const match::MatchState& st, Place here) const;
    std::optional<match::Dir> guidedDirection(const match::MatchState& st) const;
    std::optional<match::Dir> walkDirection(const match::MatchState& st);
    std::optional<match::Dir> shotThatKills(const match::MatchState& st, bool cornered);
    std::optional<std::optional<match::Dir>> dodge(const match::MatchState& st, std::optional<match::Dir> wanted,
                                                   bool enemyFires);
    std::optional<match::Dir> steerGuided(const match::MatchState& st) const;
    // How many of the next `frames` it lives through holding `hold`.
    int framesAlive(std::optional<match::Dir> hold, int frames, bool enemyFires);
    bool survives(std::optional<match::Dir> hold, int frames, bool enemyFires) {
        return framesAlive(hold, frames, enemyFires) >= frames;
    }
    // Whether a shot fired facing d kills the enemy, he going on as he does, or holding
    // enemyHolds from now on (Dir::None: standing).
    // With `late`, he goes on as he does for that many frames of the shot's flight first.
    bool killsWith(match::Dir d, std::optional<match::Dir> enemyHolds, bool lead = true, int late = 0);
    bool killsAnyway(match::Dir d, bool lead, int late = 0);
    bool enemyStood() const;

    // The keys as held, turned into the frame's presses and releases.
    void hold(match::PlayerInput& out, std::optional<match::Dir> d);
    void face(match::PlayerInput& out, match::Dir d);
    void fire(match::PlayerInput& out);

    int roll(int below) { return int(random_.nextBits() % std::uint64_t(below)); }

    Difficulty difficulty_;
    Skill skill_;
    int player_;
    match::MatchRandom random_;
    std::unique_ptr<WalkMap> map_;
    const match::Level* mapLevel_ = nullptr;

    // The enemy as it was in the last frames, newest first.
    static constexpr int kMemory = 16;
    std::array<match::Soldier, kMemory> seen_{};
    int seenCount_ = 0;

    match::Match seenMatch_;  // the match as it sees it: the enemy of a moment ago
    match::Snapshot base_;    // seenMatch_ before any trial run
    match::Match trial_;

    Plan plan_ = Plan::Hunt;
    int planUntil_ = 0;       // frame until which a wander lasts
    int replanAt_ = 0;
    Place wanderTo_{};
    Place goalEnemy_{-999, -999};
    bool pickupSeen_ = false;
    std::optional<match::Dir> held_;
    Place lastPlace_{-1, -1};
    int stillFrames_ = 0;
    int jiggleUntil_ = 0;
    int nextShotAt_ = 0;
    bool hasty_ = false;       // the next sniper shot is taken without waiting for a sure one
    bool shotFlying_ = false;  // its shot was in the air in the last frame
    // Shots taken on a hope: from afar at him standing (he may be a camper), or counting
    // on his seeing it late. Hard counts those he steps out of, by kind, and gives a kind
    // up (after two from afar, after one counting on a late eye).
    static constexpr int kStillShot = 1, kLateShot = 2;
    int hope_ = 0;                 // the kind of the shot it chose (0: a sure one)
    int hopeFlying_ = 0;           // of the one in the air
    int verdictOn_ = 0;
    int verdictAt_ = 0;            // when it sees whether that one hit (0: none to see)
    std::array<int, 3> missed_{};  // such shots he stepped out of, by kind
    match::Dir jiggle_ = match::Dir::Up;
    Place aimError_{};          // how far off it sees the enemy for the next shot (a poor aim)
    int settleUntil_ = 0;       // it stands till then, just come back to life
    int aimUntil_ = 0;          // while it takes aim: the frame the shot leaves
    match::Dir aimDir_ = match::Dir::Up;

    // A step aside once chosen is kept while it still saves it (no going back and forth
    // across the edge of a lane).
    std::optional<std::optional<match::Dir>> dodgeWay_;
    int noticedShot_ = -1;      // the enemy's shot (by his count of shots) it decided about
    bool noticed_ = false;      // whether it saw that one coming
    int enemyShots_ = 0;        // his count of shots as last seen
    int enemyFiredAt_ = 0;      // the frame it last saw him fire
    bool enemyWasDead_ = false;
    bool enemyArmed_ = true;
    int graceUntil_ = 0;
    int boldUntil_ = 0;         // until then it goes for him, near lines or not        // no shot at a soldier just come back before this frame
    bool wasDead_ = false;
    static constexpr int kRecent = 40;  // its own last places, to tell going back and forth on the spot
    std::array<Place, kRecent> recent_{};
    std::array<bool, kRecent> recentMoved_{};
    int recentNext_ = 0, recentCount_ = 0;
    int roundUntil_ = 0;        // until then its walks go round an armed enemy's near lines
    // Where it died last: the next approach keeps away from those lines.
    static constexpr int kDeaths = 3;
    std::array<Place, kDeaths> deaths_{};
    int deathCount_ = 0;
    static constexpr int kDodges = 2;  // and where it last had to step out of a shot
    std::array<Place, kDodges> dodged_{Place{-999, -999}, Place{-999, -999}};
};

}  // namespace ai
