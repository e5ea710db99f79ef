#include "play/online_driver.h"

#include <cstdio>

#include "net/enet_link.h"
#include "platform/clock.h"
#include "toolkit/toolkit.h"

namespace play {

OnlineDriver::OnlineDriver(match::Match& live, std::unique_ptr<net::EnetLink> link,
                           const net::SessionConfig& config)
    : enet_(std::move(link)), session_(live, *enet_, config),
      now_([] { return std::uint32_t(platform::tickCount()); }) {
    session_.onAdvanced = [this](int frame, const match::Events& events) {
        // A frame simulated again after a rollback reports its events again: heard once
        // (EventSounds), never announced.
        if (heard_ && *heard_) (*heard_)({frame, events, false});
    };
}

OnlineDriver::OnlineDriver(match::Match& live, net::Transport& link,
                           const net::SessionConfig& config, Clock nowMs)
    : session_(live, link, config), now_(std::move(nowMs)) {
    session_.onAdvanced = [this](int frame, const match::Events& events) {
        if (heard_ && *heard_) (*heard_)({frame, events, false});
    };
}

OnlineDriver::~OnlineDriver() = default;

// Online, this machine's player has the first (blue) keys and controller.
void OnlineDriver::act(const match::PlayerAction& a) {
    if (a.player == 1) queue_.push(a);
}

// Once a frame: the link serviced, this player's actions handed to the session. Once the
// match is over here, the acks and the last inputs still go out until the other side has
// what it needs, or the wait is up.
void OnlineDriver::tick(const Heard& heard) {
    if (over_) return;
    if (enet_) enet_->service(0);
    const std::uint32_t now = now_();
    heard_ = &heard;
    const OnlineOutcome outcome = session_.outcome();
    if (outcome == OnlineOutcome::Playing) {
        session_.tick(now, queue_.take().of(1));
    } else if (outcome == OnlineOutcome::Finished && !session_.peerDone() &&
               now - finishedAt_.value_or(now) < kGoodbyeWaitMs) {
        if (!finishedAt_) finishedAt_ = now;
        session_.tick(now, {});
    } else {
        over_ = true;
    }
    heard_ = nullptr;
}

Conclusion OnlineDriver::conclude() {
    over_ = concluded_ = true;
    const OnlineOutcome outcome = session_.outcome();
    Conclusion c;
    c.end.result = session_.conclude();
    c.end.online = true;
    c.end.recording = &session_.recording();
    int strangers = 0;
    if (enet_) {
        enet_->close(outcome == OnlineOutcome::Finished ? 200 : 50);
        strangers = enet_->strangerPackets();
    }
    std::fprintf(stderr,
                 "kelove: online match over; round trip %d ms (median %d ms); %d bad packets "
                 "dropped, %d datagrams from other addresses dropped\n",
                 session_.roundTripMs(), session_.medianRoundTripMs(), session_.stats().badPackets,
                 strangers);
    if (outcome == OnlineOutcome::Desync) {
        std::fprintf(stderr, "kelove: the machines disagree from frame %d\n", session_.desyncFrame());
        c.end.desyncDump = "frame " + std::to_string(session_.desyncFrame()) + "\n" + session_.desyncDump();
    }
    c.message = outcome == OnlineOutcome::Interrupted ? kConnectionLostText
                : outcome == OnlineOutcome::Desync    ? kDesyncText
                                                      : "";
    if (!c.message.empty()) std::fprintf(stderr, "kelove: %s\n", c.message.c_str());
    return c;
}

// Between frames the game waits in the network rather than asleep: a packet is taken as it
// arrives and a ping answered at once. Waiting for the next frame on each side used to add
// up to a frame on each machine to every round trip (about 40 ms more on a 100 ms link),
// and the other side's inputs reach the next frame sooner.
void OnlineDriver::waitUntil(std::uint64_t due) {
    // Bounded: a flood of packets cannot keep the frame waiting past its time.
    for (int i = 0; i < 64 && enet_ && !concluded_; ++i) {
        const std::uint64_t now = platform::tickCount();
        if (now >= due) return;
        enet_->service(std::uint32_t(due - now));
        session_.poll(now_());
    }
    platform::sleepUntil(due);
}

// The round trip, red when it is bad or the match had to wait for the other side since
// the last showing.
void OnlineDriver::showHud(DriverHud& hud) {
    hud.roundTrip.visible = !concluded_;
    if (concluded_) return;
    const int ms = session_.roundTripMs();
    hud.roundTrip.caption = ms < 0 ? "? ms" : std::to_string(ms) + " ms";
    hud.roundTrip.foreColour = ms > kBadRoundTripMs || session_.stats().stalls > stallsSeen_
                                   ? platform::rgb(255, 80, 60)
                                   : platform::rgb(255, 255, 255);
    stallsSeen_ = session_.stats().stalls;
}

}  // namespace play
