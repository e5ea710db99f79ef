// The part of a rollback session that does not depend on the game: both players' input
// queues, what was sent and acknowledged, the round trip, time sync, the checksums of
// confirmed frames and the link's state. RollbackSession (rollback_session.h) adds the
// game: saving, loading and advancing it.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "net/protocol.h"
#include "net/transport.h"

namespace net {

inline constexpr int kMaxInputDelay = 10;
inline constexpr int kMaxRollbackLimit = 15;
// Confirmed frames' checksums are exchanged every this many frames (a second at 50 fps).
inline constexpr int kChecksumInterval = 50;
// Control messages (checksums, goodbyes) ride the unreliable stream like the inputs, each
// sent this many times: a checksum over as many turns, a goodbye at once (the session may
// get no more turns after it) and once more on the reliable channel. At 30 % loss all
// copies of a checksum are lost once in 120, which costs one comparison (the next comes a
// second later); a lost goodbye leaves the end to the 5 s silence. Few copies: each is a
// datagram of its own, and the whole stream stays under 4 kB/s each way.
inline constexpr int kControlCopies = 4;

struct SessionConfig {
    int localPlayer = 0;       // 0 blue (the host), 1 yellow (the joiner)
    int inputDelay = 2;        // frames between a key and the frame it acts in, 0..10
    int maxRollback = 8;       // frames simulated on a guess at most, 1..15
    int frameMs = 20;          // 50 fps
    std::uint32_t silenceMs = 5000;  // nothing heard this long: the other side is gone
    std::uint32_t pingMs = 500;
    // The game's size of one player's input, and its check of one from the other side (an
    // input it fails drops its packet); RollbackSession sets both from the game.
    std::size_t inputBytes = kMaxInputBytes;
    std::function<bool(const InputBytes&)> validInput;
};

enum class SessionState : std::uint8_t {
    Running,
    Finished,   // the match ended at a frame both sides confirmed
    PeerLeft,   // the other side said goodbye or the connection closed
    PeerSilent, // nothing heard for silenceMs
    Desync,     // a confirmed frame's checksums differ
};

struct SessionStats {
    int rollbacks = 0;
    int deepestRollback = 0;
    long framesResimulated = 0;
    int stalls = 0;          // ticks spent waiting for the other side's input
    int timeSyncWaits = 0;   // ticks given up to let the other side catch up
    int badPackets = 0;      // dropped: undecodable, out of range, or lying
    long packetsSent = 0, bytesSent = 0;
    long packetsReceived = 0, bytesReceived = 0;
};

class SessionCore {
public:
    SessionCore(Transport& link, const SessionConfig& config);

    const SessionConfig& config() const { return config_; }
    SessionState state() const { return state_; }
    const SessionStats& stats() const { return stats_; }
    int roundTripMs() const { return rttMs_; }  // -1 until the first answer to a ping
    // The middle of the last answers' round trips (-1 before the first): what the line
    // does, without the odd late answer that the running figure above still carries.
    int medianRoundTripMs() const;
    int desyncFrame() const { return desyncFrame_; }

    // Everything that arrived, the pings, and whether the other side is still there.
    void poll(std::uint32_t nowMs);

    // ---- inputs --------------------------------------------------------------------
    void setLocal(int frame, const InputBytes& input);
    const InputBytes& local(int frame) const;
    int localKnownUpTo() const { return localKnown_; }
    // The other player's input of a frame about to be simulated: the real one when it
    // arrived, else the guess (nothing new). Remembered, to find out later if it was wrong.
    InputBytes remoteForSimulation(int frame);
    // The real input of a frame up to remoteConfirmed().
    const InputBytes& remote(int frame) const;
    int remoteConfirmed() const { return remoteConfirmed_; }
    // The earliest simulated frame whose guess turned out wrong, once.
    std::optional<int> takeMismatch();
    // Sends the local inputs the other side has not acknowledged, and this side's ack.
    void sendInputs(int nextFrame, std::uint32_t nowMs);
    int peerAck() const { return peerAck_; }

    // ---- checksums, time sync, the end -----------------------------------------------
    void confirmedChecksum(int frame, std::uint64_t value);
    // True when this tick should be given up to let the other side, which runs behind,
    // catch up: at most one tick in ten, so the slowing is hardly felt.
    bool timeSyncWait(int nextFrame);
    // The frames this side runs ahead of the other, halved difference of both views.
    double frameAdvantageGap() const { return gap_; }
    void finish() { if (state_ == SessionState::Running) state_ = SessionState::Finished; }
    // Says goodbye (copies now and on later turns, and once on the reliable channel, which
    // the link delivers before it hangs up); lastFrame is where this side's replay ends.
    void sendGoodbye(GoodbyeReason reason, int lastFrame = kNoLastFrame);

    // ---- what both sides hold ---------------------------------------------------------
    // Every frame up to this one: both sides have both inputs of it, as far as this side
    // knows (its own knowledge of the other's inputs, and the other's last acknowledgement).
    int bothHave() const { return std::min(remoteConfirmed_, peerAck_); }
    // The same, as the other side last said it knew it.
    int peerBothHave() const { return peerBothHave_; }
    // Where the other side's replay ends, when it said so in its goodbye.
    std::optional<int> peerLastFrame() const { return peerLastFrame_; }

    void countStall() { ++stats_.stalls; }
    void countRollback(int depth);

private:
    static constexpr int kRing = 256;  // frames of input kept on each side
    void handle(const Packet& p, std::uint32_t nowMs);
    void handleInputs(const Inputs& p, std::uint32_t nowMs);
    void send(const Packet& p, Delivery d);
    void compareChecksums(int frame);
    int localAdvantage(int nextFrame) const;
    void stop(SessionState s);
    void sendControlCopies();

    Transport& link_;
    SessionConfig config_;
    SessionState state_ = SessionState::Running;
    SessionStats stats_;

    std::array<InputBytes, kRing> localInputs_{};
    int localKnown_ = -1;
    // Each slot remembers which frame it holds, so a slot reused 256 frames later is
    // never taken for the old frame.
    std::array<InputBytes, kRing> remoteInputs_{};
    std::array<int, kRing> remoteFrameOf_;
    int remoteConfirmed_ = -1;
    std::array<InputBytes, kRing> usedRemote_{};
    std::array<int, kRing> usedFrameOf_;
    std::optional<int> mismatch_;
    int peerAck_ = -1;

    std::optional<std::uint32_t> lastHeardMs_;
    std::optional<std::uint32_t> lastPingMs_;
    int rttMs_ = -1;
    std::array<int, 64> rttSamples_{};
    int rttSampleCount_ = 0;
    int remoteFrame_ = 0;       // the other side's next frame, as last reported
    int remoteAdvantage_ = 0;
    double gap_ = 0;
    int ticksSinceWait_ = 0;

    std::map<int, std::uint64_t> localSums_, remoteSums_;
    int lastLocalSum_ = -1;  // the last frame this side made a checksum of
    struct Copies {
        Packet packet;
        int left;
    };
    std::vector<Copies> control_;  // control messages still to be sent again
    int peerBothHave_ = -1;
    std::optional<int> peerLastFrame_;
    int desyncFrame_ = -1;
    int lastNextFrame_ = 0;
    bool peerFinished_ = false;
};

}  // namespace net
