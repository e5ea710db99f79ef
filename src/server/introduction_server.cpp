/*
 * Implements the introduction rules on three maps: rooms by code, a room code for each host or
 * joiner endpoint, and a token bucket for each IPv4 address. receive decodes a datagram; a request
 * that passes its address's bucket goes through handle to open, join, relay, keep or close, each
 * appending at most two answers to out. Other datagrams are forwarded when the sender belongs to a
 * relayed room. expire, called from outside, ends idle rooms through endRoom, which also clears
 * byEndpoint_ and the host's room count, then forgets quiet addresses.
 */
#include "server/introduction_server.h"

#include <algorithm>
#include <random>

#include "net/room_code.h"

namespace server {
namespace {

// Codes and tokens from the system's entropy: a code or token seen must tell nothing of
// the next.
std::uint64_t random64() {
    static std::random_device entropy;
    // Two draws are combined, each filling one half of the 64 bits.
    return (std::uint64_t(entropy()) << 32) ^ entropy();
}

Datagram to(const net::Endpoint& e, const net::IntroPacket& p) {
    return {e, net::encodeIntroduction(p)};
}

}  // namespace

// Host in the upper bits and port in the lower 16, so two ports of one address are different
// endpoints.
std::uint64_t endpointKey(const net::Endpoint& e) { return (std::uint64_t(e.host) << 16) | e.port; }

std::size_t IntroductionServer::relayedRooms() const {
    return std::size_t(std::count_if(rooms_.begin(), rooms_.end(),
                                     [](const auto& r) { return r.second.relayed; }));
}

void IntroductionServer::receive(const net::Endpoint& from, std::span<const std::uint8_t> bytes,
                                 std::uint32_t nowMs, std::vector<Datagram>& out) {
    // A packet that decodes but is not a request goes on to the check below.
    if (std::optional<net::IntroPacket> p = net::decodeIntroduction(bytes); p && isRequest(*p)) {
        if (!allowRequest(from.host, nowMs)) {
            ++stats_.limited;
            return;
        }
        handle(from, *p, nowMs, out);
        return;
    }
    // Anything else is a relayed room's traffic, or nothing we answer.
    if (!net::looksLikeIntroduction(bytes) && forward(from, bytes, nowMs, out)) return;
    ++stats_.junk;
}

bool IntroductionServer::allowRequest(std::uint32_t address, std::uint32_t nowMs) {
    auto it = buckets_.find(address);
    if (it == buckets_.end()) {
        // A new address is refused while the table is full; otherwise it starts with a full
        // bucket.
        if (buckets_.size() >= limits_.maxAddresses) return false;  // until expire() makes room
        it = buckets_.emplace(address, Bucket{limits_.requestBurst, nowMs, 0}).first;
    }
    Bucket& b = it->second;
    // Refill example with the defaults: 250 ms since the last request at 10 per second adds 2.5
    // tokens, capped at the burst of 20. The unsigned difference stays right across a wrap of the
    // clock.
    b.tokens = std::min(limits_.requestBurst,
                        b.tokens + (nowMs - b.lastMs) * limits_.requestsPerSecond / 1000.0);
    b.lastMs = nowMs;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

void IntroductionServer::handle(const net::Endpoint& from, const net::IntroPacket& p,
                                std::uint32_t nowMs, std::vector<Datagram>& out) {
    if (const auto* o = std::get_if<net::OpenRoom>(&p)) {
        if (o->version != net::kIntroductionVersion)
            return refuse(from, 0, net::IntroRefusal::Version, out);
        return open(from, nowMs, out);
    }
    if (const auto* j = std::get_if<net::JoinRoom>(&p)) return join(from, *j, nowMs, out);
    if (const auto* a = std::get_if<net::AskRelay>(&p)) return relay(from, *a, nowMs, out);
    const bool keep = std::holds_alternative<net::KeepRoom>(p);
    // The remaining requests are taken as KeepRoom or CloseRoom; both carry a code and the host's
    // token and are checked the same way.
    const std::uint32_t code = keep ? std::get<net::KeepRoom>(p).code : std::get<net::CloseRoom>(p).code;
    const std::uint64_t token = keep ? std::get<net::KeepRoom>(p).token : std::get<net::CloseRoom>(p).token;
    auto it = rooms_.find(code);
    // Only the host's endpoint with the host token may keep or close; a failed close gets no
    // answer, a failed keep a NoSuchRoom refusal.
    if (it == rooms_.end() || it->second.host != from || it->second.hostToken != token) {
        if (keep) refuse(from, code, net::IntroRefusal::NoSuchRoom, out);
        return;
    }
    if (!keep) return endRoom(code);
    // Keeps extend only a waiting room, so a paired room's time runs from the pairing or the last
    // relay activity.
    if (!it->second.paired) it->second.lastMs = nowMs;
    out.push_back(to(from, net::RoomOpened{code, token}));
}

void IntroductionServer::open(const net::Endpoint& from, std::uint32_t nowMs,
                              std::vector<Datagram>& out) {
    // An endpoint already in a room: its own room is answered again with the same code and token,
    // while a joiner asking to open is Busy.
    if (auto at = byEndpoint_.find(endpointKey(from)); at != byEndpoint_.end()) {
        const Room& r = rooms_.at(at->second);
        if (r.host != from) return refuse(from, 0, net::IntroRefusal::Busy, out);
        out.push_back(to(from, net::RoomOpened{at->second, r.hostToken}));  // asked again
        return;
    }
    // at() finds the bucket because receive calls handle only after allowRequest has found or made
    // this host's bucket.
    Bucket& b = buckets_.at(from.host);
    if (rooms_.size() >= limits_.maxRooms || b.rooms >= limits_.roomsPerAddress)
        return refuse(from, 0, net::IntroRefusal::Busy, out);
    std::uint32_t code = 0;
    // Up to nine random codes are drawn; if all are taken the open is refused as Busy.
    for (int tries = 0;; ++tries) {
        code = std::uint32_t(random64() % net::kRoomCodeCount);
        if (!rooms_.count(code)) break;
        if (tries == 8) return refuse(from, 0, net::IntroRefusal::Busy, out);
    }
    Room r;
    r.host = from;
    r.hostToken = random64();
    r.lastMs = nowMs;
    rooms_.emplace(code, r);
    byEndpoint_.emplace(endpointKey(from), code);
    ++b.rooms;
    ++stats_.opened;
    out.push_back(to(from, net::RoomOpened{code, r.hostToken}));
}

void IntroductionServer::join(const net::Endpoint& from, const net::JoinRoom& p,
                              std::uint32_t nowMs, std::vector<Datagram>& out) {
    if (p.version != net::kIntroductionVersion)
        return refuse(from, p.code, net::IntroRefusal::Version, out);
    auto it = rooms_.find(p.code);
    if (it == rooms_.end()) return refuse(from, p.code, net::IntroRefusal::NoSuchRoom, out);
    Room& r = it->second;
    // A repeated join from the same joiner resends both introductions with the same tokens; any
    // other endpoint gets RoomTaken.
    if (r.paired) {
        if (r.joiner != from) return refuse(from, p.code, net::IntroRefusal::RoomTaken, out);
        return introduce(p.code, r, out);  // the answer was lost: once more
    }
    // The host cannot join its own room, and an endpoint already in any room cannot join another.
    if (r.host == from || byEndpoint_.count(endpointKey(from)))
        return refuse(from, p.code, net::IntroRefusal::Busy, out);
    r.joiner = from;
    r.joinerToken = random64();
    r.paired = true;
    r.lastMs = nowMs;
    byEndpoint_.emplace(endpointKey(from), p.code);
    ++stats_.paired;
    introduce(p.code, r, out);
}

void IntroductionServer::introduce(std::uint32_t code, const Room& r,
                                   std::vector<Datagram>& out) const {
    // Each side learns the other's endpoint with its own token, which AskRelay must carry.
    out.push_back(to(r.joiner, net::PeerFound{code, r.host, r.joinerToken}));
    out.push_back(to(r.host, net::PeerFound{code, r.joiner, r.hostToken}));
}

void IntroductionServer::relay(const net::Endpoint& from, const net::AskRelay& p,
                               std::uint32_t nowMs, std::vector<Datagram>& out) {
    auto it = rooms_.find(p.code);
    if (it == rooms_.end() || !it->second.paired)
        return refuse(from, p.code, net::IntroRefusal::NoSuchRoom, out);
    Room& r = it->second;
    // Either side may ask, with its own endpoint and token; a wrong pair is answered as
    // NoSuchRoom, as an unknown room is.
    const bool byHost = r.host == from && r.hostToken == p.token;
    const bool byJoiner = r.joiner == from && r.joinerToken == p.token;
    if (!byHost && !byJoiner) return refuse(from, p.code, net::IntroRefusal::NoSuchRoom, out);
    // Only the first ask starts the relay and fills its bucket; later asks refresh lastMs and
    // repeat RelayReady to both.
    if (!r.relayed) {
        r.relayed = true;
        r.relayTokens = limits_.relayBurst;
        r.relayRefillMs = nowMs;
        ++stats_.relayed;
    }
    r.lastMs = nowMs;
    out.push_back(to(r.joiner, net::RelayReady{p.code}));
    out.push_back(to(r.host, net::RelayReady{p.code}));
}

bool IntroductionServer::forward(const net::Endpoint& from, std::span<const std::uint8_t> bytes,
                                 std::uint32_t nowMs, std::vector<Datagram>& out) {
    auto at = byEndpoint_.find(endpointKey(from));
    if (at == byEndpoint_.end()) return false;
    Room& r = rooms_.at(at->second);
    // False makes receive count the datagram as junk: the sender is in no relayed room, or sent
    // nothing.
    if (!r.relayed || bytes.empty()) return false;
    r.relayTokens = std::min(limits_.relayBurst, r.relayTokens + (nowMs - r.relayRefillMs) *
                                                                     limits_.relayPacketsPerSecond / 1000.0);
    r.relayRefillMs = nowMs;
    // Oversized or over-rate packets are dropped yet reported as handled, so they count as
    // relayDropped, not junk, and do not refresh lastMs.
    if (bytes.size() > limits_.maxRelayBytes || r.relayTokens < 1) {
        ++stats_.relayDropped;
        return true;
    }
    r.relayTokens -= 1;
    r.lastMs = nowMs;
    // The bytes go unchanged to the other side of the room.
    out.push_back({from == r.host ? r.joiner : r.host, {bytes.begin(), bytes.end()}});
    ++stats_.forwardedPackets;
    stats_.forwardedBytes += bytes.size();
    return true;
}

void IntroductionServer::refuse(const net::Endpoint& to_, std::uint32_t code, net::IntroRefusal why,
                                std::vector<Datagram>& out) {
    ++stats_.refused;
    out.push_back(to(to_, net::IntroRefused{code, why}));
}

void IntroductionServer::endRoom(std::uint32_t code) {
    auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    const Room& r = it->second;
    // Both endpoint keys go, and the host's room count drops, so the host may open again and its
    // address can later be forgotten.
    byEndpoint_.erase(endpointKey(r.host));
    if (r.paired) byEndpoint_.erase(endpointKey(r.joiner));
    if (auto b = buckets_.find(r.host.host); b != buckets_.end() && b->second.rooms > 0)
        --b->second.rooms;
    rooms_.erase(it);
    ++stats_.ended;
}

void IntroductionServer::expire(std::uint32_t nowMs) {
    std::vector<std::uint32_t> ended;
    for (const auto& [code, r] : rooms_) {
        // Relayed is tested before paired because a relayed room is also paired.
        const std::uint32_t limit = r.relayed  ? limits_.relayIdleMs
                                    : r.paired ? limits_.pairedRoomMs
                                               : limits_.waitingRoomMs;
        if (nowMs - r.lastMs > limit) ended.push_back(code);
    }
    // Codes are gathered first, because endRoom erases from rooms_ while the loop above walks it.
    for (std::uint32_t code : ended) endRoom(code);
    // An address is forgotten once its bucket is full again and it hosts nothing.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const Bucket& b = it->second;
        // The refill is computed as allowRequest would, without changing the bucket.
        const double tokens = b.tokens + (nowMs - b.lastMs) * limits_.requestsPerSecond / 1000.0;
        if (b.rooms == 0 && tokens >= limits_.requestBurst) it = buckets_.erase(it);
        else ++it;
    }
}

}  // namespace server
