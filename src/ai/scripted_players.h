// Scripted players for the computer's tournaments, ones that fight back and react at once
// (they see the match as it stands, with no delay):
// - the camper stays near where it (re)appeared, turns to the enemy when he comes into its
//   row or column and fires when the line to him is clear (a line in which only his shot
//   would hit counts too: it steps across until its own does);
// - the dodger walks toward the enemy, fires as the camper does, and steps aside, to the
//   side that takes it out of the lane sooner, when a shot comes along its row or column.
#pragma once
#include <memory>
#include <optional>

#include "ai/walk_map.h"
#include "match/frame_input.h"
#include "match/match.h"

namespace ai {

class ScriptedPlayer {
public:
    enum class Kind : std::uint8_t { Camper, Dodger };
    ScriptedPlayer(Kind kind, int player) : kind_(kind), player_(player == 1 ? 1 : 2) {}
    match::PlayerInput decide(const match::Match& match);

private:
    bool fireIfInLine(const match::MatchState& st, match::PlayerInput& out);
    std::optional<match::Dir> squareUp(const match::MatchState& st) const;
    std::optional<match::Dir> stepAside(const match::Match& m);
    std::optional<match::Dir> walkTo(const match::Match& m, bool towardEnemy);
    void hold(match::PlayerInput& out, std::optional<match::Dir> d);

    Kind kind_;
    int player_;
    std::unique_ptr<WalkMap> map_;
    const match::Level* mapLevel_ = nullptr;
    std::optional<match::Dir> held_;
    std::optional<match::Dir> aside_;  // the way it steps out of a coming shot, kept till it is clear
    Place anchor_{};
    bool wasDead_ = true;
    int replanAt_ = 0;
    Place goal_{-999, -999};
};

}  // namespace ai
