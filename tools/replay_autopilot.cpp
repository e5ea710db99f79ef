/*
 * Plays both soldiers of a live match by pressing and releasing their keys through the headless
 * session, once a frame. Autopilot::onFrame counts what changed since the last frame into Facts,
 * hands the current state to Lookahead and builds a Frame, then runs the blue pilot and then the
 * yellow one. Each Pilot works through its deque of Steps. Walking steps call Pilot::follow, which
 * plans a breadth-first path over Terrain, whose one-frame moves come from the game's own
 * moveSoldier and are memoised, and then holds the key for the next edge. Shots are chosen by
 * Lookahead::shotKills, which plays the rules forward on a copy of the state.
 */
#include "replay_autopilot.h"

#include <cmath>
#include <cstdlib>

#include "match/ammunition.h"
#include "match/controls.h"
#include "match/flags.h"
#include "match/frame_update.h"
#include "match/geometry.h"
#include "match/movement.h"

namespace autopilot {
namespace {

using match::Soldier;

// tryFire and plan try directions in this order, so when several would do, Up wins first and Right
// last.
constexpr Action kSteering[] = {Action::Up, Action::Down, Action::Left, Action::Right};
constexpr int kMaxX = match::kFieldW - match::kSoldierW;  // the soldier held inside the field
constexpr int kMaxY = match::kFieldH - match::kSoldierH;
constexpr int kRows = kMaxY + 1;
// Every top-left position the soldier can hold gets one cell number, laid out column by column.
constexpr int kCells = (kMaxX + 1) * kRows;

// For example, with kRows = 100, (3, 7) becomes 307, and at(307) gives back (3, 7). This holds
// only for on-field positions, which is why callers check onField first.
int cell(Pos p) { return p.x * kRows + p.y; }
Pos at(int c) { return {c / kRows, c % kRows}; }
bool onField(Pos p) { return p.x >= 0 && p.x <= kMaxX && p.y >= 0 && p.y <= kMaxY; }
bool vertical(Action d) { return d == Action::Up || d == Action::Down; }

// At most one axis is set; an empty d clears both, which is how a soldier is made to stand.
void setMoving(Soldier& s, std::optional<Action> d) {
    s.moveV = d && vertical(*d) ? match::directionOf(*d) : match::Dir::None;
    s.moveH = d && !vertical(*d) ? match::directionOf(*d) : match::Dir::None;
}

// Player 1 uses the first table and any other player the second. A table is indexed by the
// action's integer value, so its order must follow Action's.
int keyOf(int player, Action a) {
    namespace vk = tk::vk;
    static constexpr int blue[] = {vk::Up, vk::Down, vk::Left, vk::Right, vk::Delete};
    static constexpr int yellow[] = {vk::W, vk::S, vk::A, vk::D, vk::Tab};
    return (player == 1 ? blue : yellow)[int(a)];
}

int ammo(const MatchState& st, int player) { return st.player(player).cartridges; }

bool canFire(const MatchState& st, int player) {
    const Soldier& me = st.player(player);
    return !me.dead && !me.shotActive && !me.reloading && ammo(st, player) > 0;
}

// Undoes a step: the place from which moving `speed` in d lands on q. For example, Up into (10,
// 20) at speed 2 came from (10, 22). The default branch covers Right.
Pos stepBack(Pos q, Action d, int speed) {
    switch (d) {
        case Action::Up: return {q.x, q.y + speed};
        case Action::Down: return {q.x, q.y - speed};
        case Action::Left: return {q.x + speed, q.y};
        default: return {q.x - speed, q.y};
    }
}

// The direction a shot from q must take to meet a soldier at e, if they are in line.
std::optional<Action> lineOfFire(Pos q, Pos e) {
    // Top-left corners are compared, which for two soldiers of equal size is the same as comparing
    // centres. The vertical test comes first, so a target close on both axes is shot at
    // vertically; a target at q itself gives Down.
    const int sideways = match::kSoldierW / 2 - 2;
    if (std::abs(q.x - e.x) <= sideways) return e.y < q.y ? Action::Up : Action::Down;
    if (std::abs(q.y - e.y) <= sideways) return e.x < q.x ? Action::Left : Action::Right;
    return std::nullopt;
}

}  // namespace

// ---- planning ------------------------------------------------------------------------------

Terrain::Terrain(const match::Level& level) : level_(&level), memo_(std::size_t(kCells) * 4, -1) {
    // memo_ holds four slots per cell, one per direction value, and -1 means not yet worked out.
    scratch_.pickupShown = false;    // walking over the pickup place changes nothing here
    scratch_.player(2).dead = true;  // nobody else in the way
}

// An off-field start has no cell, so its step is computed afresh every time. Any other step runs
// moveSoldier at most once per cell and direction.
Pos Terrain::step(Pos p, Action d) {
    auto compute = [&] {
        Soldier& s = scratch_.player(1);
        // The scratch soldier's position is overwritten before each move, so one computed step
        // never depends on the one before it.
        s.soldierX = std::int16_t(p.x), s.soldierY = std::int16_t(p.y);
        setMoving(s, d);
        match::moveSoldier(scratch_, *level_, 1);
        return Pos{s.soldierX, s.soldierY};
    };
    if (!onField(p)) return compute();
    std::int32_t& m = memo_[std::size_t(cell(p)) * 4 + std::size_t(d)];
    if (m < 0) m = cell(compute());
    return at(m);
}

// Linear search returning the first matching node, or -1 when pos is not on the path.
int Path::indexOf(Pos p) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == p) return int(i);
    return -1;
}

// The visited marks are static and shared across calls. Bumping epoch makes all earlier marks
// stale without clearing the vectors. Each edge costs one frame, so the first cell found that
// meets the goal lies at the fewest steps. The goal is tested with the direction that first
// reached a cell; the start itself is never tested.
std::optional<Path> plan(Terrain& t, Pos from, std::optional<Pos> other, const Goal& goal) {
    static std::vector<int> stamp(kCells, 0), parent(kCells);
    static std::vector<Action> how(kCells);
    static int epoch = 0;
    if (!onField(from)) return std::nullopt;
    ++epoch;
    std::vector<int> queue{cell(from)};
    stamp[queue[0]] = epoch;
    for (std::size_t qi = 0; qi < queue.size(); ++qi) {
        const Pos p = at(queue[qi]);
        for (Action d : kSteering) {
            // The other soldier is not a wall: a direction is dropped only where soldierInTheWay
            // says he blocks that move from p.
            if (other && match::soldierInTheWay(match::directionOf(d), p.x, p.y, other->x, other->y))
                continue;
            const Pos q = t.step(p, d);
            const int c = cell(q);
            // A step that does not move, leaves the field or lands on a visited cell adds nothing
            // to the search.
            if (q == p || !onField(q) || stamp[c] == epoch) continue;
            stamp[c] = epoch, parent[c] = queue[qi], how[c] = d;
            if (!goal(q, d)) {
                queue.push_back(c);
                continue;
            }
            Path path;
            // The parents are walked back to the start's cell and each node is inserted at the
            // front, so nodes ends up one longer than dirs.
            for (int k = c; k != queue[0]; k = parent[k]) {
                path.nodes.insert(path.nodes.begin(), at(k));
                path.dirs.insert(path.dirs.begin(), how[k]);
            }
            path.nodes.insert(path.nodes.begin(), from);
            return path;
        }
    }
    return std::nullopt;
}

// ---- looking ahead ---------------------------------------------------------------------------

void Lookahead::see(const MatchState& now, const match::Level& level) {
    // Only the state is copied; the level is referenced and must outlive the next shotKills.
    level_ = &level;
    next_ = now;
}

// Works on trial_, a fresh copy of next_, so a trial never touches the state the pilots read. The
// shooter is stopped and tapped round to face d, then fires, and the frames are played until the
// shot is gone or 80 frames have passed.
bool Lookahead::shotKills(int shooter, Action d, std::optional<Pos> from) {
    trial_ = next_;
    Soldier& me = trial_.player(shooter);
    if (from) me.soldierX = std::int16_t(from->x), me.soldierY = std::int16_t(from->y);
    setMoving(me, std::nullopt);
    match::steer(trial_, shooter, match::directionOf(d));
    match::release(trial_, shooter, match::directionOf(d));
    if (!canFire(trial_, shooter) || trial_.other(shooter).dead) return false;
    match::fire(trial_, shooter, events_);
    for (int i = 0; i < 80 && me.shotActive; ++i) {
        match::prepareFrame(trial_);
        match::updateFrame(trial_, *level_, events_);
        // If the same frame also kills the shooter, the shot is not counted as a kill.
        if (trial_.other(shooter).dead) return !me.dead;
    }
    return false;
}

// ---- keys ----------------------------------------------------------------------------------

void Keys::key(int vk, bool down) {
    if (down) session_.keyDown(vk);
    else session_.keyUp(vk);
}

// Keys are sent only on change, and the old key is released before the new one is pressed, so each
// player has at most one steering key down. held_ is indexed by player number, so slot 0 goes
// unused.
void Keys::hold(int player, std::optional<Action> d) {
    if (held_[player] == d) return;
    if (held_[player]) key(keyOf(player, *held_[player]), false);
    if (d) key(keyOf(player, *d), true);
    held_[player] = d;
}

// The soldier stands first, then the direction key is tapped within the same frame.
void Keys::face(int player, Action d) {
    hold(player, std::nullopt);
    key(keyOf(player, d), true);
    key(keyOf(player, d), false);
}

void Keys::fire(int player) {
    key(keyOf(player, Action::Fire), true);
    key(keyOf(player, Action::Fire), false);
}

void Keys::escape() {
    // The Yes answer is queued before Escape is pressed, so the question that Escape raises is
    // answered by it.
    session_.backend.answers.push_back(tk::MsgResult::Yes);
    key(tk::vk::Escape, true);
    key(tk::vk::Escape, false);
    escaped = true;
}

// ---- the pilot -------------------------------------------------------------------------------

Pos Pilot::position(const MatchState& st) const {
    return {st.player(player).soldierX, st.player(player).soldierY};
}

bool Pilot::tryFire(Frame& f) {
    // Directions are tried in kSteering order from the soldier's real position, and the first one
    // that kills is fired.
    if (!canFire(f.next, player) || f.next.other(player).dead) return false;
    for (Action d : kSteering)
        if (f.ahead.shotKills(player, d)) {
            f.keys.face(player, d);
            f.keys.fire(player);
            return true;
        }
    return false;
}

void Pilot::run(Frame& f) {
    // A shot taken at will uses up the frame, and the current step does not run.
    if (fireAtWill && tryFire(f)) return;
    while (!steps.empty()) {
        // A step returning false ends the frame with whatever keys it set. A finished step is
        // popped and the walking state reset, so the next step starts in the same frame; steps
        // that finish at once chain this way.
        if (!steps.front()(*this, f)) return;
        steps.pop_front();
        path.reset();
        stuck = 0;
        lastPos = {-1, -1};
        retryAt = 0;
    }
    // With no steps left the soldier stands.
    f.keys.hold(player, std::nullopt);
}

bool Pilot::follow(Frame& f, const Goal& goal) {
    if (f.next.player(player).dead) {
        f.keys.hold(player, std::nullopt);
        path.reset();
        return false;
    }
    const Pos pos = position(f.next);
    // With no key held, the goal is tested with Fire. contact and the pickup goal reject Fire, so
    // those goals are never met while standing.
    if (goal(pos, f.keys.held(player).value_or(Action::Fire))) {
        f.keys.hold(player, std::nullopt);
        return true;
    }
    stuck = pos == lastPos ? stuck + 1 : 0;
    lastPos = pos;
    int i = path ? path->indexOf(pos) : -1;
    // The plan is redone when the soldier has left the path, is at its last node, or has not moved
    // for more than five frames. When path is empty, i is -1 and path is not read.
    if (i < 0 || i + 1 >= int(path->nodes.size()) || stuck > 5) {
        path.reset();
        if (f.number < retryAt) {
            f.keys.hold(player, std::nullopt);
            return false;
        }
        const Soldier& o = f.next.other(player);
        std::optional<Pos> other;
        if (!o.dead) other = Pos{o.soldierX, o.soldierY};
        path = plan(f.terrain, pos, other, goal);
        stuck = 0;
        if (!path) {
            retryAt = f.number + 25;  // nowhere to go now; look again in half a second
            f.keys.hold(player, std::nullopt);
            return false;
        }
        i = 0;
    }
    // dirs[i] leads from nodes[i], where the soldier now stands, to nodes[i + 1].
    f.keys.hold(player, path->dirs[std::size_t(i)]);
    return false;
}

// ---- steps -----------------------------------------------------------------------------------

Step named(std::string name, Step s) {
    // doing is set on every frame the step runs, not only on its first.
    return [name, s](Pilot& p, Frame& f) {
        p.doing = name;
        return s(p, f);
    };
}

Step walkTo(std::function<Goal(const Frame&)> goalNow) {
    // goalNow is called again every frame, but a path already planned is kept while the soldier
    // stays on it.
    return [goalNow](Pilot& p, Frame& f) { return p.follow(f, goalNow(f)); };
}

Step walkNear(Pos target, int tolerance) {
    Goal g = near(target, tolerance);
    return walkTo([g](const Frame&) { return g; });
}

// The counter sits behind a shared_ptr, so copies of the step share it and it is never reset. With
// n = 2 the calls leave 1, 0 and then -1, so the step stands for two frames and finishes on the
// third.
Step waitFrames(int n) {
    auto left = std::make_shared<int>(n);
    return [left](Pilot& p, Frame& f) {
        f.keys.hold(p.player, std::nullopt);
        return --*left < 0;
    };
}

Step waitUntil(std::function<bool(const Frame&)> pred) {
    return [pred](Pilot& p, Frame& f) {
        f.keys.hold(p.player, std::nullopt);
        return pred(f);
    };
}

Step setFireAtWill(bool on) {
    // It finishes at once, so run moves on to the next step within the same frame.
    return [on](Pilot& p, Frame&) {
        p.fireAtWill = on;
        return true;
    };
}

// When pred holds, s is abandoned unfinished; the soldier stands and the step counts as done.
Step until(std::function<bool(const Frame&)> pred, Step s) {
    return [pred, s](Pilot& p, Frame& f) {
        if (!pred(f)) return s(p, f);
        f.keys.hold(p.player, std::nullopt);
        return true;
    };
}

// plannedFor starts far away so the first call records the enemy's place. After that the path is
// dropped whenever the enemy has moved more than 30 in summed x and y distance since then.
Step hunt(std::function<bool(const Frame&)> until) {
    auto plannedFor = std::make_shared<Pos>(Pos{-999, -999});
    return [until, plannedFor](Pilot& p, Frame& f) {
        if (until(f)) {
            p.fireAtWill = false;
            f.keys.hold(p.player, std::nullopt);
            return true;
        }
        // The killing shot itself comes from run's tryFire on a later frame; this step only walks
        // towards a firing place and never finishes unless until holds.
        p.fireAtWill = true;
        const Soldier& enemy = f.next.other(p.player);
        if (f.next.player(p.player).dead || enemy.dead) {
            f.keys.hold(p.player, std::nullopt);
            return false;
        }
        const Pos e{enemy.soldierX, enemy.soldierY};
        if (std::abs(e.x - plannedFor->x) + std::abs(e.y - plannedFor->y) > 30) {
            p.path.reset();
            *plannedFor = e;
        }
        // A place in line with him from where a shot would reach him.
        Goal inLine = [&f, pl = p.player, e](Pos q, Action) {
            std::optional<Action> d = lineOfFire(q, e);
            return d && f.ahead.shotKills(pl, *d, q);
        };
        p.follow(f, inLine);
        return false;
    };
}

Step volley(Action d, int shots) {
    auto fired = std::make_shared<int>(0);
    return [d, shots, fired](Pilot& p, Frame& f) {
        // Finishes after `shots` taps of Fire, or as soon as the magazine is empty, whichever
        // comes first.
        if (*fired >= shots || ammo(f.next, p.player) == 0) return true;
        // The soldier is turned to d before every shot; while a shot is still flying or a reload
        // runs, he stands.
        if (canFire(f.next, p.player)) {
            f.keys.face(p.player, d);
            f.keys.fire(p.player);
            ++*fired;
        } else {
            f.keys.hold(p.player, std::nullopt);
        }
        return false;
    };
}

Step takePickup() {
    return [](Pilot& p, Frame& f) {
        // Holding the pickup ends the step. While the pickup is not shown, the soldier waits
        // standing.
        if (f.next.player(p.player).hasPickup) {
            f.keys.hold(p.player, std::nullopt);
            return true;
        }
        if (!f.next.pickupShown) {
            f.keys.hold(p.player, std::nullopt);
            return false;
        }
        const match::LevelObject o = f.level.objects[match::kPickupObject];
        const int speed = match::kSoldierSpeed;
        // The pickup is handed over by the step that touches its place, as the game tests it.
        Goal onIt = [o, speed](Pos q, Action d) {
            // Standing never counts; the place before the step is found with stepBack and tested
            // together with the direction of the step.
            if (d == Action::Fire) return false;
            const Pos from = stepBack(q, d, speed);
            return match::touchesObject(match::directionOf(d), from.x, from.y, o.left, o.top,
                                        o.width, o.height);
        };
        p.follow(f, onIt);
        return false;
    };
}

namespace {

// The facing that brings a guided shot at (sx, sy), flying `facing`, onto the point (tx, ty):
// on along its line while the target is still ahead, across when level with it.
Action steerTowards(match::Dir facing, float sx, float sy, float tx, float ty) {
    using match::Dir;
    // With the shot at (100, 50) flying Right and the target at (90, 80), dx = -10 and the target
    // is behind, so |dy| = 30 > 8 turns it Down.
    constexpr float kLevel = 8;  // half a guided step and a little: never flown past
    const float dx = tx - sx, dy = ty - sy;
    const bool horizontal = match::isHorizontal(facing);
    const float along = horizontal ? dx : dy, across = horizontal ? dy : dx;
    const bool ahead = horizontal ? (facing == Dir::Right) == (dx > 0) : (facing == Dir::Down) == (dy > 0);
    auto toward = [&](bool h) {
        return h ? (dx < 0 ? Action::Left : Action::Right) : (dy < 0 ? Action::Up : Action::Down);
    };
    // It keeps flying while the target is still ahead by more than kLevel.
    if (std::fabs(along) > kLevel && ahead) return toward(horizontal);
    if (std::fabs(across) > kLevel) return toward(!horizontal);
    return toward(horizontal);
}

}  // namespace

// Works in two phases: first it waits standing until a shot can be fired and the pickup is held,
// then fires once. After that it steers every frame until the shot is gone or is no longer guided.
Step fireGuided(Action d) {
    auto fired = std::make_shared<bool>(false);
    return [d, fired](Pilot& p, Frame& f) {
        const Soldier& me = f.next.player(p.player);
        if (!*fired) {
            if (!canFire(f.next, p.player) || !me.hasPickup) {
                f.keys.hold(p.player, std::nullopt);
                return false;
            }
            f.keys.face(p.player, d);
            f.keys.fire(p.player);
            *fired = true;
            return false;
        }
        if (!me.shotActive || !me.guided) return true;
        const Soldier& enemy = f.next.other(p.player);
        // The target point puts the shot's short side on the middle of the enemy.
        const float tx = enemy.soldierX + (match::kSoldierW - match::kShotShort) / 2.0f;
        const float ty = enemy.soldierY + (match::kSoldierH - match::kShotShort) / 2.0f;
        const Action want = steerTowards(me.facing, me.shotX, me.shotY, tx, ty);
        // A key is tapped only when the wanted direction differs from the current facing.
        if (match::directionOf(want) != me.facing) f.keys.face(p.player, want);
        return false;
    };
}

Step escape() {
    return [](Pilot&, Frame& f) {
        f.keys.escape();
        return true;
    };
}

// ---- goals -----------------------------------------------------------------------------------

Goal near(Pos p, int tolerance) {
    // A square 2 * tolerance + 1 wide around p, met with any direction, standing included.
    return [p, tolerance](Pos q, Action) {
        return std::abs(q.x - p.x) <= tolerance && std::abs(q.y - p.y) <= tolerance;
    };
}

Goal contact(int left, int top, int width, int height) {
    // The test is made on a fresh Soldier placed at q and moving d; standing, which is Fire, never
    // counts.
    return [=](Pos q, Action d) {
        if (d == Action::Fire) return false;
        Soldier s;
        s.soldierX = std::int16_t(q.x), s.soldierY = std::int16_t(q.y);
        setMoving(s, d);
        return match::inContact(s, left, top, width, height);
    };
}

// ---- what happened -------------------------------------------------------------------------

void Facts::observe(const MatchState& b, const MatchState& n) {
    // Every counter counts a change between two consecutive states. Index 1 is blue and 2 is
    // yellow; 0 is unused.
    for (int p : {1, 2}) {
        const Soldier &was = b.player(p), &is = n.player(p);
        const Soldier &otherWas = b.other(p), &otherIs = n.other(p);
        deaths[p] += !was.dead && is.dead;
        respawns[p] += was.dead && !is.dead;
        reloadsShown[p] += !was.reloadShown && is.reloadShown;
        // A pickup fired at once is seen only as the guided shot it became.
        const bool firedGuided = !was.guided && is.guided;
        pickups[p] += !was.hasPickup && (is.hasPickup || firedGuided);
        guidedShots[p] += firedGuided;
        guidedTurns[p] += was.guided && is.guided && was.shotActive && is.shotActive &&
                          was.shotDir != is.shotDir;
        guidedKills[p] += was.guided && was.shotActive && !otherWas.dead && otherIs.dead;
        shots[p] += is.shotsFired - was.shotsFired;
        if (!n.mode.ctf) continue;
        flagsTaken[p] += !was.hasFlag && is.hasFlag;
        // A capture is read as any rise in the player's score.
        captures[p] += is.score > was.score;
        // The own flag, lying away from home with nobody carrying it, is sent home.
        const bool blue = p == 1;
        const Pos home = blue ? Pos{match::kBlueFlagHomeX, match::kBlueFlagHomeY}
                              : Pos{match::kYellowFlagHomeX, match::kYellowFlagHomeY};
        const Pos flagWas = blue ? Pos{b.blueFlagX, b.blueFlagY} : Pos{b.yellowFlagX, b.yellowFlagY};
        const Pos flagIs = blue ? Pos{n.blueFlagX, n.blueFlagY} : Pos{n.yellowFlagX, n.yellowFlagY};
        // A return is not counted when the other soldier was carrying the flag or scored in that
        // frame, so a capture that sends the flag home does not count.
        returns[p] += !(flagWas == home) && flagIs == home && !otherWas.hasFlag &&
                      otherIs.score == otherWas.score;
    }
}

std::string Facts::summary() const {
    std::string s;
    auto add = [&](const char* what, const std::array<int, 3>& v) {
        // Counters that are zero for both players are left out. For example, shots of 3 and 1 with
        // nothing else give "shots 3/1 (blue/yellow), ended by the clock".
        if (v[1] + v[2] == 0) return;
        s += std::string(s.empty() ? "" : ", ") + what + " " + std::to_string(v[1]) + "/" +
             std::to_string(v[2]);
    };
    add("shots", shots);
    add("deaths", deaths);
    add("respawns", respawns);
    add("reloads", reloadsShown);
    add("pickups", pickups);
    add("guided shots", guidedShots);
    add("guided turns", guidedTurns);
    add("guided kills", guidedKills);
    add("flags taken", flagsTaken);
    add("captures", captures);
    add("returns", returns);
    return s + " (blue/yellow)" + (escaped ? ", ended by Escape" : ", ended by the clock");
}

// ---- the autopilot -------------------------------------------------------------------------

void Autopilot::onFrame(int number, const match::Match& m) {
    const MatchState& now = m.state();
    // Terrain is built once, from the level of the first frame seen.
    if (!terrain_) terrain_ = std::make_unique<Terrain>(m.level());
    // Facts are still counted after the match is over or Escape was pressed; only the pilots stop.
    if (haveLast_) facts.observe(last_, now);
    last_ = now;
    haveLast_ = true;
    if (now.matchOver || keys_.escaped) return;
    ahead_.see(now, m.level());
    Frame f{number, now, ahead_.next(), m.level(), keys_, *terrain_, ahead_};
    // Both pilots read the same next state, so yellow does not see the keys blue pressed in this
    // frame. Blue's presses reach the session first.
    blue.run(f);
    yellow.run(f);
    facts.escaped = keys_.escaped;  // the match ends with the question: no frame follows
}

}  // namespace autopilot
