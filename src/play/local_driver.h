// A match played on this machine: the players' keys, and the computer for a side it plays
// (its keys gathered into the frame as a player's are; that side's own keys are not heard),
// each frame's clocks from the frame schedule, every frame recorded.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ai/opponent.h"
#include "play/input_queue.h"
#include "play/match_driver.h"
#include "replay/replay_recorder.h"

namespace play {

class LocalDriver : public MatchDriver {
public:
    // `m` stands set up for the match (with `seed`); `blue` and `yellow` are the computer's
    // level for a side it plays, none where a person plays.
    LocalDriver(match::Match& m, std::optional<ai::Difficulty> blue,
                std::optional<ai::Difficulty> yellow, std::uint64_t seed);

    // Records the match from here on (the files by their paths).
    void record(const std::string& levelFile, const std::string& picturePath,
                std::uint64_t seed, std::string date);
    const replay::Replay& recording() const { return recorder_.replay(); }

    void tick(const Heard& heard) override;
    bool over() const override { return m_.over(); }
    Conclusion conclude() override;
    Conclusion stop(const Heard& heard) override;
    void act(const match::PlayerAction& a) override;
    bool countsDown() const override { return true; }
    PauseKey pauseKey() const override { return PauseKey::Pauses; }
    bool asksBeforeStopping() const override { return true; }
    IntroText sides(const KeyBindings& keys, const InputRouter& input,
                    const std::function<std::string(int)>& keyName) const override;

private:
    bool computerPlays(int player) const { return opponents_[std::size_t(player - 1)] != nullptr; }
    void computerKeys();
    Conclusion concluded(bool abandoned);

    match::Match& m_;
    InputQueue queue_;
    replay::Recorder recorder_;
    std::array<std::unique_ptr<ai::Opponent>, 2> opponents_;  // [0] blue, [1] yellow
};

}  // namespace play
