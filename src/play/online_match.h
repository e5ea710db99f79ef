// One online match on this machine: the match shown (advanced on a guess of the other
// player's input and rolled back when the guess was wrong) runs through a rollback session;
// a second copy of the match advances only by frames both machines confirmed, and the
// replay is recorded from that copy, so both machines save the same recording.
//
// A match cut off ends both recordings at the same frame whenever either side can still
// tell the other where it ends. The copy advances in whole seconds (checksum frames) and
// only as far as this side knows that the other has both inputs too. The side that leaves
// (Escape, a desync, or the other side heard no more) ends at the last frame it knows both
// sides hold and names it in its goodbye; the other side, which holds the inputs of that
// frame, ends there too: it goes on to it, or takes back the second or so it recorded
// beyond it (when the link failed one way only, the deaf side knows less). When neither
// side hears the other any more, no rule can promise one end: whatever a side decides, a
// last packet lost or not changes what one of them knows and not what the other does. Both
// then stop at the last whole second they know both hold, the same second unless the link
// died within a packet's time of one side learning of a new second. No window, no socket
// of its own: the link is given, and the game screen (or a test) calls tick() once a frame.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "match/match.h"
#include "match/match_checksum.h"
#include "net/rollback_session.h"
#include "replay/replay.h"
#include "replay/replay_recorder.h"

namespace play {

// The match engine in the shape the rollback session expects: a player's input packed
// into the session's bytes (the count of codes, then the codes, a nibble each, unused ones
// zero: three bytes, and one for a single action once the network drops the zeros after
// it), and a frame's clocks from the schedule.
class RollbackMatch {
public:
    static constexpr std::size_t kInputBytes = (1 + match::PlayerInput::kCapacity + 1) / 2;
    static net::InputBytes pack(const match::PlayerInput& in);
    static match::PlayerInput unpack(const net::InputBytes& in);
    // Only what pack() makes: from the other side, anything else is a bad packet.
    static bool validInput(const net::InputBytes& in);
    // The frame as the match takes it, numbered as the session numbers frames (the
    // match's frame before the advance): both players' input and the schedule's clocks.
    static match::FrameInput frameInput(int frame, const net::FrameInputs& in);

    explicit RollbackMatch(match::Match& m) : m_(m) {}
    match::Snapshot save() const { return m_.save(); }
    void load(const match::Snapshot& s) { m_.load(s); }
    void advance(int frame, const net::FrameInputs& in) { m_.advance(frameInput(frame, in)); }
    std::uint64_t checksum() const { return m_.checksum(); }
    int frame() const { return m_.frameNumber(); }
    bool over() const { return m_.over(); }
    match::Match& match() { return m_; }

private:
    match::Match& m_;
};

// How an online match stands.
enum class OnlineOutcome : std::uint8_t {
    Playing,
    Finished,     // the countdown ran out on both machines
    Interrupted,  // the other side left or went silent: the results stand at the last
                  // frame both confirmed
    Desync,       // the machines disagree about a confirmed frame
};

inline constexpr const char* kConnectionLostText = "Spojení se soupeřem bylo přerušeno.";
inline constexpr const char* kDesyncText =
    "Hra na obou počítačích se rozešla, zápas byl ukončen. Záznam a stav hry byly uloženy.";

class OnlineMatch {
public:
    // `live` is set up already (the agreed level, options and seed) and is what the screen
    // shows; localPlayer in `config` is 0 for the host (blue), 1 for the joiner (yellow).
    OnlineMatch(match::Match& live, net::Transport& link, const net::SessionConfig& config);

    // Records the match from here on, as the local game does (the files by their paths).
    void record(const std::string& levelFile, const std::string& picturePath,
                std::uint64_t seed, std::string date);

    // After every advance of the shown match: its frame and events (a frame simulated
    // again after a rollback reports its events again; play::EventSounds skips those).
    std::function<void(int frame, const match::Events& events)> onAdvanced;

    // This frame's turn with the local player's actions since the last turn. True when
    // the shown match advanced.
    bool tick(std::uint32_t nowMs, const match::PlayerInput& local);

    OnlineOutcome outcome() const;
    // Ends the match for the outcome: the shown match brought back to the confirmed one
    // when the other side has gone, the results worked out, the recording closed, a
    // goodbye sent. Call once, when outcome() is no longer Playing (or to leave: Escape).
    match::MatchResult conclude();
    // The match is over here and the other side has heard all it needs to finish too.
    bool peerDone() const { return session_.peerCaughtUp(); }

    int roundTripMs() const { return session_.roundTripMs(); }
    int medianRoundTripMs() const { return session_.medianRoundTripMs(); }
    // Takes what arrived and answers pings, between frames (advances nothing).
    void poll(std::uint32_t nowMs) { session_.poll(nowMs); }
    const net::SessionStats& stats() const { return session_.stats(); }
    int desyncFrame() const { return session_.desyncFrame(); }
    int confirmedFrame() const { return session_.confirmedFrame(); }
    const match::Match& confirmedMatch() const { return confirmed_; }
    // The confirmed frames whose checksum on the shown match differed from the confirmed
    // copy's (a rollback that did not restore everything); 0 in a sound game.
    int localMismatches() const { return localMismatches_; }
    const replay::Replay& recording() const { return recorder_.replay(); }
    // The state at the last confirmed frame, for the diagnosis of a desync (desyncFrame()
    // says where the machines first disagreed).
    std::string desyncDump() const { return match::dumpState(confirmed_.state()); }

private:
    void confirmed(int frame, const net::FrameInputs& in, std::uint64_t sum);
    // Advances the recorded copy up to `frame` (never back), by the frames confirmed here
    // and then by the inputs both sides hold.
    void recordUpTo(int frame);
    void recordFrame(const match::FrameInput& in);
    // Takes the recorded copy and the recording back to `frame` (from the last whole second
    // kept before it); false when that is further back than kept.
    bool rewindTo(int frame);
    // The last whole second's frame that both sides are known to hold.
    int agreedSecond() const;
    // Where the recording of a match cut off ends (see above).
    int cutOffEnd(OnlineOutcome o) const;

    match::Match& live_;
    RollbackMatch game_;
    match::Match confirmed_;
    replay::Recorder recorder_;
    net::RollbackSession<RollbackMatch> session_;
    std::deque<std::uint8_t> pending_;  // this player's codes not yet taken by a frame
    struct Confirmed {
        int frame;
        match::FrameInput in;
        std::uint64_t sum;
    };
    std::deque<Confirmed> unrecorded_;  // confirmed here, not yet known to be held there
    int recorded_;                      // the last frame the recorded copy advanced by
    struct Mark {
        int frame;
        match::Snapshot state;
        std::size_t lines;
    };
    std::deque<Mark> marks_;  // the recorded copy after its last few whole seconds
    int localMismatches_ = 0;
    bool concluded_ = false;
};

// A good round trip keeps the HUD's indicator plain; beyond this it warns.
inline constexpr int kBadRoundTripMs = 150;

}  // namespace play
