// The game screen's online match: set up from what both machines agreed, advanced by the
// rollback session once a frame, ended when the countdown runs out on both machines, when
// the other side is gone or when the machines disagree. This machine's player uses the
// first (blue) keys and controller whichever soldier he plays.
#include <cstdio>

#include "match/level_loader.h"
#include "net/enet_link.h"
#include "net/protocol.h"
#include "play/game_screen.h"
#include "play/online_match.h"
#include "platform/clock.h"
#include "toolkit/display.h"
#include "replay/replay_recorder.h"

namespace play {
namespace {

// After its last frame the match waits this long at most for the other side to confirm
// that it has everything it needs to end too.
constexpr std::uint64_t kGoodbyeWaitMs = 2000;

match::MatchOptions agreedOptions(const net::MatchSetup& s) {
    match::MatchOptions o;
    o.sniper = s.mode == net::Mode::Sniper;
    o.ctf = s.mode == net::Mode::Ctf;
    o.guided = s.guided;
    o.clouds = s.clouds;
    o.level = match::levelName(s.levelFile);
    o.timeLimit = s.timeLimit;
    return o;
}

std::uint32_t nowMs() { return std::uint32_t(platform::tickCount()); }

}  // namespace

bool GameScreen::playOnline(std::unique_ptr<net::EnetLink> link, const net::MatchSetup& setup,
                            const std::string& levelPath, const net::SessionConfig& config) {
    const match::LevelLoadResult level = setUpLevel(levelPath, agreedOptions(setup), setup.seed);
    if (!level.ok) return false;
    viewer_.reset();
    link_ = std::move(link);
    online_ = std::make_unique<OnlineMatch>(match, *link_, config);
    online_->record(levelPath, level.picturePath, setup.seed, replay::utcTimestamp());
    online_->onAdvanced = [this](int frame, const match::Events& events) {
        sounds_.play(frame, events);
    };
    onlineOverAt_.reset();
    onlineDump_.clear();
    beginMatch();
    ping.visible = true;
    showRoundTrip();
    idleUntil = [this](std::uint64_t due) { waitInNetwork(due); };
    return true;
}

// Once a frame: the link serviced, this player's actions handed to the session, and the
// frame shown when the match advanced. The sounds were played as the session advanced
// (those of frames simulated again only once).
void GameScreen::onlineFrame() {
    link_->service(0);
    const std::uint32_t now = nowMs();
    OnlineMatch& o = *online_;
    if (o.outcome() == OnlineOutcome::Playing) {
        const match::FrameInput in = takeFrameInput();
        o.tick(now, in.of(1));
        return;
    }
    if (o.outcome() == OnlineOutcome::Finished) {
        if (!onlineOverAt_) onlineOverAt_ = now;
        if (!o.peerDone() && now - *onlineOverAt_ < kGoodbyeWaitMs) {
            o.tick(now, {});  // acks and the last inputs still go out
            return;
        }
    }
    endOnline();
}

void GameScreen::endOnline() {
    std::unique_ptr<OnlineMatch> o = std::move(online_);
    std::unique_ptr<net::EnetLink> link = std::move(link_);
    const OnlineOutcome outcome = o->outcome();
    const match::MatchResult result = o->conclude();
    link->close(outcome == OnlineOutcome::Finished ? 200 : 50);
    std::fprintf(stderr,
                 "kelove: online match over; round trip %d ms (median %d ms); %d bad packets "
                 "dropped, %d datagrams from other addresses dropped\n",
                 o->roundTripMs(), o->medianRoundTripMs(), o->stats().badPackets, link->strangerPackets());
    ping.visible = false;
    idleUntil = nullptr;
    paintFrame();  // the results as they stand, under the message
    const char* message = outcome == OnlineOutcome::Interrupted ? kConnectionLostText
                          : outcome == OnlineOutcome::Desync    ? kDesyncText
                                                                : nullptr;
    if (outcome == OnlineOutcome::Desync) {
        std::fprintf(stderr, "kelove: the machines disagree from frame %d\n", o->desyncFrame());
        onlineDump_ = "frame " + std::to_string(o->desyncFrame()) + "\n" + o->desyncDump();
    }
    if (message) {
        std::fprintf(stderr, "kelove: %s\n", message);
        tk::app().showCursor(true);
        tk::app().messageBox(message, caption, tk::MsgButtons::Ok, tk::MsgIcon::Information);
    }
    // finish() hands the recording on; it lives until then.
    onlineRecording_ = o->recording();
    finish(result);
}

// Between frames the game waits in the network rather than asleep: a packet is taken as it
// arrives and a ping answered at once. Waiting for the next frame on each side used to add
// up to a frame on each machine to every round trip (about 40 ms more on a 100 ms link),
// and the other side's inputs reach the next frame sooner.
void GameScreen::waitInNetwork(std::uint64_t due) {
    // Bounded: a flood of packets cannot keep the frame waiting past its time.
    for (int i = 0; i < 64 && online_ && link_; ++i) {
        const std::uint64_t now = platform::tickCount();
        if (now >= due) return;
        link_->service(std::uint32_t(due - now));
        online_->poll(nowMs());
    }
    platform::sleepUntil(due);
}

void GameScreen::showRoundTrip() {
    if (!online_) return;
    const int ms = online_->roundTripMs();
    ping.caption = ms < 0 ? "? ms" : std::to_string(ms) + " ms";
    ping.foreColour = ms > kBadRoundTripMs || online_->stats().stalls > stallsSeen_
                          ? platform::rgb(255, 80, 60)
                          : platform::rgb(255, 255, 255);
    stallsSeen_ = online_->stats().stalls;
}

}  // namespace play
