// A match against another machine: the rollback session (OnlineMatch) advanced once a
// frame with this machine's player's actions, over a link serviced first. This player has
// the first (blue) keys and controller, whichever soldier he plays. There is no countdown
// and no pause (the other machine does not wait): the pause key leaves as Escape does,
// without a question. When the countdown has run out here, the match waits a moment for
// the other side to confirm it has all it needs to end too; the HUD shows the round trip.
// Between frames it waits in the network, so a packet is taken and a ping answered as it
// arrives and the round trip shown is the line's.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "net/session_core.h"
#include "play/input_queue.h"
#include "play/match_driver.h"
#include "play/online_match.h"

namespace net {
class EnetLink;
}

namespace play {

class OnlineDriver : public MatchDriver {
public:
    // After its last frame the match waits this long at most for the other side.
    static constexpr std::uint32_t kGoodbyeWaitMs = 2000;
    using Clock = std::function<std::uint32_t()>;

    // `live` stands set up as both machines agreed. Over the ENet link, which the driver
    // keeps, services once a frame and closes at the end; the time is the program's.
    OnlineDriver(match::Match& live, std::unique_ptr<net::EnetLink> link,
                 const net::SessionConfig& config);
    // Over any link that needs no servicing (the tests' in-memory one), on a given clock.
    OnlineDriver(match::Match& live, net::Transport& link, const net::SessionConfig& config,
                 Clock nowMs);
    ~OnlineDriver() override;

    OnlineMatch& session() { return session_; }

    void tick(const Heard& heard) override;
    bool over() const override { return over_; }
    Conclusion conclude() override;
    Conclusion stop(const Heard&) override { return conclude(); }
    void act(const match::PlayerAction& a) override;
    PauseKey pauseKey() const override { return PauseKey::Leaves; }
    void showHud(DriverHud& hud) override;
    void waitUntil(std::uint64_t due) override;

private:
    std::unique_ptr<net::EnetLink> enet_;
    OnlineMatch session_;
    Clock now_;
    InputQueue queue_;
    const Heard* heard_ = nullptr;  // while a tick runs: the session's frames go there
    std::optional<std::uint32_t> finishedAt_;  // when the countdown ran out here
    bool over_ = false, concluded_ = false;
    int stallsSeen_ = 0;  // waits for the other side, as counted when the HUD last showed them
};

}  // namespace play
