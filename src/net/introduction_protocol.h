// The packets between a game and the introduction server (kelove-server), and the punches
// the two games send each other to open their routers. They travel on the game's own UDP
// socket beside ENet's packets, so each begins with a mark ENet never sends first: ENet's
// header starts with the peer number, whose "compressed" bit (0x40 of the first byte) our
// links never set, and 'K' (0x4B) has it set. The one `decodeIntroduction` checks every
// length and field and gives nothing for a bad packet; one encoding per packet.
//
// A request is padded to kRequestBytes, never shorter than any answer: a forged sender
// address cannot make the server send more bytes than it was sent.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace net {

inline constexpr std::uint16_t kIntroductionVersion = 1;
inline constexpr std::uint16_t kDefaultServerPort = 29480;
inline constexpr std::size_t kRequestBytes = 32;
inline constexpr std::uint8_t kIntroductionMark[4] = {'K', 'L', 'V', 'I'};

// An IPv4 address and port as ENet keeps them: the address in network byte order.
struct Endpoint {
    std::uint32_t host = 0;
    std::uint16_t port = 0;
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// Game to server.
struct OpenRoom { std::uint16_t version = kIntroductionVersion; };  // the host asks for a code
struct KeepRoom { std::uint32_t code = 0; std::uint64_t token = 0; };  // the host, every few s
struct CloseRoom { std::uint32_t code = 0; std::uint64_t token = 0; };  // the host leaves
struct JoinRoom { std::uint16_t version = kIntroductionVersion; std::uint32_t code = 0; };
struct AskRelay { std::uint32_t code = 0; std::uint64_t token = 0; };  // no direct path
// Server to game.
struct RoomOpened { std::uint32_t code = 0; std::uint64_t token = 0; };
// The other side's public address; the token lets the joiner ask for the relay.
struct PeerFound { std::uint32_t code = 0; Endpoint peer; std::uint64_t token = 0; };
struct RelayReady { std::uint32_t code = 0; };
enum class IntroRefusal : std::uint8_t { NoSuchRoom = 1, RoomTaken, Busy, Version };
struct IntroRefused { std::uint32_t code = 0; IntroRefusal reason = IntroRefusal::NoSuchRoom; };
// Game to game, to open the routers on the way.
struct Punch { std::uint32_t code = 0; };

using IntroPacket = std::variant<OpenRoom, KeepRoom, CloseRoom, JoinRoom, AskRelay, RoomOpened,
                                 PeerFound, RelayReady, IntroRefused, Punch>;

std::vector<std::uint8_t> encodeIntroduction(const IntroPacket& p);
std::optional<IntroPacket> decodeIntroduction(std::span<const std::uint8_t> bytes);
// Begins with the mark (whether or not the rest is sound): not an ENet packet.
bool looksLikeIntroduction(std::span<const std::uint8_t> bytes);
// A packet a game sends to the server (padded), as opposed to an answer.
bool isRequest(const IntroPacket& p);

}  // namespace net
