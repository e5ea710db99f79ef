#include "play/online_match.h"

#include <algorithm>

#include "match/clock_schedule.h"
#include "match/match_checksum.h"

namespace play {

namespace {
// A goodbye names a frame at most a second or two before where this side recorded to.
constexpr std::size_t kMarksKept = 8;
}  // namespace

namespace {
// Nibble i of the bytes: 0 the count, 1.. the codes.
std::uint8_t nibble(const net::InputBytes& in, std::size_t i) {
    return std::uint8_t(in.bytes[i / 2] >> (i % 2 * 4) & 15);
}
}  // namespace

net::InputBytes RollbackMatch::pack(const match::PlayerInput& in) {
    net::InputBytes out;
    const auto put = [&out](std::size_t i, std::uint8_t v) {
        out.bytes[i / 2] = std::uint8_t(out.bytes[i / 2] | (v & 15) << (i % 2 * 4));
    };
    const int count = std::min<int>(in.count, match::PlayerInput::kCapacity);
    put(0, std::uint8_t(count));
    for (int i = 0; i < count; ++i) put(std::size_t(1 + i), in.codes[std::size_t(i)]);
    return out;
}

match::PlayerInput RollbackMatch::unpack(const net::InputBytes& in) {
    match::PlayerInput out;
    out.count = std::min<std::uint8_t>(nibble(in, 0), match::PlayerInput::kCapacity);
    for (int i = 0; i < out.count; ++i) out.codes[std::size_t(i)] = nibble(in, std::size_t(1 + i));
    return out;
}

bool RollbackMatch::validInput(const net::InputBytes& in) {
    const std::size_t count = nibble(in, 0);
    if (count > std::size_t(match::PlayerInput::kCapacity)) return false;
    for (std::size_t i = 1; i < 2 * net::kMaxInputBytes; ++i)
        if (i <= count ? !match::PlayerInput::valid(nibble(in, i)) : nibble(in, i) != 0) return false;
    return true;
}

match::FrameInput RollbackMatch::frameInput(int frame, const net::FrameInputs& in) {
    // The session counts from the match's frame before the advance; the schedule from the
    // first frame advanced.
    match::FrameInput out = match::ClockSchedule::ticksFor(frame + 1);
    for (std::size_t p = 0; p < 2; ++p) out.players[p] = unpack(in[p]);
    return out;
}

OnlineMatch::OnlineMatch(match::Match& live, net::Transport& link,
                         const net::SessionConfig& config)
    : live_(live), game_(live), confirmed_(live), session_(game_, link, config),
      recorded_(live.frameNumber() - 1) {
    session_.onConfirmed([this](int frame, const net::FrameInputs& in, std::uint64_t sum) {
        confirmed(frame, in, sum);
    });
    session_.onAdvanced([this](int frame, bool) {
        if (onAdvanced) onAdvanced(frame + 1, live_.events());
    });
}

void OnlineMatch::record(const std::string& levelFile, const std::string& picturePath,
                         std::uint64_t seed, std::string date) {
    recorder_.start(confirmed_, levelFile, picturePath, seed, std::move(date));
    marks_.assign(1, {recorded_, confirmed_.save(), recorder_.size()});
}

bool OnlineMatch::tick(std::uint32_t nowMs, const match::PlayerInput& local) {
    // At most four actions a frame: more wait for the next, as do those of a turn on which
    // the session waited.
    for (int i = 0; i < local.count; ++i) pending_.push_back(local.codes[std::size_t(i)]);
    match::PlayerInput next;
    while (!next.full() && std::size_t(next.count) < pending_.size())
        next.codes[next.count] = pending_[next.count], ++next.count;
    const bool advanced = session_.tick(nowMs, RollbackMatch::pack(next));
    if (advanced) pending_.erase(pending_.begin(), pending_.begin() + next.count);
    // At the end of the match both sides confirm every frame: the recording follows.
    recordUpTo(session_.state() == net::SessionState::Finished ? session_.confirmedFrame()
                                                               : agreedSecond());
    return advanced;
}

void OnlineMatch::confirmed(int frame, const net::FrameInputs& in, std::uint64_t sum) {
    unrecorded_.push_back({frame, RollbackMatch::frameInput(frame, in), sum});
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
        recordFrame(simulated ? unrecorded_.front().in
                              : RollbackMatch::frameInput(f, session_.inputsOf(f)));
        if (simulated && confirmed_.checksum() != unrecorded_.front().sum) ++localMismatches_;
    }
}

void OnlineMatch::recordFrame(const match::FrameInput& in) {
    confirmed_.advance(in);
    recorder_.frame(confirmed_, in);
    if (in.has(match::Clock::Second) && !confirmed_.over()) recorder_.sum(confirmed_);
    if (confirmed_.over()) recorder_.end(confirmed_);
    ++recorded_;
    if ((recorded_ + 1) % net::kChecksumInterval != 0) return;
    marks_.push_back({recorded_, confirmed_.save(), recorder_.size()});
    if (marks_.size() > kMarksKept) marks_.pop_front();
}

bool OnlineMatch::rewindTo(int frame) {
    auto mark = std::find_if(marks_.rbegin(), marks_.rend(),
                             [frame](const Mark& m) { return m.frame <= frame; });
    if (mark == marks_.rend()) return false;
    const Mark m = *mark;
    marks_.erase(mark.base(), marks_.end());
    const std::vector<replay::Event> after(recorder_.replay().events.begin() + long(m.lines),
                                           recorder_.replay().events.end());
    recorder_.takeBack(m.lines);
    confirmed_.load(m.state);
    recorded_ = m.frame;
    for (const replay::Event& e : after)
        if (e.kind == replay::Event::Kind::Frame && recorded_ < frame) recordFrame(e.input);
    return true;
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
    // Behind where this side recorded only when the other side named it: it knew less.
    const int end = cutOffEnd(o);
    if (end < recorded_) rewindTo(end);
    recordUpTo(end);
    session_.leave(o == OnlineOutcome::Desync ? net::GoodbyeReason::Desync
                                              : net::GoodbyeReason::Left,
                   recorded_);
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
