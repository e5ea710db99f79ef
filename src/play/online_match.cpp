#include "play/online_match.h"

#include <algorithm>

#include "match/clock_schedule.h"
#include "match/match_checksum.h"

namespace play {

net::FrameTicks onlineTicks(int sessionFrame) {
    // The session counts from the match's frame before the advance; the schedule from the
    // first frame advanced.
    const match::FrameInput t = match::ClockSchedule::ticksFor(sessionFrame + 1);
    return {t.ticks, t.cloudTicks};
}

OnlineMatch::OnlineMatch(match::Match& live, net::Transport& link,
                         const net::SessionConfig& config)
    : live_(live), game_(live), confirmed_(live), session_(game_, link, onlineTicks, config),
      recorded_(live.frameNumber() - 1) {
    session_.onConfirmed([this](int frame, const match::FrameInput& in, std::uint64_t sum) {
        confirmed(frame, in, sum);
    });
    session_.onAdvanced([this](int frame, bool) {
        if (onAdvanced) onAdvanced(frame + 1, live_.events());
    });
}

void OnlineMatch::record(const std::string& levelFile, const std::string& picturePath,
                         std::uint64_t seed, std::string date) {
    recorder_.start(confirmed_, levelFile, picturePath, seed, std::move(date));
}

bool OnlineMatch::tick(std::uint32_t nowMs, const match::PlayerInput& local) {
    net::PlayerInput in;
    for (int i = 0; i < local.count; ++i) in.push(local.codes[std::size_t(i)]);
    const bool advanced = session_.tick(nowMs, in);
    // At the end of the match both sides confirm every frame: the recording follows.
    recordUpTo(session_.state() == net::SessionState::Finished ? session_.confirmedFrame()
                                                               : agreedSecond());
    return advanced;
}

void OnlineMatch::confirmed(int frame, const match::FrameInput& in, std::uint64_t sum) {
    unrecorded_.push_back({frame, in, sum});
}

int OnlineMatch::agreedSecond() const {
    const int both = std::min(session_.bothHave(), session_.peerBothHave());
    return (both + 1) / net::kChecksumInterval * net::kChecksumInterval - 1;
}

// Each frame both machines know the inputs of, in order: the same on both, so the copy
// advanced by them and the recording made from it are the same on both.
void OnlineMatch::recordUpTo(int frame) {
    while (recorded_ < frame && !confirmed_.over()) {
        const int f = recorded_ + 1;
        while (!unrecorded_.empty() && unrecorded_.front().frame < f) unrecorded_.pop_front();
        const bool simulated = !unrecorded_.empty() && unrecorded_.front().frame == f;
        const match::FrameInput in = simulated ? unrecorded_.front().in : session_.inputsOf(f);
        confirmed_.advance(in);
        if (simulated && confirmed_.checksum() != unrecorded_.front().sum) ++localMismatches_;
        recorder_.frame(confirmed_, in);
        if (in.has(match::Clock::Second) && !confirmed_.over()) recorder_.sum(confirmed_);
        if (confirmed_.over()) recorder_.end(confirmed_);
        recorded_ = f;
    }
}

int OnlineMatch::cutOffEnd(OnlineOutcome o) const {
    // The other side left first and said where its recording ends.
    if (const std::optional<int> theirs = session_.peerLastFrame()) return *theirs;
    // This side leaves while it still hears the other: all it knows both hold.
    if (o == OnlineOutcome::Playing || o == OnlineOutcome::Desync) return session_.bothHave();
    // Nothing more heard: the other side may have heard nothing either.
    return agreedSecond();
}

OnlineOutcome OnlineMatch::outcome() const {
    switch (session_.state()) {
        case net::SessionState::Running: return OnlineOutcome::Playing;
        case net::SessionState::Finished: return OnlineOutcome::Finished;
        case net::SessionState::Desync: return OnlineOutcome::Desync;
        case net::SessionState::PeerLeft:
        case net::SessionState::PeerSilent: return OnlineOutcome::Interrupted;
    }
    return OnlineOutcome::Interrupted;
}

match::MatchResult OnlineMatch::conclude() {
    if (concluded_) return live_.result();
    concluded_ = true;
    const OnlineOutcome o = outcome();
    if (o == OnlineOutcome::Finished) {
        session_.leave(net::GoodbyeReason::MatchOver);
        return live_.result();
    }
    const int end = std::max(recorded_, cutOffEnd(o));
    session_.leave(o == OnlineOutcome::Desync ? net::GoodbyeReason::Desync
                                              : net::GoodbyeReason::Left,
                   end);
    recordUpTo(end);
    // Whatever was simulated on a guess goes: the results are those of the frames both
    // machines saw.
    session_.rewindToConfirmed();
    live_.load(confirmed_.save());
    if (!confirmed_.over()) {
        recorder_.escape(confirmed_);
        confirmed_.end();
        recorder_.end(confirmed_);
    }
    live_.end();
    return live_.result();
}

}  // namespace play
