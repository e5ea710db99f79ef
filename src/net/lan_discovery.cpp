/*
 * Finds game hosts on the local network over ENet's raw UDP sockets. A host's DiscoveryResponder
 * binds the discovery port, encodes its answer once, and on each poll drains up to 64 waiting
 * datagrams. It replies with those fixed bytes to each well-formed query of this protocol version,
 * with no more than 20 replies in each one-second window. A joiner's DiscoverySearch opens an
 * unbound socket, sends one query per ask() to a broadcast address, and on each poll gathers
 * answers into a list that holds each host once and at most 32 hosts. Both classes keep the socket
 * as an integer and destroy it in their destructor.
 */
#include "net/lan_discovery.h"

#include <enet/enet.h>

#include "net/enet_link.h"

namespace net {
namespace {

// At most this many datagrams read per poll: a flood cannot hold a frame up.
constexpr int kMaxReadsPerPoll = 64;
// Counted per one-second window in DiscoveryResponder::poll; a query past the cap is read and
// dropped, and it is not counted as bad.
constexpr int kMaxAnswersPerSecond = 20;
// Once 32 distinct hosts are listed, new ones are ignored, while answers from hosts already listed
// still replace their entries.
constexpr std::size_t kMaxHosts = 32;

// Precondition: s holds a value, which the classes only have after openSocket succeeded.
ENetSocket toSocket(std::optional<std::uintptr_t> s) { return static_cast<ENetSocket>(*s); }

// On any failure the error is set and nothing is returned, and a socket that fails to bind is
// destroyed first; a null bindTo leaves the socket unbound.
std::optional<std::uintptr_t> openSocket(const ENetAddress* bindTo, std::string& error) {
    if (!enetReady()) {
        error = "enet_initialize failed";
        return std::nullopt;
    }
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) {
        error = "no UDP socket";
        return std::nullopt;
    }
    // Non-blocking, so a receive with nothing waiting returns 0 and the poll loops stop instead of
    // holding up a frame.
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    // Several hosts on one machine all hear a broadcast.
    enet_socket_set_option(s, ENET_SOCKOPT_REUSEADDR, 1);
    if (bindTo && enet_socket_bind(s, bindTo) != 0) {
        error = "the port " + std::to_string(bindTo->port) + " cannot be used";
        enet_socket_destroy(s);
        return std::nullopt;
    }
    return static_cast<std::uintptr_t>(s);
}

// One datagram, or nothing (none waiting, or one too big to be ours).
int receiveOne(std::optional<std::uintptr_t> socket, ENetAddress& from, std::vector<std::uint8_t>& bytes) {
    // One byte more than any packet may have: a datagram that fills the buffer has size 1025,
    // which decode refuses as too long, so it is counted as bad.
    bytes.resize(kMaxPacketBytes + 1);
    ENetBuffer buffer{};
    buffer.data = bytes.data();
    buffer.dataLength = bytes.size();
    int n = enet_socket_receive(toSocket(socket), &from, &buffer, 1);
    // An error (n < 0) leaves bytes empty and is passed on to the caller, which counts it as bad.
    bytes.resize(n > 0 ? std::size_t(n) : 0);
    return n;
}

void sendTo(std::optional<std::uintptr_t> socket, const ENetAddress& to, const std::vector<std::uint8_t>& bytes) {
    ENetBuffer buffer{};
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    // The send result is ignored; a lost datagram is simply missed, and the asker can ask again.
    enet_socket_send(toSocket(socket), &to, &buffer, 1);
}

}  // namespace

// ---- the host's side -----------------------------------------------------------------------

std::unique_ptr<DiscoveryResponder> DiscoveryResponder::open(std::uint16_t port,
                                                             const std::string& bind,
                                                             const DiscoveryAnswer& answer,
                                                             std::string& error) {
    // The answer is encoded once here, and every reply in poll sends these same bytes.
    auto bytes = encode(answer);
    if (!bytes) {
        error = "the host's name or level cannot be announced";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // An empty bind keeps ENET_HOST_ANY, so the socket listens on every interface.
    if (!bind.empty() && !parseIPv4(bind, address.host)) {
        error = "not an address: " + bind;
        return nullptr;
    }
    std::unique_ptr<DiscoveryResponder> r(new DiscoveryResponder);
    r->socket_ = openSocket(&address, error);
    if (!r->socket_) return nullptr;
    r->answer_ = std::move(*bytes);
    return r;
}

DiscoveryResponder::~DiscoveryResponder() {
    if (socket_) enet_socket_destroy(toSocket(socket_));
}

void DiscoveryResponder::poll(std::uint32_t nowMs) {
    // Unsigned subtraction survives the millisecond clock wrapping: secondStart_ 4294967000 and
    // nowMs 500 give 796, so the window carries on.
    if (nowMs - secondStart_ >= 1000) {
        secondStart_ = nowMs;
        answeredThisSecond_ = 0;
    }
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kMaxReadsPerPoll; ++i) {
        ENetAddress from{};
        int n = receiveOne(socket_, from, bytes);
        // 0 means nothing is waiting. A negative result falls through with no packet and is
        // counted as bad.
        if (n == 0) break;
        auto p = n > 0 ? decode(bytes) : std::nullopt;
        auto* q = p ? std::get_if<DiscoveryQuery>(&*p) : nullptr;
        // Anything that is not a query of this protocol version counts as bad and gets no reply.
        if (!q || q->protocol != kProtocolVersion) {
            ++bad_;
            continue;
        }
        // Over the cap the query gets no reply and is not counted as bad.
        if (answeredThisSecond_ >= kMaxAnswersPerSecond) continue;
        ++answeredThisSecond_;
        ++answered_;
        sendTo(socket_, from, answer_);
    }
}

// ---- the joiner's side ---------------------------------------------------------------------

std::unique_ptr<DiscoverySearch> DiscoverySearch::open(std::string& error) {
    std::unique_ptr<DiscoverySearch> s(new DiscoverySearch);
    // Left unbound, because a joiner only sends queries and reads the replies to its own socket.
    s->socket_ = openSocket(nullptr, error);
    if (!s->socket_) return nullptr;
    return s;
}

DiscoverySearch::~DiscoverySearch() {
    if (socket_) enet_socket_destroy(toSocket(socket_));
}

bool DiscoverySearch::ask(std::uint16_t port, const std::string& broadcast) {
    ENetAddress to{};
    // Returns false without sending when broadcast is not an IPv4 address parseIPv4 accepts.
    if (!parseIPv4(broadcast, to.host)) return false;
    to.port = port;
    // A default query passes every Writer check and pads to 160 bytes, so encode yields a value
    // here.
    sendTo(socket_, to, *encode(DiscoveryQuery{}));
    return true;
}

void DiscoverySearch::poll() {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kMaxReadsPerPoll; ++i) {
        ENetAddress from{};
        int n = receiveOne(socket_, from, bytes);
        if (n == 0) break;
        auto p = n > 0 ? decode(bytes) : std::nullopt;
        auto* a = p ? std::get_if<DiscoveryAnswer>(&*p) : nullptr;
        if (!a) {
            ++bad_;
            continue;
        }
        // An answer from another protocol version is skipped, but unlike a malformed packet it is
        // not counted as bad.
        if (a->protocol != kProtocolVersion) continue;  // a host we could not play with
        char ip[64] = {};
        enet_address_get_host_ip(&from, ip, sizeof ip);
        FoundHost found{ip, *a};
        bool known = false;
        // A host is keyed by the sender's IP together with its advertised game port, so two hosts
        // on one machine on different ports appear as two entries.
        for (auto& h : hosts_)
            if (h.address == found.address && h.answer.port == a->port) {
                h = found;  // its level or mode may have changed
                known = true;
            }
        if (!known && hosts_.size() < kMaxHosts) hosts_.push_back(found);
    }
}

}  // namespace net
