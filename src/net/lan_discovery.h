// Finding a host on the local network: the joiner's screen broadcasts a query to the
// discovery port, and every host waiting for a player answers it, to the asker alone,
// with its name, level and mode. Nothing is sent beyond the local network: a broadcast
// does not cross a router.
#pragma once
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol.h"

namespace net {

// Answers queries while a host waits for a player.
class DiscoveryResponder {
public:
    // Listens on `port` (the discovery port) of `bind` ("" every interface).
    static std::unique_ptr<DiscoveryResponder> open(std::uint16_t port, const std::string& bind,
                                                    const DiscoveryAnswer& answer,
                                                    std::string& error);
    ~DiscoveryResponder();
    // Answers what waits, each valid query to its sender only, at most 20 a second.
    void poll(std::uint32_t nowMs);
    int answered() const { return answered_; }
    int badPackets() const { return bad_; }

private:
    DiscoveryResponder() = default;
    std::optional<std::uintptr_t> socket_;  // an ENetSocket, whatever the system's type
    std::vector<std::uint8_t> answer_;
    std::uint32_t secondStart_ = 0;
    int answeredThisSecond_ = 0;
    int answered_ = 0;
    int bad_ = 0;
};

struct FoundHost {
    std::string address;  // where the answer came from
    DiscoveryAnswer answer;
};

class DiscoverySearch {
public:
    static std::unique_ptr<DiscoverySearch> open(std::string& error);
    ~DiscoverySearch();
    // Asks every host on the local network; the broadcast address can be narrowed to one
    // network's (e.g. 192.168.1.255).
    bool ask(std::uint16_t port, const std::string& broadcast = "255.255.255.255");
    // Takes in the answers that arrived; each host is listed once.
    void poll();
    const std::vector<FoundHost>& hosts() const { return hosts_; }
    int badPackets() const { return bad_; }

private:
    DiscoverySearch() = default;
    std::optional<std::uintptr_t> socket_;  // an ENetSocket, whatever the system's type
    std::vector<FoundHost> hosts_;
    int bad_ = 0;
};

}  // namespace net
