// An autopilot for both soldiers of a real, headless game screen: it looks at the match
// once a frame and presses and releases the players' keys through the toolkit, as a player
// would, so a match it plays is recorded exactly as a played one. Each soldier follows a
// list of steps (walk somewhere, hunt the other, empty the magazine, pick up the guided
// shot and steer it, ask to end the match). Paths are planned over soldier positions with
// the game's own movement rule; shots are aimed by playing the rules ahead on a copy.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/input.h"
#include "match/game_event.h"
#include "match/level.h"
#include "match/match.h"
#include "match/match_state.h"
#include "platform/headless/headless_backend.h"

namespace autopilot {

using match::Action;
using match::MatchState;

struct Pos {
    int x = 0, y = 0;
    bool operator==(const Pos&) const = default;
};

// Where a step of the soldier lands, by the game's movement rule, memoised per level.
class Terrain {
public:
    explicit Terrain(const match::Level& level);
    // One frame's step from p in direction d, with nobody else on the field.
    Pos step(Pos p, Action d);

private:
    MatchState scratch_;
    const match::Level* level_;
    std::vector<std::int32_t> memo_;
};

// A path: nodes[0] is the start, dirs[i] leads from nodes[i] to nodes[i + 1].
struct Path {
    std::vector<Pos> nodes;
    std::vector<Action> dirs;
    int indexOf(Pos p) const;
};

// Whether a position reached by a step in direction `d` ends the walk.
using Goal = std::function<bool(Pos p, Action d)>;

// Breadth-first search from `from`, the other soldier (when alive) standing in the way.
std::optional<Path> plan(Terrain& t, Pos from, std::optional<Pos> other, const Goal& goal);

// The rules played ahead on copies of the match state (never the pictures).
class Lookahead {
public:
    // The state keys pressed now first act on: the match as the last frame left it (the
    // next frame takes the keys before it moves anything).
    void see(const MatchState& now, const match::Level& level);
    const MatchState& next() const { return next_; }
    // Whether a straight shot fired now by `shooter` (placed at `from` when given) in
    // direction d kills the other soldier, who keeps walking as he does.
    bool shotKills(int shooter, Action d, std::optional<Pos> from = std::nullopt);

private:
    MatchState next_, trial_;
    const match::Level* level_ = nullptr;
    match::Events events_;  // heard by nobody
};

// The players' keys, pressed and released through the headless backend.
class Keys {
public:
    explicit Keys(headless::Session& s) : session_(s) {}
    void hold(int player, std::optional<Action> d);  // walk in d, or stand
    void face(int player, Action d);                 // turn without walking
    void fire(int player);
    void escape();                                   // the question is answered Yes
    std::optional<Action> held(int player) const { return held_[player]; }
    bool escaped = false;

private:
    void key(int vk, bool down);
    headless::Session& session_;
    std::array<std::optional<Action>, 3> held_{};
};

class Pilot;

// What a step sees each frame.
struct Frame {
    int number;
    const MatchState& now;   // the match as the frame starts
    const MatchState& next;  // after this frame, with the keys as they are
    const match::Level& level;
    Keys& keys;
    Terrain& terrain;
    Lookahead& ahead;
};

// One step of a soldier's plan: called once a frame, true when done.
using Step = std::function<bool(Pilot&, Frame&)>;

class Pilot {
public:
    explicit Pilot(int player) : player(player) {}
    const int player;
    bool fireAtWill = false;  // fire whenever a shot would kill
    std::deque<Step> steps;
    std::string doing;        // the current step's name, for the log

    void run(Frame& f);
    Pos position(const MatchState& st) const;

    // Walking state of the current step.
    std::optional<Path> path;
    Pos lastPos{-1, -1};
    int stuck = 0;
    int retryAt = 0;  // the frame from which a failed plan is tried again
    // Follows a path towards the goal; true when the goal holds at the next position.
    bool follow(Frame& f, const Goal& goal);

private:
    bool tryFire(Frame& f);
};

// The steps.
Step named(std::string name, Step s);
// The goal is worked out again whenever the path is planned again (a flag may move).
Step walkTo(std::function<Goal(const Frame&)> goalNow);
Step walkNear(Pos p, int tolerance = 4);
Step waitFrames(int n);
Step waitUntil(std::function<bool(const Frame&)> pred);
Step setFireAtWill(bool on);
Step until(std::function<bool(const Frame&)> pred, Step s);  // s, cut short when pred holds
Step hunt(std::function<bool(const Frame&)> until);
Step volley(Action d, int shots);      // fires d until the magazine is empty
Step takePickup();                     // waits for the guided-shot pickup and walks over it
Step fireGuided(Action d);             // the guided shot, then steered into the enemy
Step escape();

// Goals.
Goal near(Pos p, int tolerance);
// In contact with the rectangle by the game's flag and zone rule, moving as he came.
Goal contact(int left, int top, int width, int height);

// Everything a match showed that the regression replays need, counted per player.
struct Facts {
    std::array<int, 3> deaths{}, respawns{}, reloadsShown{}, pickups{}, guidedShots{},
        guidedTurns{}, guidedKills{}, flagsTaken{}, captures{}, returns{}, shots{};
    bool escaped = false;
    void observe(const MatchState& before, const MatchState& now);
    std::string summary() const;
};

// Runs the pilots on the game screen's match, once a frame.
class Autopilot {
public:
    explicit Autopilot(headless::Session& s) : keys_(s) {}
    Pilot blue{1}, yellow{2};
    Facts facts;
    void onFrame(int number, const match::Match& m);

private:
    Keys keys_;
    std::unique_ptr<Terrain> terrain_;
    Lookahead ahead_;
    MatchState last_;
    bool haveLast_ = false;
};

}  // namespace autopilot
