#include "net/session_core.h"

#include <algorithm>

namespace net {
namespace {

// An honest other side never sends input this far beyond what it sent before: it stops
// when its guesses about ours reach its rollback limit.
constexpr int kMaxAhead = 64;
// A round trip longer than this is no answer to our ping.
constexpr std::uint32_t kMaxRoundTripMs = 60000;

const InputBytes kNothing{};

}  // namespace

SessionCore::SessionCore(Transport& link, const SessionConfig& config)
    : link_(link), config_(config) {
    config_.inputDelay = std::clamp(config_.inputDelay, 0, kMaxInputDelay);
    config_.maxRollback = std::clamp(config_.maxRollback, 1, kMaxRollbackLimit);
    config_.localPlayer = config_.localPlayer == 1 ? 1 : 0;
    config_.inputBytes = std::clamp<std::size_t>(config_.inputBytes, 1, kMaxInputBytes);
    remoteFrameOf_.fill(-1);
    usedFrameOf_.fill(-1);
    // The first frames, before the delay lets a key act, have no input on this side.
    for (int f = 0; f < config_.inputDelay; ++f) setLocal(f, kNothing);
}

void SessionCore::poll(std::uint32_t nowMs) {
    if (!lastHeardMs_) lastHeardMs_ = nowMs;
    std::vector<std::uint8_t> bytes;
    while (link_.receive(bytes)) {
        ++stats_.packetsReceived;
        stats_.bytesReceived += long(bytes.size());
        if (auto p = decode(bytes)) handle(*p, nowMs);
        else ++stats_.badPackets;
    }
    // The other side finished and had all its input acknowledged: it may hang up, and
    // this side still plays up to the same end.
    if (state_ == SessionState::Running && !peerFinished_) {
        if (!link_.connected()) stop(SessionState::PeerLeft);
        else if (nowMs - *lastHeardMs_ > config_.silenceMs) stop(SessionState::PeerSilent);
    }
    if (!lastPingMs_ || nowMs - *lastPingMs_ >= config_.pingMs) {
        lastPingMs_ = nowMs;
        send(Ping{nowMs}, Delivery::Unreliable);
    }
}

int SessionCore::medianRoundTripMs() const {
    const int n = std::min(rttSampleCount_, int(rttSamples_.size()));
    if (n == 0) return -1;
    std::array<int, 64> sorted = rttSamples_;
    std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
    return sorted[std::size_t(n / 2)];
}

void SessionCore::handle(const Packet& p, std::uint32_t nowMs) {
    if (auto* in = std::get_if<Inputs>(&p)) return handleInputs(*in, nowMs);
    if (auto* ping = std::get_if<Ping>(&p)) {
        lastHeardMs_ = nowMs;
        return send(Pong{ping->time}, Delivery::Unreliable);
    }
    if (auto* pong = std::get_if<Pong>(&p)) {
        std::uint32_t rtt = nowMs - pong->time;
        if (rtt > kMaxRoundTripMs) return void(++stats_.badPackets);
        lastHeardMs_ = nowMs;
        rttMs_ = rttMs_ < 0 ? int(rtt) : (rttMs_ * 7 + int(rtt)) / 8;
        rttSamples_[std::size_t(rttSampleCount_++ % int(rttSamples_.size()))] = int(rtt);
        return;
    }
    if (auto* sum = std::get_if<Checksum>(&p)) {
        // The other side confirms only frames it has our input for.
        const int f = int(sum->frame);
        if (f > localKnown_ || (f + 1) % kChecksumInterval != 0) return void(++stats_.badPackets);
        lastHeardMs_ = nowMs;
        // A copy of one compared already (this side's is gone from localSums_) changes
        // nothing; the first copy of each counts.
        if (f <= lastLocalSum_ && !localSums_.count(f)) return;
        remoteSums_.emplace(f, sum->value);
        return compareChecksums(f);
    }
    if (auto* bye = std::get_if<Goodbye>(&p)) {
        lastHeardMs_ = nowMs;
        // The replay's end it names must be one this side can reach: within the inputs
        // this side holds of both players.
        if (bye->reason != GoodbyeReason::MatchOver && !peerLastFrame_ &&
            bye->lastFrame != kNoLastFrame &&
            bye->lastFrame <= std::min(remoteConfirmed_, localKnown_))
            peerLastFrame_ = bye->lastFrame;
        if (bye->reason == GoodbyeReason::Desync) {
            // The other side found it first: the checksum it sent just before is the one
            // that differs, and it still waits here unmatched.
            if (!remoteSums_.empty() && desyncFrame_ < 0) desyncFrame_ = remoteSums_.begin()->first;
            stop(SessionState::Desync);
        } else if (bye->reason == GoodbyeReason::MatchOver) {
            peerFinished_ = true;
        } else {
            stop(SessionState::PeerLeft);
        }
        return;
    }
    // A handshake packet now is late or stray: nothing to act on.
}

void SessionCore::handleInputs(const Inputs& p, std::uint32_t nowMs) {
    int first = int(p.first);
    int count = int(p.inputs.size());
    if (p.ack > localKnown_ || first + count - 1 > remoteConfirmed_ + kMaxAhead)
        return void(++stats_.badPackets);
    for (const InputBytes& in : p.inputs) {
        for (std::size_t i = config_.inputBytes; i < kMaxInputBytes; ++i)
            if (in.bytes[i]) return void(++stats_.badPackets);
        if (config_.validInput && !config_.validInput(in)) return void(++stats_.badPackets);
    }
    lastHeardMs_ = nowMs;
    peerAck_ = std::max(peerAck_, int(p.ack));
    // The sender sends its inputs from the first one we have not acknowledged, so first - 1
    // is what it knows we hold.
    peerBothHave_ = std::max(peerBothHave_, std::min(int(p.ack), first - 1));
    if (int(p.frame) >= remoteFrame_) {
        remoteFrame_ = int(p.frame);
        remoteAdvantage_ = p.advantage;
    }
    for (int i = 0; i < count; ++i) {
        int f = first + i;
        int slot = f % kRing;
        if (f <= remoteConfirmed_ || remoteFrameOf_[slot] == f) continue;  // had it
        remoteInputs_[slot] = p.inputs[i];
        remoteFrameOf_[slot] = f;
        // Already simulated on a guess, and the guess was wrong: roll back to here.
        if (usedFrameOf_[slot] == f && !(usedRemote_[slot] == p.inputs[i]))
            mismatch_ = std::min(mismatch_.value_or(f), f);
    }
    while (remoteFrameOf_[(remoteConfirmed_ + 1) % kRing] == remoteConfirmed_ + 1)
        ++remoteConfirmed_;
}

void SessionCore::setLocal(int frame, const InputBytes& input) {
    localInputs_[frame % kRing] = input;
    localKnown_ = std::max(localKnown_, frame);
}

const InputBytes& SessionCore::local(int frame) const { return localInputs_[frame % kRing]; }

const InputBytes& SessionCore::remote(int frame) const {
    int slot = frame % kRing;
    return remoteFrameOf_[slot] == frame ? remoteInputs_[slot] : kNothing;
}

InputBytes SessionCore::remoteForSimulation(int frame) {
    int slot = frame % kRing;
    // The guess is "nothing new": a held direction stays held in the match itself, and
    // repeating a press or a shot would be wrong far more often than right.
    usedRemote_[slot] = remoteFrameOf_[slot] == frame ? remoteInputs_[slot] : kNothing;
    usedFrameOf_[slot] = frame;
    return usedRemote_[slot];
}

std::optional<int> SessionCore::takeMismatch() {
    auto m = mismatch_;
    mismatch_.reset();
    return m;
}

void SessionCore::sendInputs(int nextFrame, std::uint32_t nowMs) {
    lastNextFrame_ = nextFrame;
    Inputs p;
    int first = std::max(peerAck_ + 1, localKnown_ - kRing + 1);
    int last = std::min(localKnown_, first + kMaxInputsPerPacket - 1);
    p.first = std::uint32_t(first);
    for (int f = first; f <= last; ++f) p.inputs.push_back(local(f));
    p.ack = remoteConfirmed_;
    p.frame = std::uint32_t(nextFrame);
    p.advantage = std::int8_t(std::clamp(localAdvantage(nextFrame), -128, 127));
    send(p, Delivery::Unreliable);
    sendControlCopies();
}

void SessionCore::sendControlCopies() {
    for (Copies& c : control_) {
        send(c.packet, Delivery::Unreliable);
        --c.left;
    }
    std::erase_if(control_, [](const Copies& c) { return c.left <= 0; });
}

int SessionCore::localAdvantage(int nextFrame) const {
    int halfTrip = rttMs_ > 0 ? rttMs_ / 2 / config_.frameMs : 0;
    return nextFrame - (remoteFrame_ + halfTrip);
}

bool SessionCore::timeSyncWait(int nextFrame) {
    double sample = (localAdvantage(nextFrame) - remoteAdvantage_) / 2.0;
    gap_ = gap_ * 0.9 + sample * 0.1;
    if (++ticksSinceWait_ < 10 || gap_ < 1.0) return false;
    ticksSinceWait_ = 0;
    ++stats_.timeSyncWaits;
    return true;
}

void SessionCore::confirmedChecksum(int frame, std::uint64_t value) {
    if ((frame + 1) % kChecksumInterval != 0) return;
    localSums_[frame] = value;
    lastLocalSum_ = frame;
    // One whose other half never came (every copy lost) is forgotten after a while.
    std::erase_if(localSums_, [frame](const auto& s) { return s.first < frame - 20 * kChecksumInterval; });
    control_.push_back({Checksum{std::uint32_t(frame), value}, kControlCopies});
    compareChecksums(frame);
}

void SessionCore::compareChecksums(int frame) {
    auto mine = localSums_.find(frame);
    auto theirs = remoteSums_.find(frame);
    if (mine == localSums_.end() || theirs == remoteSums_.end()) return;
    bool same = mine->second == theirs->second;
    localSums_.erase(mine);
    remoteSums_.erase(theirs);
    if (same) return;
    // The other side may have found it first and said so before its checksum came.
    if (desyncFrame_ < 0) desyncFrame_ = frame;
    if (state_ != SessionState::Desync) {
        stop(SessionState::Desync);
        sendGoodbye(GoodbyeReason::Desync);
    }
}

void SessionCore::sendGoodbye(GoodbyeReason reason, int lastFrame) {
    const Goodbye bye{reason, lastFrame};
    send(bye, Delivery::Reliable);
    // After a goodbye the session may get no more turns: its copies go at once.
    for (int i = 0; i < kControlCopies; ++i) send(bye, Delivery::Unreliable);
}

void SessionCore::countRollback(int depth) {
    ++stats_.rollbacks;
    stats_.deepestRollback = std::max(stats_.deepestRollback, depth);
    stats_.framesResimulated += depth;
}

void SessionCore::send(const Packet& p, Delivery d) {
    auto bytes = encode(p);
    if (!bytes) return;  // never: what we send is ours and within the limits
    ++stats_.packetsSent;
    stats_.bytesSent += long(bytes->size());
    link_.send(*bytes, d);
}

void SessionCore::stop(SessionState s) {
    if (state_ == SessionState::Running || s == SessionState::Desync) state_ = s;
}

}  // namespace net
