// The network under an online match: ENet over UDP, one peer, two channels (reliable for
// the handshake and goodbye; unsequenced for inputs, pings and the copies of checksums and
// goodbyes). The other side is gone when it disconnects or nothing came from it for 5 s;
// ENet's own timeout is pushed out of the way. The host listens
// for one player at a time; the joiner connects to an address it was given.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace net {

struct EnetTraffic {
    // As ENet counts them: its own headers included, UDP and IP headers not.
    std::uint64_t bytesSent = 0, bytesReceived = 0, packetsSent = 0, packetsReceived = 0;
};

class EnetLink : public Transport {
public:
    // Listens on `port` of the address `bind` ("" for every interface of this machine).
    static std::unique_ptr<EnetLink> listen(std::uint16_t port, const std::string& bind,
                                            std::string& error);
    // Starts connecting to `host` (a name or an address) at `port`; service() completes it.
    static std::unique_ptr<EnetLink> connect(const std::string& host, std::uint16_t port,
                                             std::string& error);
    ~EnetLink() override;
    EnetLink(const EnetLink&) = delete;
    EnetLink& operator=(const EnetLink&) = delete;

    // Sends what is queued and takes in what arrived, connections and disconnections too;
    // waits at most waitMs for the first thing to happen.
    void service(std::uint32_t waitMs = 0);

    void send(std::span<const std::uint8_t> bytes, Delivery delivery) override;
    bool receive(std::vector<std::uint8_t>& bytes) override;
    bool connected() const override { return peer_ != nullptr; }
    // The other side was connected and is gone (left, or timed out).
    bool peerGone() const { return gone_; }
    // Lets the current peer go at once (a refused or hostile joiner), so the host can take
    // the next one.
    void dropPeer();
    // Says goodbye to the peer and waits at most waitMs for it to hear.
    void close(std::uint32_t waitMs);

    std::string peerAddress() const;
    std::uint16_t localPort() const;
    EnetTraffic traffic() const;
    int droppedPackets() const { return dropped_; }  // too big, or too many at once
    // Datagrams from addresses other than the connected player's, dropped unread.
    int strangerPackets() const { return strangers_; }
    // For the host's intercept: 1 to drop the datagram just received, 0 to let ENet read it.
    int screen();
    // The ENet host underneath, for the introduction to a room (net/introduction_client),
    // which sends on its socket and takes its own packets off it.
    ENetHost* enetHost() const { return host_; }

private:
    explicit EnetLink(ENetHost* host);
    void serviceEvents(std::uint32_t waitMs);
    ENetHost* host_;
    ENetPeer* peer_ = nullptr;
    bool gone_ = false;
    std::deque<std::vector<std::uint8_t>> inbox_;
    int dropped_ = 0;
    int strangers_ = 0;
    int (*introduction_)(ENetHost*, ENetEvent*) = nullptr;  // an intercept before ours
    std::uint32_t lastHeardMs_ = 0;
};

// enet_initialize, once per process; false when the system's sockets cannot be used.
bool enetReady();

// A dotted IPv4 address ("192.168.1.20", nothing else) as ENet keeps it (network byte
// order). ENet 1.3.13, which the Windows build has, has no call for it.
bool parseIPv4(const std::string& text, std::uint32_t& host);

}  // namespace net
