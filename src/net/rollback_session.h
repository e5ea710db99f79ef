// One online match on one machine: every frame it runs the whole match with this side's
// input and a guess of the other side's, and when the other side's real input arrives and
// differs from the guess, it loads the state saved before that frame and simulates forward
// again (rollback). It never guesses more than maxRollback frames ahead of the last frame
// it knows both inputs of; then it waits.
//
// The game is anything with the match engine's shape:
//   Snapshot save() const;  void load(const Snapshot&);
//   void advance(int frame, const FrameInputs&);  (both players' input of that frame, which
//       the game unpacks and adds its own clocks to: both machines take them from the
//       same schedule, so they never travel)
//   std::uint64_t checksum() const;  int frame() const;  bool over() const;
//   static constexpr std::size_t kInputBytes;  (its size of one player's input)
//   static bool validInput(const InputBytes&);  (whether the other side's input is one)
#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/session_core.h"

namespace net {

template <class G>
concept RollbackGame = requires(G& g, const G& cg, int frame, const FrameInputs& in,
                                const InputBytes& one) {
    g.load(cg.save());
    g.advance(frame, in);
    { cg.checksum() } -> std::convertible_to<std::uint64_t>;
    { cg.frame() } -> std::convertible_to<int>;
    { cg.over() } -> std::convertible_to<bool>;
    { G::validInput(one) } -> std::convertible_to<bool>;
} && G::kInputBytes >= 1 && G::kInputBytes <= kMaxInputBytes;

template <class Game>
    requires RollbackGame<Game>
class RollbackSession {
public:
    using Snapshot = std::decay_t<decltype(std::declval<const Game&>().save())>;
    // Each frame once both inputs are real, in order: what a replay records, and the
    // state's checksum after it.
    using ConfirmedFrame = std::function<void(int frame, const FrameInputs&, std::uint64_t)>;

    RollbackSession(Game& game, Transport& link, const SessionConfig& config)
        : game_(game), core_(link, withGame(config)),
          snapshots_(core_.config().maxRollback + 2), sums_(core_.config().maxRollback + 2),
          frame_(game.frame()), confirmed_(frame_ - 1) {}

    void onConfirmed(ConfirmedFrame f) { onConfirmed_ = std::move(f); }
    // After every advance of the game: the frame, and whether it is simulated again after
    // a rollback (its sounds were played the first time; a late shot's were not).
    using Advanced = std::function<void(int frame, bool again)>;
    void onAdvanced(Advanced f) { onAdvanced_ = std::move(f); }

    // When the match stops early (the other side gone): back to the state after the last
    // frame both sides confirmed, so the results shown are not built on guesses.
    void rewindToConfirmed() {
        if (confirmed_ + 1 >= frame_) return;
        game_.load(snapshots_[slot(confirmed_ + 1)]);
        frame_ = confirmed_ + 1;
    }

    // Whatever arrived; call it between frames as often as convenient.
    void poll(std::uint32_t nowMs) { core_.poll(nowMs); }

    // One frame's turn with this player's input for the next frame. True when the match
    // advanced a frame and the input was taken; false when it waits (for the other side's
    // input, to let it catch up, or because the match is over) and did not take it: the
    // caller gives it again, with whatever came since, on the next turn.
    bool tick(std::uint32_t nowMs, const InputBytes& local) {
        core_.poll(nowMs);
        if (core_.state() != SessionState::Running) return idle(nowMs);
        rollBackIfWrong();
        confirm();
        if (core_.state() != SessionState::Running || game_.over()) return idle(nowMs);
        if (frame_ - core_.remoteConfirmed() > core_.config().maxRollback) {
            core_.countStall();
            return idle(nowMs);
        }
        if (core_.timeSyncWait(frame_)) return idle(nowMs);
        core_.setLocal(frame_ + core_.config().inputDelay, local);
        core_.sendInputs(frame_ + 1, nowMs);
        advance();
        confirm();
        return true;
    }

    SessionState state() const { return core_.state(); }
    const SessionStats& stats() const { return core_.stats(); }
    int roundTripMs() const { return core_.roundTripMs(); }
    int medianRoundTripMs() const { return core_.medianRoundTripMs(); }
    double frameAdvantageGap() const { return core_.frameAdvantageGap(); }
    int desyncFrame() const { return core_.desyncFrame(); }
    int frame() const { return frame_; }            // the next frame to simulate
    int confirmedFrame() const { return confirmed_; }
    // Finished, and the other side has all of this side's input up to the last frame, so
    // it can finish too; the connection may be closed after a goodbye.
    bool peerCaughtUp() const { return core_.peerAck() >= confirmed_; }
    // lastFrame: where this side's replay of a match cut off ends (see SessionCore).
    void leave(GoodbyeReason reason, int lastFrame = kNoLastFrame) { core_.sendGoodbye(reason, lastFrame); }

    // What both sides hold (SessionCore), for ending both replays of a cut-off match at the
    // same frame.
    int bothHave() const { return core_.bothHave(); }
    int peerBothHave() const { return core_.peerBothHave(); }
    std::optional<int> peerLastFrame() const { return core_.peerLastFrame(); }
    // Both players' input of a frame whose inputs are all here (up to bothHave() or the
    // other side's lastFrame), simulated or not.
    FrameInputs inputsOf(int frame) const { return inputFor(frame, core_.remote(frame)); }

private:
    bool idle(std::uint32_t nowMs) {
        // Acks and unacknowledged inputs still go out: the other side may need them.
        core_.sendInputs(frame_, nowMs);
        return false;
    }

    static SessionConfig withGame(SessionConfig c) {
        c.inputBytes = Game::kInputBytes;
        c.validInput = [](const InputBytes& in) { return bool(Game::validInput(in)); };
        return c;
    }

    FrameInputs inputFor(int frame, const InputBytes& remote) const {
        FrameInputs in{};
        const int me = core_.config().localPlayer;
        in[std::size_t(me)] = core_.local(frame);
        in[std::size_t(1 - me)] = remote;
        return in;
    }

    std::size_t slot(int frame) const { return std::size_t(frame) % snapshots_.size(); }

    void advance(bool again = false) {
        snapshots_[slot(frame_)] = game_.save();
        game_.advance(frame_, inputFor(frame_, core_.remoteForSimulation(frame_)));
        sums_[slot(frame_)] = game_.checksum();
        if (onAdvanced_) onAdvanced_(frame_, again);
        ++frame_;
    }

    void rollBackIfWrong() {
        auto wrong = core_.takeMismatch();
        if (!wrong || *wrong >= frame_ || *wrong <= confirmed_) return;
        int target = frame_;
        core_.countRollback(target - *wrong);
        game_.load(snapshots_[slot(*wrong)]);
        frame_ = *wrong;
        while (frame_ < target && !game_.over()) advance(true);
    }

    // Frames whose inputs are all real now: told, checksummed, and the end noticed.
    void confirm() {
        int upTo = std::min(core_.remoteConfirmed(), frame_ - 1);
        while (confirmed_ < upTo) {
            int f = ++confirmed_;
            std::uint64_t sum = sums_[slot(f)];
            if (onConfirmed_) onConfirmed_(f, inputFor(f, core_.remote(f)), sum);
            core_.confirmedChecksum(f, sum);
        }
        if (game_.over() && confirmed_ == frame_ - 1) core_.finish();
    }

    Game& game_;
    SessionCore core_;
    std::vector<Snapshot> snapshots_;     // the state before each recent frame
    std::vector<std::uint64_t> sums_;     // the checksum after each recent frame
    int frame_;
    int confirmed_;
    ConfirmedFrame onConfirmed_;
    Advanced onAdvanced_;
};

}  // namespace net
