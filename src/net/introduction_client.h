// A game's side of the introduction server, on the ENet link's own UDP socket (so the
// server sees the very address and port the match will use, as the routers map them).
// The host asks for a room and shows its code; the joiner gives the code; the server
// tells each the other's public address. Both then punch: small packets to each other,
// which open each router's way back. The joiner connects ENet as soon as a punch from the
// host comes through; when none does within kDirectWaitMs, it asks the server to relay and
// connects to the server instead, which passes every packet on untouched. Everything the
// match sends is checked at both ends as ever.
//
// The packets of the introduction are taken off the socket before ENet sees them (ENet's
// intercept hook, installed on the host for its whole life): ENet never reads them, and a
// stray one arriving during the match is dropped there.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/introduction_protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

inline constexpr std::uint32_t kDirectWaitMs = 3000;

class RoomClient {
public:
    enum class State : std::uint8_t {
        Asking,    // the host waits for its code, the joiner for the host's address
        Waiting,   // the host has its code and waits for a joiner
        Punching,  // both know each other: punches sent, a direct path tried
        Direct,    // the joiner connected straight to the host (or the host was found so)
        Relaying,  // the joiner asked the server to relay
        Relayed,   // the match goes through the server
        Failed,    // see failure()
    };

    // `server` is "name-or-address[:port]". Nothing when it cannot be resolved (error says).
    static std::unique_ptr<RoomClient> hostRoom(ENetHost* host, const std::string& server,
                                                std::string& error);
    static std::unique_ptr<RoomClient> joinRoom(ENetHost* host, const std::string& server,
                                                std::uint32_t code, std::string& error);
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Call often (after the link's service): sends what is due and moves on. `connected`:
    // the link has its peer.
    void poll(std::uint32_t nowMs, bool connected);
    // The host leaves its room (Escape, or a new room for the next joiner).
    void close();

    State state() const { return state_; }
    bool hosting() const { return hosting_; }
    std::optional<std::uint32_t> code() const { return code_; }
    const std::string& failure() const { return failure_; }  // Czech, for the player
    // For the closing figures: from the introduction to the ENet connection, in ms.
    std::optional<std::uint32_t> connectMs() const;
    bool relayed() const { return state_ == State::Relayed; }
    std::uint32_t introducedAt() const { return introducedMs_; }  // in poll()'s clock

    // The intercept's way in: one sound packet of the introduction, from `from`; kept
    // (a few at most) for the next poll.
    void heard(const Endpoint& from, const IntroPacket& p);

private:
    RoomClient(ENetHost* host, Endpoint server, bool hosting);
    void send(const Endpoint& to, const IntroPacket& p);
    void fail(std::string why);
    void pollPunching(std::uint32_t nowMs, bool connected);
    void take(const Endpoint& from, const IntroPacket& p, std::uint32_t nowMs);
    void enter(State s, std::uint32_t nowMs);
    bool connectTo(const Endpoint& e);

    ENetHost* host_;
    Endpoint server_;
    bool hosting_;
    State state_ = State::Asking;
    std::optional<std::uint32_t> code_;
    std::uint64_t token_ = 0;
    Endpoint peer_;
    ENetPeer* connecting_ = nullptr;  // the joiner's ENet connection, direct or relayed
    bool punchHeard_ = false;
    std::string failure_;
    std::uint32_t stateMs_ = 0, lastSentMs_ = 0, introducedMs_ = 0, connectedMs_ = 0;
    std::vector<std::pair<Endpoint, IntroPacket>> heard_;
};

// "K7P-2MX: no such room" and the like, in Czech for the player.
std::string introRefusalText(IntroRefusal reason, std::uint32_t code);

}  // namespace net
