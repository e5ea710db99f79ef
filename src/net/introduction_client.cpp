/*
 * Carries a game through the introduction server on the ENet host's own socket. A process-wide
 * table maps ENet hosts to clients. The intercept installed by the constructor passes each sound
 * introduction packet to heard(), which only queues it; poll() later feeds the queue to take(),
 * which moves the state, and then sends whatever the current state has due. The host goes Asking,
 * Waiting, Punching; the joiner goes Asking, Punching; from Punching a client ends Direct or
 * Relayed (the joiner through Relaying), and any step can end in Failed. All timing uses poll's
 * nowMs with unsigned differences.
 */
#include "net/introduction_client.h"

#include <enet/enet.h>

#include <algorithm>
#include <mutex>

#include "net/room_code.h"

namespace net {
namespace {

// The resend interval for requests in Asking and Relaying.
constexpr std::uint32_t kAskEveryMs = 500;
constexpr std::uint32_t kNoAnswerMs = 6000;      // the server is not there
constexpr std::uint32_t kKeepEveryMs = 10000;    // the room, and the router's way back
constexpr std::uint32_t kPunchEveryMs = 100;
// After this the host stops punching but stays in Punching until it is connected or gets
// RelayReady.
constexpr std::uint32_t kHostPunchesForMs = 15000;
// Packets beyond this many before the next poll are dropped.
constexpr std::size_t kHeardKept = 16;

// Which client each ENet host's intercept gives its packets to. A host keeps the
// intercept after its client is gone; it then only drops the introduction's packets.
std::vector<std::pair<ENetHost*, RoomClient*>>& clients() {
    static std::vector<std::pair<ENetHost*, RoomClient*>> c;
    return c;
}

// ENet calls this for each datagram read from the socket, and a return of 1 makes ENet skip it.
// Marked packets that fail to decode, or arrive at a host with no client, are still swallowed.
int ENET_CALLBACK intercept(ENetHost* host, ENetEvent*) {
    std::span<const std::uint8_t> bytes(host->receivedData, host->receivedDataLength);
    if (!looksLikeIntroduction(bytes)) return 0;  // ENet's own
    if (std::optional<IntroPacket> p = decodeIntroduction(bytes))
        for (auto& [h, client] : clients())
            if (h == host) client->heard({host->receivedAddress.host, host->receivedAddress.port}, *p);
    return 1;
}

std::optional<Endpoint> resolve(const std::string& server, std::string& error) {
    std::string name = server;
    std::uint16_t port = kDefaultServerPort;
    // The last colon splits off the port, and without one kDefaultServerPort is used. For example,
    // "server:29500" gives port 29500, while "server:0" and "server:70000" fail. At most five
    // digits keeps stoi from overflowing.
    if (const auto colon = server.rfind(':'); colon != std::string::npos) {
        name = server.substr(0, colon);
        const std::string digits = server.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(digits) < 1 || std::stoi(digits) > 65535) {
            error = "not a port: " + digits;
            return std::nullopt;
        }
        port = std::uint16_t(std::stoi(digits));
    }
    ENetAddress a{};
    // ENet resolves a name or a dotted address. An empty name, as from ":29500", fails.
    if (name.empty() || enet_address_set_host(&a, name.c_str()) != 0) {
        error = "no such server: " + server;
        return std::nullopt;
    }
    return Endpoint{a.host, port};
}

}  // namespace

std::string introRefusalText(IntroRefusal reason, std::uint32_t code) {
    switch (reason) {
        case IntroRefusal::NoSuchRoom:
            // Only this reason shows the code. The others ignore it.
            return "Hra s kódem " + roomCodeText(code) + " neexistuje nebo už skončila.";
        case IntroRefusal::RoomTaken: return "Ke hře s tímto kódem se už připojil někdo jiný.";
        case IntroRefusal::Busy: return "Server pro kódy je přetížený, zkuste to později.";
        case IntroRefusal::Version: return "Server pro kódy nezná tuto verzi hry.";
    }
    // Reached for values outside the enum.
    return "Server pro kódy hru odmítl.";
}

RoomClient::RoomClient(ENetHost* host, Endpoint server, bool hosting)
    : host_(host), server_(server), hosting_(hosting) {
    // Replaces whatever intercept the host had. It stays installed after this client is destroyed.
    host_->intercept = intercept;
    clients().emplace_back(host_, this);
}

RoomClient::~RoomClient() {
    auto& c = clients();
    // Removes only this client's entry. Other entries for the same host stay.
    c.erase(std::remove(c.begin(), c.end(), std::pair(host_, this)), c.end());
}

std::unique_ptr<RoomClient> RoomClient::hostRoom(ENetHost* host, const std::string& server,
                                                 std::string& error) {
    std::optional<Endpoint> at = resolve(server, error);
    if (!at) return nullptr;
    return std::unique_ptr<RoomClient>(new RoomClient(host, *at, true));
}

std::unique_ptr<RoomClient> RoomClient::joinRoom(ENetHost* host, const std::string& server,
                                                 std::uint32_t code, std::string& error) {
    std::optional<Endpoint> at = resolve(server, error);
    if (!at) return nullptr;
    std::unique_ptr<RoomClient> c(new RoomClient(host, *at, false));
    // The joiner has its code from the start, while the host gets one from RoomOpened.
    c->code_ = code;
    return c;
}

void RoomClient::send(const Endpoint& to, const IntroPacket& p) {
    const std::vector<std::uint8_t> bytes = encodeIntroduction(p);
    ENetAddress a{};
    a.host = to.host;
    a.port = to.port;
    // By name: on Windows ENetBuffer is a WSABUF, its length first.
    ENetBuffer b{};
    b.data = const_cast<std::uint8_t*>(bytes.data());
    b.dataLength = bytes.size();
    // Goes straight out on ENet's socket, past its peers and queues. The send result is ignored,
    // because poll resends anything that goes unanswered.
    enet_socket_send(host_->socket, &a, &b, 1);
}

void RoomClient::heard(const Endpoint& from, const IntroPacket& p) {
    if (heard_.size() < kHeardKept) heard_.emplace_back(from, p);
}

void RoomClient::fail(std::string why) {
    state_ = State::Failed;
    failure_ = std::move(why);
}

void RoomClient::enter(State s, std::uint32_t nowMs) {
    state_ = s;
    stateMs_ = nowMs;
    // With nowMs 2000, lastSentMs_ wraps to 4294869296. nowMs - lastSentMs_ is then 100000, which
    // is past every interval used here.
    lastSentMs_ = nowMs - 100000;  // the first packet of a step goes at once
}

bool RoomClient::connectTo(const Endpoint& e) {
    ENetAddress a{};
    a.host = e.host;
    a.port = e.port;
    // Two channels, as the match link uses. A null result means ENet had no free peer.
    connecting_ = enet_host_connect(host_, &a, 2, 0);
    return connecting_ != nullptr;
}

void RoomClient::close() {
    if (hosting_ && code_ && (state_ == State::Waiting || state_ == State::Asking))
        send(server_, CloseRoom{*code_, token_});
    state_ = State::Failed;
    // Failed with an empty failure means the host left by choice, not by error.
    failure_.clear();
}

std::optional<std::uint32_t> RoomClient::connectMs() const {
    if (!connectedMs_) return std::nullopt;
    // poll keeps connectedMs_ above introducedMs_, so this is at least 1.
    return connectedMs_ - introducedMs_;
}

void RoomClient::take(const Endpoint& from, const IntroPacket& p, std::uint32_t nowMs) {
    const bool fromServer = from == server_;
    if (const auto* punch = std::get_if<Punch>(&p)) {
        // A punch counts only with our code and from the exact endpoint the server named. Other
        // punches are ignored.
        if (code_ && punch->code == *code_ && from == peer_) punchHeard_ = true;
        return;
    }
    // Every other packet must come from the server's exact address and port.
    if (!fromServer) return;
    if (const auto* r = std::get_if<IntroRefused>(&p)) {
        // In Asking a refusal is taken whatever its code, since the host has none yet. Later only
        // one for our code counts, and only before a path is settled.
        if (state_ == State::Asking || (code_ && r->code == *code_ && state_ != State::Direct &&
                                        state_ != State::Relayed))
            fail(introRefusalText(r->reason, r->code));
        return;
    }
    if (const auto* o = std::get_if<RoomOpened>(&p); o && hosting_ && state_ == State::Asking) {
        code_ = o->code;
        token_ = o->token;
        return enter(State::Waiting, nowMs);
    }
    const auto* f = std::get_if<PeerFound>(&p);
    // A repeated PeerFound during Punching is ignored, so peer_, token_ and the timers stay.
    if (f && code_ && f->code == *code_ &&
        (state_ == State::Asking || state_ == State::Waiting)) {
        peer_ = f->peer;
        token_ = f->token;
        introducedMs_ = nowMs;
        return enter(State::Punching, nowMs);
    }
    const auto* ready = std::get_if<RelayReady>(&p);
    if (ready && code_ && ready->code == *code_) {
        // The joiner moves its ENet connection to the server's endpoint. The host only changes
        // state and waits for the joiner's connection through the relay.
        if (!hosting_ && state_ == State::Relaying) {
            if (!connectTo(server_)) return fail("Spojení se nepodařilo navázat.");
            enter(State::Relayed, nowMs);
        } else if (hosting_ && state_ == State::Punching) {
            enter(State::Relayed, nowMs);
        }
    }
}

void RoomClient::poll(std::uint32_t nowMs, bool connected) {
    // Packets are taken before anything is sent, so a change of state acts in this same poll.
    for (const auto& [from, p] : heard_) take(from, p, nowMs);
    heard_.clear();
    // A connection seen in the same poll as the introduction still gives connectedMs_ =
    // introducedMs_ + 1, so connectMs() is 1.
    if (connected && !connectedMs_ && introducedMs_) connectedMs_ = std::max(nowMs, introducedMs_ + 1);
    const bool due = nowMs - lastSentMs_ >= kAskEveryMs;
    switch (state_) {
        case State::Asking:
            // Zero is read as never set, so a client's first poll starts its Asking clock.
            if (stateMs_ == 0) stateMs_ = nowMs;
            // Requests repeat every kAskEveryMs until more than kNoAnswerMs have passed since
            // entering Asking.
            if (nowMs - stateMs_ > kNoAnswerMs) return fail("Server pro kódy neodpovídá.");
            if (!due) return;
            lastSentMs_ = nowMs;
            if (hosting_) send(server_, OpenRoom{});
            else send(server_, JoinRoom{kIntroductionVersion, *code_});
            return;
        case State::Waiting:
            // KeepRoom goes every kKeepEveryMs, and enter() made the first one go at once.
            if (nowMs - lastSentMs_ < kKeepEveryMs) return;
            lastSentMs_ = nowMs;
            send(server_, KeepRoom{*code_, token_});
            return;
        case State::Punching: return pollPunching(nowMs, connected);
        case State::Relaying:
            // stateMs_ was set when Relaying was entered.
            if (nowMs - stateMs_ > kNoAnswerMs)
                return fail("Spojení se nepodařilo navázat ani přes server.");
            if (!due) return;
            lastSentMs_ = nowMs;
            send(server_, AskRelay{*code_, token_});
            return;
        case State::Direct:
        case State::Relayed:
        case State::Failed: return;
    }
}

void RoomClient::pollPunching(std::uint32_t nowMs, bool connected) {
    // For the host, a connection here is the joiner's direct one, since it connects by itself.
    if (connected) return enter(State::Direct, nowMs);
    if (nowMs - lastSentMs_ >= kPunchEveryMs &&
        (!hosting_ || nowMs - stateMs_ < kHostPunchesForMs)) {
        lastSentMs_ = nowMs;
        send(peer_, Punch{*code_});
    }
    if (hosting_) return;  // the joiner decides the way; the host takes whichever comes
    // A punch from the host came through: the way is open both ways, so connect.
    if (punchHeard_ && !connecting_ && !connectTo(peer_))
        return fail("Spojení se nepodařilo navázat.");
    // With no connection started, the joiner gives up at 3000 ms into Punching. Once it is
    // connecting, it allows 6000 ms, however late the punch arrived.
    if (nowMs - stateMs_ < kDirectWaitMs + (connecting_ ? kDirectWaitMs : 0)) return;
    // Drops the half-made direct peer so it does not linger beside the relayed connection.
    if (connecting_) enet_peer_reset(connecting_);
    connecting_ = nullptr;
    enter(State::Relaying, nowMs);
}

}  // namespace net
