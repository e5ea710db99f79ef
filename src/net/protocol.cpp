/*
 * Turns Packet variants into bytes and back. On writing, Writer checks each packet against the
 * protocol limits and writes nothing when it fails them; otherwise it writes a type byte, then the
 * fields through ByteWriter. On reading, read switches on the type byte, reads the fields in the
 * same order and applies the same limits. decode also refuses any bytes left over after the
 * packet. The encoding is kept canonical: inputs are trimmed to their last nonzero byte, bitmap
 * bits past the count are clear, and discovery padding is zero, so each packet has exactly one
 * byte form. printableUtf8 guards every name that could be shown on screen.
 */
#include "net/protocol.h"

#include "match/level_loader.h"
#include "net/byte_io.h"
#include "platform/file_names.h"

namespace net {
namespace {

// A level or picture named by the other machine: nothing it may send reaches a path outside
// data/ or gfx/.
bool fileName(const std::string& name) { return platform::portableFileName(name, kMaxFileNameBytes); }

// The wire values follow this order, starting at 1. A 0 or any byte past DiscoveryAnswer matches
// no case in read and is refused.
enum class Type : std::uint8_t {
    Hello = 1, Accept, Refuse, Inputs, Ping, Pong, Checksum, Goodbye, DiscoveryQuery,
    DiscoveryAnswer,
};

// Accepts the raw values from Sniper to Ctf inclusive, so any byte outside that range is refused
// before it becomes a Mode.
bool validMode(match::Mode m) { return m >= match::Mode::Sniper && m <= match::Mode::Ctf; }

// Both file names must pass the portable-name check, and timeLimit must lie between 1 and
// kMaxTimeLimit.
bool validSetup(const match::MatchDescription& s) {
    return fileName(s.levelFile) && fileName(s.pictureFile) && s.options.timeLimit >= 1 &&
           s.options.timeLimit <= match::kMaxTimeLimit;
}

// An input travels up to its last byte that is not zero.
std::size_t usedBytes(const InputBytes& in) {
    // Scans back from the end: the bytes {3,0,5,0,…} give 3, and an all-zero input gives 0.
    std::size_t n = kMaxInputBytes;
    while (n > 0 && in.bytes[n - 1] == 0) --n;
    return n;
}

// Example: first 16777200 with 20 inputs reaches 16777220, past 2^24, so the packet is refused.
// ack may range from -1 to kFrameLimit-1.
bool validInputs(const Inputs& p) {
    if (p.inputs.size() > std::size_t(kMaxInputsPerPacket)) return false;
    if (p.first + p.inputs.size() > kFrameLimit || p.frame >= kFrameLimit) return false;
    if (p.ack < -1 || p.ack >= std::int32_t(kFrameLimit)) return false;
    return true;
}

// ---- writing ---------------------------------------------------------------------------

// The level's name in the options is not sent: it is the level file's.
void put(ByteWriter& w, const match::MatchDescription& s) {
    w.text(s.levelFile);
    w.u64(s.levelHash);
    w.text(s.pictureFile);
    w.u64(s.pictureHash);
    w.u8(std::uint8_t(match::modeOf(s.options)));
    // Bit 0 holds guided and bit 1 holds clouds; getSetup refuses any flags byte above 3.
    w.u8(std::uint8_t((s.options.guided ? 1 : 0) | (s.options.clouds ? 2 : 0)));
    w.u16(std::uint16_t(s.options.timeLimit));
    w.u64(s.seed);
}

// Mostly empty frames: a bitmap says which frames carry input, and only those follow, each
// as its length and its bytes up to the last that is not zero.
void put(ByteWriter& w, const Inputs& p) {
    w.u32(p.first);
    w.u8(std::uint8_t(p.inputs.size()));
    // (n+7)/8 bitmap bytes, so 10 inputs take 2. Bit i%8 of byte i/8 is set for each input that is
    // not empty.
    for (std::size_t byte = 0; byte < (p.inputs.size() + 7) / 8; ++byte) {
        std::uint8_t bits = 0;
        for (std::size_t i = byte * 8; i < p.inputs.size() && i < byte * 8 + 8; ++i)
            if (!p.inputs[i].empty()) bits |= std::uint8_t(1u << (i % 8));
        w.u8(bits);
    }
    for (const auto& in : p.inputs) {
        const std::size_t n = usedBytes(in);
        if (n == 0) continue;
        w.u8(std::uint8_t(n));
        for (std::size_t i = 0; i < n; ++i) w.u8(in.bytes[i]);
    }
    // Sent as ack+1, so -1 travels as 0 in the unsigned field.
    w.u32(std::uint32_t(p.ack + 1));
    w.u32(p.frame);
    // Sent as the byte of its two's-complement value; getInputs reads it back as an int8.
    w.u8(std::uint8_t(p.advantage));
}

struct Writer {
    ByteWriter& w;
    bool operator()(const Hello& p) {
        if (!printableUtf8(p.program) || p.program.empty() || !validSetup(p.setup)) return false;
        w.u8(std::uint8_t(Type::Hello));
        w.u16(p.protocol);
        w.text(p.program);
        put(w, p.setup);
        return true;
    }
    bool operator()(const Accept& p) {
        if (!printableUtf8(p.program) || p.program.empty()) return false;
        w.u8(std::uint8_t(Type::Accept));
        w.u16(p.protocol);
        w.text(p.program);
        w.u64(p.levelHash);
        w.u64(p.pictureHash);
        return true;
    }
    bool operator()(const Refuse& p) {
        // The reason must lie between 1 and kRefuseReasonLast. The detail may be empty and at most
        // 64 bytes long.
        if (std::uint8_t(p.reason) < 1 || std::uint8_t(p.reason) > kRefuseReasonLast ||
            !printableUtf8(p.detail, kMaxFileNameBytes))
            return false;
        w.u8(std::uint8_t(Type::Refuse));
        w.u8(std::uint8_t(p.reason));
        w.text(p.detail);
        return true;
    }
    bool operator()(const Inputs& p) {
        if (!validInputs(p)) return false;
        w.u8(std::uint8_t(Type::Inputs));
        put(w, p);
        return true;
    }
    bool operator()(const Ping& p) {
        w.u8(std::uint8_t(Type::Ping));
        w.u32(p.time);
        return true;
    }
    bool operator()(const Pong& p) {
        w.u8(std::uint8_t(Type::Pong));
        w.u32(p.time);
        return true;
    }
    bool operator()(const Checksum& p) {
        if (p.frame >= kFrameLimit) return false;
        w.u8(std::uint8_t(Type::Checksum));
        w.u32(p.frame);
        w.u64(p.value);
        return true;
    }
    bool operator()(const Goodbye& p) {
        if (std::uint8_t(p.reason) > kGoodbyeReasonLast) return false;
        // Shifted by kNoLastFrame, so -2 travels as 0 and -1 as 1; accepted values run from -2 to
        // kFrameLimit-3.
        if (p.lastFrame < kNoLastFrame || p.lastFrame - kNoLastFrame >= std::int32_t(kFrameLimit))
            return false;
        w.u8(std::uint8_t(Type::Goodbye));
        w.u8(std::uint8_t(p.reason));
        w.u32(std::uint32_t(p.lastFrame - kNoLastFrame));
        return true;
    }
    bool operator()(const DiscoveryQuery& p) {
        w.u8(std::uint8_t(Type::DiscoveryQuery));
        w.u32(kDiscoveryMagic);
        w.u16(p.protocol);
        // Type byte, magic and protocol fill bytes 0 to 6, so zero padding from index 7 brings the
        // query to exactly kDiscoveryQueryBytes.
        for (std::size_t i = 7; i < kDiscoveryQueryBytes; ++i) w.u8(0);
        return true;
    }
    bool operator()(const DiscoveryAnswer& p) {
        // The port is not checked here, but read refuses a port of 0.
        if (!printableUtf8(p.name) || !fileName(p.levelFile) || !validMode(p.mode))
            return false;
        w.u8(std::uint8_t(Type::DiscoveryAnswer));
        w.u32(kDiscoveryMagic);
        w.u16(p.protocol);
        w.u16(p.port);
        w.text(p.name);
        w.text(p.levelFile);
        w.u8(std::uint8_t(p.mode));
        return true;
    }
};

// ---- reading ---------------------------------------------------------------------------

match::MatchDescription getSetup(ByteReader& r) {
    match::MatchDescription s;
    s.levelFile = r.text();
    s.levelHash = r.u64();
    s.pictureFile = r.text();
    s.pictureHash = r.u64();
    // The raw byte is checked before setMode sees it; the fail state is noticed by the caller's
    // later r.ok() check.
    const auto mode = match::Mode(r.u8());
    if (!validMode(mode)) r.fail();
    match::setMode(s.options, mode);
    std::uint8_t flags = r.u8();
    if (flags > 3) r.fail();
    s.options.guided = flags & 1;
    s.options.clouds = flags & 2;
    s.options.timeLimit = r.u16();
    // The level name is not sent; it is derived from the level file on this side.
    s.options.level = match::levelName(s.levelFile);
    s.seed = r.u64();
    return s;
}

std::optional<Inputs> getInputs(ByteReader& r) {
    Inputs p;
    p.first = r.u32();
    std::size_t n = r.u8();
    // Checked before the bitmap is filled: the 4-byte array only has room for the bits of 32
    // inputs.
    if (!r.ok() || n > std::size_t(kMaxInputsPerPacket)) return std::nullopt;
    std::array<std::uint8_t, kMaxInputsPerPacket / 8> bitmap{};
    for (std::size_t byte = 0; byte < (n + 7) / 8; ++byte) bitmap[byte] = r.u8();
    p.inputs.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A frame whose bit is clear keeps the value resize gave it.
        if (!(bitmap[i / 8] >> (i % 8) & 1)) continue;
        InputBytes& in = p.inputs[i];
        const std::size_t length = r.u8();
        // A length of 0 is refused because such an input would be sent as a clear bit instead.
        if (length < 1 || length > kMaxInputBytes) return std::nullopt;
        for (std::size_t b = 0; b < length; ++b) in.bytes[b] = r.u8();
        // Its last byte is not zero, or one input could be sent two ways.
        if (in.bytes[length - 1] == 0) return std::nullopt;
    }
    // Bits beyond the count must be clear, or one packet could have two encodings.
    if (n % 8 && (bitmap[n / 8] >> (n % 8))) return std::nullopt;
    std::uint32_t ackPlusOne = r.u32();
    // Limits ack to the range -1 to kFrameLimit-1, the same range validInputs accepts.
    if (ackPlusOne > kFrameLimit) return std::nullopt;
    p.ack = std::int32_t(ackPlusOne) - 1;
    p.frame = r.u32();
    p.advantage = std::int8_t(r.u8());
    // This one r.ok() catches a short read anywhere in the packet above.
    if (!r.ok() || !validInputs(p)) return std::nullopt;
    return p;
}

std::optional<Packet> read(ByteReader& r) {
    switch (Type(r.u8())) {
        case Type::Hello: {
            Hello p;
            p.protocol = r.u16();
            p.program = r.text();
            p.setup = getSetup(r);
            // All fields are read first and then checked together; the reader's failure state
            // covers getSetup's refusals.
            if (!r.ok() || p.program.empty() || !printableUtf8(p.program) || !validSetup(p.setup))
                return std::nullopt;
            return p;
        }
        case Type::Accept: {
            Accept p;
            p.protocol = r.u16();
            p.program = r.text();
            p.levelHash = r.u64();
            p.pictureHash = r.u64();
            if (!r.ok() || p.program.empty() || !printableUtf8(p.program)) return std::nullopt;
            return p;
        }
        case Type::Refuse: {
            Refuse p;
            std::uint8_t reason = r.u8();
            p.detail = r.text();
            if (reason < 1 || reason > kRefuseReasonLast ||
                !printableUtf8(p.detail, kMaxFileNameBytes))
                return std::nullopt;
            p.reason = RefuseReason(reason);
            return p;
        }
        case Type::Inputs:
            if (auto p = getInputs(r)) return *p;
            return std::nullopt;
        // Any time value is accepted; decode still requires the reader to be finished afterwards.
        case Type::Ping: return Ping{r.u32()};
        case Type::Pong: return Pong{r.u32()};
        case Type::Checksum: {
            Checksum p{r.u32(), r.u64()};
            if (p.frame >= kFrameLimit) return std::nullopt;
            return p;
        }
        case Type::Goodbye: {
            std::uint8_t reason = r.u8();
            std::uint32_t last = r.u32();
            if (reason > kGoodbyeReasonLast || last >= kFrameLimit) return std::nullopt;
            // Undoes the writer's shift: a wire value of 0 gives kNoLastFrame (-2).
            return Goodbye{GoodbyeReason(reason), std::int32_t(last) + kNoLastFrame};
        }
        case Type::DiscoveryQuery: {
            // A wrong magic refuses the datagram before any other field is read.
            if (r.u32() != kDiscoveryMagic) return std::nullopt;
            DiscoveryQuery p{r.u16()};
            // Padding must be zero, so a query has exactly one encoding and exactly
            // kDiscoveryQueryBytes bytes.
            for (std::size_t i = 7; i < kDiscoveryQueryBytes; ++i)
                if (r.u8() != 0) return std::nullopt;
            return p;
        }
        case Type::DiscoveryAnswer: {
            if (r.u32() != kDiscoveryMagic) return std::nullopt;
            DiscoveryAnswer p;
            p.protocol = r.u16();
            p.port = r.u16();
            p.name = r.text();
            p.levelFile = r.text();
            p.mode = match::Mode(r.u8());
            if (!r.ok() || !printableUtf8(p.name) || !fileName(p.levelFile) ||
                !validMode(p.mode) || p.port == 0)
                return std::nullopt;
            return p;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode(const Packet& packet) {
    std::vector<std::uint8_t> out;
    out.reserve(64);
    ByteWriter w(out);
    // A packet that passes its checks can still be too long, for example with long file names, and
    // is then refused here.
    if (!std::visit(Writer{w}, packet) || out.size() > kMaxPacketBytes) return std::nullopt;
    return out;
}

std::optional<Packet> decode(std::span<const std::uint8_t> bytes) {
    // Empty or oversized input is refused before any parsing.
    if (bytes.empty() || bytes.size() > kMaxPacketBytes) return std::nullopt;
    ByteReader r(bytes);
    auto p = read(r);
    // Bytes left over after a valid packet make the whole packet invalid.
    if (!p || !r.finished()) return std::nullopt;
    return p;
}

bool printableUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() > maxBytes) return false;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) return false;
            ++i;
            continue;
        }
        // The lead byte sets how many continuation bytes follow. 0xc0, 0xc1 and the continuation
        // bytes 0x80–0xbf give -1 and are refused.
        int more = c >= 0xf0 && c <= 0xf4 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 && c < 0xe0 ? 1 : -1;
        // The whole sequence must fit in the text: a two-byte lead as the last byte gives i+1 ==
        // size and is refused.
        if (more < 0 || i + more >= text.size()) return false;
        // Keeps the lead byte's payload bits: masks 0x1f, 0x0f and 0x07 for one, two and three
        // continuation bytes.
        std::uint32_t cp = c & (0x3f >> more);
        for (int k = 1; k <= more; ++k) {
            auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3f);
        }
        // Overlong forms, surrogates and code points beyond Unicode are no text.
        static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Example: E0 80 80 decodes to 0, below 0x800, so the overlong form is refused.
        if (cp < kMin[more] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return false;
        // The C1 controls U+0080–U+009F are refused like the ASCII control characters.
        if (cp >= 0x80 && cp < 0xa0) return false;  // C1 controls
        i += 1 + more;
    }
    return true;
}

}  // namespace net
