// The packets two machines exchange for one online match, and the one encoder and decoder
// for them. Nothing received is trusted: decode() checks every length, count, frame number,
// name and option against the limits below and gives nothing for a packet that breaks any
// of them; whoever called it drops the packet and counts it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "match/match_description.h"
#include "net/input_bytes.h"

namespace net {

// Raised whenever a packet's layout or meaning changes; both sides must agree on it.
inline constexpr std::uint16_t kProtocolVersion = 4;
// The game's UDP port, and the one after it for finding hosts on the local network. No
// well-known game uses either.
inline constexpr std::uint16_t kDefaultPort = 29478;
inline constexpr std::uint16_t discoveryPort(std::uint16_t gamePort) {
    return static_cast<std::uint16_t>(gamePort + 1);
}

// No packet of ours is longer: well under any path's MTU, so nothing is fragmented.
inline constexpr std::size_t kMaxPacketBytes = 1024;
// A packet carries at most this many frames of input.
inline constexpr int kMaxInputsPerPacket = 32;
// Frame numbers a packet may name: far beyond the longest match (999 s at 50 fps).
inline constexpr std::uint32_t kFrameLimit = 1u << 24;
inline constexpr std::size_t kMaxNameBytes = 32;     // program version, host name
inline constexpr std::size_t kMaxFileNameBytes = 64; // level and picture file names

// The host speaks first once the joiner is connected: who it is and the match it offers.
struct Hello {
    std::uint16_t protocol = kProtocolVersion;
    std::string program;  // the game's version, e.g. "0.1.0"
    match::MatchDescription setup;  // everything the two machines must agree on
    bool operator==(const Hello&) const = default;
};
// The joiner takes the offer: its own versions and the hashes of its copies of the files.
struct Accept {
    std::uint16_t protocol = kProtocolVersion;
    std::string program;
    std::uint64_t levelHash = 0;
    std::uint64_t pictureHash = 0;
    bool operator==(const Accept&) const = default;
};
enum class RefuseReason : std::uint8_t {
    Protocol = 1,   // another protocol version
    Program,        // another version of the game
    LevelMissing,   // the joiner has no such level file
    LevelDiffers,   // it has one, with other content
    PictureMissing, // the level's background picture, likewise
    PictureDiffers,
    Busy,           // the host already has a player
    BadHandshake,   // a packet that made no sense at this point
};
inline constexpr std::uint8_t kRefuseReasonLast = std::uint8_t(RefuseReason::BadHandshake);
struct Refuse {
    RefuseReason reason = RefuseReason::BadHandshake;
    std::string detail;  // the file name or version in question, for the message
    bool operator==(const Refuse&) const = default;
};

// One side's inputs of frames first .. first + inputs.size() - 1, sent again and again until
// the other side acknowledges them, so a lost packet costs nothing.
struct Inputs {
    std::uint32_t first = 0;
    std::vector<InputBytes> inputs;   // up to kMaxInputsPerPacket
    std::int32_t ack = -1;            // every input of the receiver up to this frame arrived
    std::uint32_t frame = 0;          // the sender's next frame to simulate
    std::int8_t advantage = 0;        // how many frames the sender thinks it runs ahead
    bool operator==(const Inputs&) const = default;
};
struct Ping {
    std::uint32_t time = 0;  // the sender's milliseconds, echoed back
    bool operator==(const Ping&) const = default;
};
struct Pong {
    std::uint32_t time = 0;
    bool operator==(const Pong&) const = default;
};
// The state's checksum after a frame both sides have confirmed.
struct Checksum {
    std::uint32_t frame = 0;
    std::uint64_t value = 0;
    bool operator==(const Checksum&) const = default;
};
enum class GoodbyeReason : std::uint8_t { Left = 0, MatchOver, Desync, Refused };
inline constexpr std::uint8_t kGoodbyeReasonLast = std::uint8_t(GoodbyeReason::Refused);
// A goodbye that names no frame (the match over, or a desync just found: the goodbye sent on
// leaving names it).
inline constexpr std::int32_t kNoLastFrame = -2;
struct Goodbye {
    GoodbyeReason reason = GoodbyeReason::Left;
    // A match cut off (Left, Desync): the last frame of the sender's replay, which the
    // receiver holds all inputs of, so both replays end there; -1 when it has no frame.
    std::int32_t lastFrame = kNoLastFrame;
    bool operator==(const Goodbye&) const = default;
};

// Finding hosts on the local network. The query is padded to the answer's largest size,
// so answering it never sends more than was received.
inline constexpr std::uint32_t kDiscoveryMagic = 0x4b454c4f;  // "KELO"
inline constexpr std::size_t kDiscoveryQueryBytes = 160;
struct DiscoveryQuery {
    std::uint16_t protocol = kProtocolVersion;
    bool operator==(const DiscoveryQuery&) const = default;
};
struct DiscoveryAnswer {
    std::uint16_t protocol = kProtocolVersion;
    std::uint16_t port = kDefaultPort;  // the game port to connect to
    std::string name;                   // the host machine's name, UTF-8
    std::string levelFile;
    match::Mode mode = match::Mode::Classic;
    bool operator==(const DiscoveryAnswer&) const = default;
};

using Packet = std::variant<Hello, Accept, Refuse, Inputs, Ping, Pong, Checksum, Goodbye,
                            DiscoveryQuery, DiscoveryAnswer>;

// Encoding a packet that itself breaks the limits (a caller's mistake) gives nothing.
std::optional<std::vector<std::uint8_t>> encode(const Packet& packet);
std::optional<Packet> decode(std::span<const std::uint8_t> bytes);

// Printable UTF-8 without control characters, for names shown on screen.
bool printableUtf8(const std::string& text, std::size_t maxBytes = kMaxNameBytes);

}  // namespace net
