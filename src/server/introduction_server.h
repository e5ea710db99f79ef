// The introduction server's rules, without a socket: a datagram in, the datagrams to send
// out. A host opens a room and gets its code; a joiner with the code learns the host's
// public address and the host the joiner's, so both can send to each other at once; when
// no direct path answers, either asks for the relay and the server forwards what one sends
// to the other, untouched and unread. Nothing is kept of a room once it ends.
//
// Everything it holds is bounded: rooms, the addresses it counts requests of, the answers
// to one datagram. Requests from one address are limited (a token bucket), and so are the
// packets a relayed room may pass.
#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "net/introduction_protocol.h"

namespace server {

struct Limits {
    std::size_t maxRooms = 20000;
    std::size_t maxAddresses = 16384;  // addresses whose requests are counted at once
    int roomsPerAddress = 8;           // a household may host a few, a flood may not
    double requestsPerSecond = 10, requestBurst = 20;
    std::uint32_t waitingRoomMs = 90000;  // a host that stops keeping its room loses it
    std::uint32_t pairedRoomMs = 30000;   // after the introduction, time to ask for the relay
    std::uint32_t relayIdleMs = 15000;    // a relayed room with nothing to pass ends
    double relayPacketsPerSecond = 300, relayBurst = 600;  // a room, both ways together
    std::size_t maxRelayBytes = 1400;
};

struct Stats {
    std::uint64_t opened = 0, paired = 0, relayed = 0, ended = 0;
    std::uint64_t forwardedPackets = 0, forwardedBytes = 0;
    std::uint64_t refused = 0, limited = 0, junk = 0, relayDropped = 0;
};

struct Datagram {
    net::Endpoint to;
    std::vector<std::uint8_t> bytes;
};

class IntroductionServer {
public:
    explicit IntroductionServer(Limits limits = {}) : limits_(limits) {}

    // One datagram from `from`; what to send goes to `out` (at most two datagrams).
    void receive(const net::Endpoint& from, std::span<const std::uint8_t> bytes,
                 std::uint32_t nowMs, std::vector<Datagram>& out);
    // Ends the rooms past their time and forgets quiet addresses; call about once a second.
    void expire(std::uint32_t nowMs);

    const Stats& stats() const { return stats_; }
    std::size_t rooms() const { return rooms_.size(); }
    std::size_t relayedRooms() const;
    std::size_t trackedAddresses() const { return buckets_.size(); }

private:
    struct Bucket {
        double tokens = 0;
        std::uint32_t lastMs = 0;
        int rooms = 0;  // rooms this address hosts now
    };
    struct Room {
        net::Endpoint host, joiner;
        std::uint64_t hostToken = 0, joinerToken = 0;
        bool paired = false, relayed = false;
        std::uint32_t lastMs = 0;  // the last keep, the pairing, or the last relayed packet
        double relayTokens = 0;
        std::uint32_t relayRefillMs = 0;
    };

    bool allowRequest(std::uint32_t address, std::uint32_t nowMs);
    void handle(const net::Endpoint& from, const net::IntroPacket& p, std::uint32_t nowMs,
                std::vector<Datagram>& out);
    void open(const net::Endpoint& from, std::uint32_t nowMs, std::vector<Datagram>& out);
    void join(const net::Endpoint& from, const net::JoinRoom& p, std::uint32_t nowMs,
              std::vector<Datagram>& out);
    void relay(const net::Endpoint& from, const net::AskRelay& p, std::uint32_t nowMs,
               std::vector<Datagram>& out);
    bool forward(const net::Endpoint& from, std::span<const std::uint8_t> bytes,
                 std::uint32_t nowMs, std::vector<Datagram>& out);
    void introduce(std::uint32_t code, const Room& r, std::vector<Datagram>& out) const;
    void refuse(const net::Endpoint& to, std::uint32_t code, net::IntroRefusal why,
                std::vector<Datagram>& out);
    void endRoom(std::uint32_t code);

    Limits limits_;
    Stats stats_;
    std::unordered_map<std::uint32_t, Room> rooms_;
    std::unordered_map<std::uint64_t, std::uint32_t> byEndpoint_;  // host or joiner -> room
    std::unordered_map<std::uint32_t, Bucket> buckets_;            // by IPv4 address
};

std::uint64_t endpointKey(const net::Endpoint& e);

}  // namespace server
