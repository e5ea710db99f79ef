/*
 * Converts introduction packets to and from bytes: the mark, a type byte, then fixed fields
 * through ByteWriter and ByteReader. Writer writes each alternative with its tag, and readBody
 * reads a type's fields back. decodeIntroduction checks the mark, a length of at most
 * kRequestBytes, a known type, the reader's state and a code below kRoomCodeCount. It then demands
 * exact zero padding to kRequestBytes for requests, and no trailing bytes for answers. The enum's
 * numbers are the tags on the wire.
 */
#include "net/introduction_protocol.h"

#include <algorithm>

#include "net/byte_io.h"
#include "net/room_code.h"

namespace net {
namespace {

// Decode accepts tags from OpenRoom to Punch only, so a new type needs that range widened.
enum class Type : std::uint8_t {
    OpenRoom = 1, KeepRoom, CloseRoom, JoinRoom, AskRelay, RoomOpened, PeerFound, RelayReady,
    Refused, Punch,
};

void putEndpoint(ByteWriter& w, const Endpoint& e) {
    w.u32(e.host);
    w.u16(e.port);
}

struct Writer {
    ByteWriter& w;
    // The comma operator runs the writes left to right.
    void operator()(const OpenRoom& p) { w.u8(std::uint8_t(Type::OpenRoom)), w.u16(p.version); }
    void operator()(const KeepRoom& p) {
        w.u8(std::uint8_t(Type::KeepRoom)), w.u32(p.code), w.u64(p.token);
    }
    void operator()(const CloseRoom& p) {
        w.u8(std::uint8_t(Type::CloseRoom)), w.u32(p.code), w.u64(p.token);
    }
    void operator()(const JoinRoom& p) {
        w.u8(std::uint8_t(Type::JoinRoom)), w.u16(p.version), w.u32(p.code);
    }
    void operator()(const AskRelay& p) {
        w.u8(std::uint8_t(Type::AskRelay)), w.u32(p.code), w.u64(p.token);
    }
    void operator()(const RoomOpened& p) {
        w.u8(std::uint8_t(Type::RoomOpened)), w.u32(p.code), w.u64(p.token);
    }
    void operator()(const PeerFound& p) {
        // 1 + 4 + 6 + 8 = 19 bytes after the mark, 23 in all, the longest answer and below
        // kRequestBytes.
        w.u8(std::uint8_t(Type::PeerFound)), w.u32(p.code), putEndpoint(w, p.peer), w.u64(p.token);
    }
    void operator()(const RelayReady& p) { w.u8(std::uint8_t(Type::RelayReady)), w.u32(p.code); }
    void operator()(const IntroRefused& p) {
        w.u8(std::uint8_t(Type::Refused)), w.u32(p.code), w.u8(std::uint8_t(p.reason));
    }
    void operator()(const Punch& p) { w.u8(std::uint8_t(Type::Punch)), w.u32(p.code); }
};

std::optional<IntroPacket> readBody(Type type, ByteReader& r) {
    switch (type) {
        // Reads past the end are not checked here. decodeIntroduction checks r.ok() afterwards.
        case Type::OpenRoom: return OpenRoom{r.u16()};
        case Type::KeepRoom: { KeepRoom p; p.code = r.u32(); p.token = r.u64(); return p; }
        case Type::CloseRoom: { CloseRoom p; p.code = r.u32(); p.token = r.u64(); return p; }
        case Type::JoinRoom: { JoinRoom p; p.version = r.u16(); p.code = r.u32(); return p; }
        case Type::AskRelay: { AskRelay p; p.code = r.u32(); p.token = r.u64(); return p; }
        case Type::RoomOpened: { RoomOpened p; p.code = r.u32(); p.token = r.u64(); return p; }
        case Type::PeerFound: {
            PeerFound p;
            p.code = r.u32();
            p.peer.host = r.u32();
            p.peer.port = r.u16();
            p.token = r.u64();
            // A zero address or port marks the reader failed, so decoding gives nothing.
            if (p.peer.port == 0 || p.peer.host == 0) r.fail();
            return p;
        }
        case Type::RelayReady: return RelayReady{r.u32()};
        case Type::Refused: {
            IntroRefused p;
            p.code = r.u32();
            const std::uint8_t reason = r.u8();
            // Only the values from NoSuchRoom to Version are accepted.
            if (reason < 1 || reason > std::uint8_t(IntroRefusal::Version)) r.fail();
            p.reason = IntroRefusal(reason);
            return p;
        }
        case Type::Punch: return Punch{r.u32()};
    }
    // Not reached for the tags decodeIntroduction lets through.
    return std::nullopt;
}

std::uint32_t codeOf(const IntroPacket& p) {
    return std::visit([](const auto& x) -> std::uint32_t {
        // Packets without a code field give 0, which passes the range check.
        if constexpr (requires { x.code; }) return x.code;
        else return 0;
    }, p);
}

}  // namespace

bool isRequest(const IntroPacket& p) {
    return std::holds_alternative<OpenRoom>(p) || std::holds_alternative<KeepRoom>(p) ||
           std::holds_alternative<CloseRoom>(p) || std::holds_alternative<JoinRoom>(p) ||
           std::holds_alternative<AskRelay>(p);
}

std::vector<std::uint8_t> encodeIntroduction(const IntroPacket& p) {
    std::vector<std::uint8_t> out(std::begin(kIntroductionMark), std::end(kIntroductionMark));
    ByteWriter w(out);
    std::visit(Writer{w}, p);
    // For example, JoinRoom takes 4 + 1 + 2 + 4 = 11 bytes and gets 21 zeros. OpenRoom takes 7
    // bytes and gets 25 zeros.
    if (isRequest(p) && out.size() < kRequestBytes) out.resize(kRequestBytes, 0);
    return out;
}

bool looksLikeIntroduction(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kIntroductionMark &&
           std::equal(std::begin(kIntroductionMark), std::end(kIntroductionMark), bytes.begin());
}

std::optional<IntroPacket> decodeIntroduction(std::span<const std::uint8_t> bytes) {
    // Anything longer than a request is refused before any field is read.
    if (!looksLikeIntroduction(bytes) || bytes.size() > kRequestBytes) return std::nullopt;
    ByteReader r(bytes.subspan(sizeof kIntroductionMark));
    const std::uint8_t type = r.u8();
    if (!r.ok() || type < std::uint8_t(Type::OpenRoom) || type > std::uint8_t(Type::Punch))
        return std::nullopt;
    std::optional<IntroPacket> p = readBody(Type(type), r);
    if (!p || !r.ok() || codeOf(*p) >= kRoomCodeCount) return std::nullopt;
    if (isRequest(*p)) {
        // The padding: zeros to kRequestBytes exactly.
        const std::size_t used = bytes.size() - r.remaining();
        if (bytes.size() != kRequestBytes) return std::nullopt;
        if (!std::all_of(bytes.begin() + std::ptrdiff_t(used), bytes.end(),
                         [](std::uint8_t b) { return b == 0; }))
            return std::nullopt;
        return p;
    }
    // An answer must end exactly at its last field.
    return r.finished() ? p : std::nullopt;
}

}  // namespace net
