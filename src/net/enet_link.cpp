#include "net/enet_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "net/protocol.h"

namespace net {
namespace {

constexpr std::uint8_t kReliableChannel = 0;
constexpr std::uint8_t kUnreliableChannel = 1;
// What waits unread is bounded: a flood is dropped, not stored.
constexpr std::size_t kMaxInbox = 1024;
// ENet's own limits on what a peer may make it hold, well above any packet of ours and
// far below its defaults (32 MB), so a hostile peer cannot make it allocate much.
constexpr std::size_t kMaxEnetPacket = 4 * kMaxPacketBytes;
// The other side is gone when nothing at all came from it for this long: the promise made
// to the players, kept here as well as in the match (which counts only its own packets),
// so that the connection before the match is bounded too.
constexpr enet_uint32 kSilenceMs = 5000;
// ENet's own verdict (a reliable command unacknowledged this long) must never come first:
// its resends back off (doubling each time), so at 20-30 % loss a command and its
// acknowledgement can miss each other for longer than any few seconds while the game's
// datagrams flow both ways. An hour is beyond any match; the silence above decides.
constexpr enet_uint32 kEnetTimeoutMs = 3600 * 1000;

// Which link each ENet host belongs to, for the intercept below (the game has one or two).
std::vector<std::pair<ENetHost*, EnetLink*>>& links() {
    static std::vector<std::pair<ENetHost*, EnetLink*>> l;
    return l;
}

int ENET_CALLBACK screenIntercept(ENetHost* host, ENetEvent*) {
    for (auto& [h, link] : links())
        if (h == host) return link->screen();
    return 0;
}

ENetHost* makeHost(const ENetAddress* address, std::string& error) {
    if (!enetReady()) {
        error = "enet_initialize failed";
        return nullptr;
    }
    ENetHost* h = enet_host_create(address, 1, 2, 0, 0);
    if (!h) {
        error = address ? "the port " + std::to_string(address->port) + " cannot be used"
                        : "no UDP socket";
        return nullptr;
    }
    h->maximumPacketSize = kMaxEnetPacket;
    h->maximumWaitingData = kMaxEnetPacket * 4;
    h->intercept = screenIntercept;
    return h;
}

}  // namespace

bool enetReady() {
    static bool ready = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

bool parseIPv4(const std::string& text, std::uint32_t& host) {
    std::uint8_t bytes[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && (at >= text.size() || text[at++] != '.')) return false;
        int value = 0, digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
            value = value * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return false;
        bytes[i] = std::uint8_t(value);
    }
    if (at != text.size()) return false;
    std::memcpy(&host, bytes, 4);  // in the order the bytes go on the wire
    return true;
}

std::unique_ptr<EnetLink> EnetLink::listen(std::uint16_t port, const std::string& bind,
                                           std::string& error) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bind.empty() && !parseIPv4(bind, address.host)) {
        error = "not an address: " + bind;
        return nullptr;
    }
    ENetHost* h = makeHost(&address, error);
    return h ? std::unique_ptr<EnetLink>(new EnetLink(h)) : nullptr;
}

std::unique_ptr<EnetLink> EnetLink::connect(const std::string& host, std::uint16_t port,
                                            std::string& error) {
    if (!enetReady()) {
        error = "enet_initialize failed";
        return nullptr;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        error = "no such host: " + host;
        return nullptr;
    }
    address.port = port;
    ENetHost* h = makeHost(nullptr, error);
    if (!h) return nullptr;
    std::unique_ptr<EnetLink> link(new EnetLink(h));
    if (!enet_host_connect(h, &address, 2, 0)) {
        error = "cannot connect";
        return nullptr;
    }
    return link;
}

EnetLink::EnetLink(ENetHost* host) : host_(host) { links().emplace_back(host, this); }

EnetLink::~EnetLink() {
    auto& l = links();
    l.erase(std::remove(l.begin(), l.end(), std::pair(host_, this)), l.end());
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    enet_host_destroy(host_);
}

// Every datagram, before ENet reads it: while a player is connected, what comes from any
// other address is counted and dropped here (ENet would drop it unseen); what comes from
// the player says it is still there.
int EnetLink::screen() {
    if (introduction_)
        if (int taken = introduction_(host_, nullptr); taken != 0) return taken;
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return 0;
    const ENetAddress& from = host_->receivedAddress;
    if (from.host != peer_->address.host || from.port != peer_->address.port) {
        ++strangers_;
        return 1;
    }
    lastHeardMs_ = enet_time_get();
    return 0;
}

void EnetLink::service(std::uint32_t waitMs) {
    // An introduction to a room puts its own intercept on the host (it takes the
    // introduction's packets off it); ours then runs after it, on what it leaves to ENet.
    if (host_->intercept != screenIntercept) {
        introduction_ = host_->intercept;
        host_->intercept = screenIntercept;
    }
    serviceEvents(waitMs);
    if (peer_ && enet_time_get() - lastHeardMs_ > kSilenceMs) {
        enet_peer_disconnect_now(peer_, 0);
        peer_ = nullptr;
        gone_ = true;
    }
}

void EnetLink::serviceEvents(std::uint32_t waitMs) {
    ENetEvent e;
    // Every event waiting, but a bounded number: a flood cannot hold the frame up.
    for (int i = 0; i < 4 * int(kMaxInbox); ++i) {
        int r = enet_host_service(host_, &e, i == 0 ? waitMs : 0);
        if (r <= 0) break;
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (peer_ && e.peer != peer_) {
                    enet_peer_disconnect_now(e.peer, 0);  // one player at a time
                    break;
                }
                peer_ = e.peer;
                gone_ = false;
                lastHeardMs_ = enet_time_get();
                enet_peer_timeout(peer_, 0, kEnetTimeoutMs, kEnetTimeoutMs);
                // ENet would drop our unreliable packets itself when the round trip
                // swings (its throttle): under loss that doubles the loss. The inputs are
                // few and small; they all go.
                enet_peer_throttle_configure(peer_, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (e.peer == peer_ && e.packet->dataLength <= kMaxPacketBytes &&
                    inbox_.size() < kMaxInbox)
                    inbox_.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                else
                    ++dropped_;
                enet_packet_destroy(e.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                if (e.peer == peer_) {
                    peer_ = nullptr;
                    gone_ = true;
                }
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

void EnetLink::send(std::span<const std::uint8_t> bytes, Delivery delivery) {
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return;
    bool reliable = delivery == Delivery::Reliable;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(),
                                       reliable ? ENET_PACKET_FLAG_RELIABLE
                                                : ENET_PACKET_FLAG_UNSEQUENCED);
    if (!p) return;
    if (enet_peer_send(peer_, reliable ? kReliableChannel : kUnreliableChannel, p) != 0) {
        enet_packet_destroy(p);
        return;
    }
    enet_host_flush(host_);  // at once: a frame's input should not wait for the next frame
}

bool EnetLink::receive(std::vector<std::uint8_t>& bytes) {
    if (inbox_.empty()) return false;
    bytes = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
}

void EnetLink::dropPeer() {
    if (!peer_) return;
    enet_peer_disconnect_now(peer_, 0);
    peer_ = nullptr;
    inbox_.clear();
}

void EnetLink::close(std::uint32_t waitMs) {
    if (!peer_) return;
    enet_peer_disconnect_later(peer_, 0);  // after what is queued, the goodbye above all
    ENetEvent e;
    enet_uint32 start = enet_time_get();
    while (peer_ && enet_time_get() - start < waitMs) {
        int r = enet_host_service(host_, &e, 10);
        if (r < 0) break;
        if (r > 0 && e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        if (r > 0 && e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == peer_) peer_ = nullptr;
    }
    if (peer_) enet_peer_reset(peer_);
    peer_ = nullptr;
}

std::string EnetLink::peerAddress() const {
    if (!peer_) return {};
    char ip[64] = {};
    if (enet_address_get_host_ip(&peer_->address, ip, sizeof ip) != 0) return {};
    return std::string(ip) + ":" + std::to_string(peer_->address.port);
}

std::uint16_t EnetLink::localPort() const { return host_->address.port; }

EnetTraffic EnetLink::traffic() const {
    return {host_->totalSentData, host_->totalReceivedData, host_->totalSentPackets,
            host_->totalReceivedPackets};
}

}  // namespace net
