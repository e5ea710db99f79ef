// The packets: each kind comes back as it went, and hand-made hostile ones are refused,
// whatever field they break.
#include <gtest/gtest.h>

#include "net/protocol.h"
#include "platform/file_names.h"

namespace {

using namespace net;
using Bytes = std::vector<std::uint8_t>;

// Values in every field, so a field lost between encode and decode shows in the comparison.
match::MatchDescription setup() {
    return {.levelFile = "icybridge.kel",
            .levelHash = 0x1122334455667788ull,
            .pictureFile = "icybridge.png",
            .pictureHash = 42,
            .options = {.ctf = true, .clouds = false, .level = "icybridge", .timeLimit = 160},
            .seed = 0xfeedfacecafebeefull};
}

// 17 frames from 1234 with only frames 3 and 16 holding bytes, so the encoding mixes empty and
// filled entries across three bitmap bytes.
Inputs someInputs() {
    Inputs p;
    p.first = 1234;
    p.inputs.resize(17);
    p.inputs[3].bytes[0] = 1;
    p.inputs[16].bytes = {4, 1, 0, 15, 8};
    p.ack = 1230;
    p.frame = 1240;
    p.advantage = -3;
    return p;
}

std::vector<Packet> everyKind() {
    Inputs none;  // nothing to send, only the ack
    // One packet of each kind, reported by its variant index; none checks that an inputs packet
    // with no frames also comes back whole.
    return {Hello{kProtocolVersion, "0.1.0", setup()},
            Accept{kProtocolVersion, "0.1.0", 1, 2},
            Refuse{RefuseReason::LevelMissing, "oldfarm.kel"},
            someInputs(),
            none,
            Ping{0xdeadbeef},
            Pong{7},
            Checksum{49, 0x0123456789abcdefull},
            Goodbye{GoodbyeReason::Desync, 1234},
            DiscoveryQuery{},
            DiscoveryAnswer{kProtocolVersion, 29478, "Pokoj u okna – Jiří", "oldfarm.kel", match::Mode::Sniper}};
}

TEST(Protocol, EveryKindComesBackAsItWentAndNoShorterCopyDecodes) {
    for (const Packet& p : everyKind()) {
        auto bytes = encode(p);
        ASSERT_TRUE(bytes) << "kind " << p.index();
        auto back = decode(*bytes);
        ASSERT_TRUE(back) << "kind " << p.index();
        EXPECT_EQ(*back, p) << "kind " << p.index();
        // Every prefix, from empty to one byte short, must be refused, as must a copy with a zero
        // byte appended: a packet decodes only at its exact length.
        for (std::size_t n = 0; n < bytes->size(); ++n)
            EXPECT_FALSE(decode(std::span(bytes->data(), n))) << "kind " << p.index() << " cut to " << n;
        Bytes longer = *bytes;
        longer.push_back(0);
        EXPECT_FALSE(decode(longer)) << "kind " << p.index() << " with a byte more";
    }
}

TEST(Protocol, EmptyInputsCostABitEach) {
    Inputs p;
    p.inputs.resize(32);
    // 19 bytes for 32 frames with nothing in them: the bitmap takes 4 bytes, one bit per frame,
    // and no frame adds a byte of its own.
    EXPECT_EQ(encode(p)->size(), 1u + 4 + 1 + 4 + 4 + 4 + 1);
}

// Bytes of a good packet with one field changed.
struct Patch {
    const char* what;
    const std::vector<std::uint8_t>* packet;
    std::size_t at;
    std::uint8_t value;
};

TEST(Protocol, HostileFieldsAreRefused) {
    const Bytes hello = *encode(Hello{kProtocolVersion, "0.1.0", setup()});
    // kind, protocol 2, program 1+5, level 1+13, hash 8, picture 1+13, hash 8, mode, flags,
    // time limit 2, seed 8
    const std::size_t level = 9, mode = level + 14 + 8 + 14 + 8;
    // kind, first 4, count, bitmap 3, frame 3's input (length 1), frame 16's (length 5)
    const Bytes inputs = *encode(someInputs());
    // In inputs, 5 is the count, 8 the last bitmap byte, 9 the length of frame 3's input and 10
    // its only byte, 11 the length of frame 16's; in the Hello, 4 is the program version's first
    // character, after its length byte at 3.
    const Patch patches[] = {
        {"unknown kind", &hello, 0, 0},
        {"unknown kind", &inputs, 0, 11},
        {"level name with a slash", &hello, level + 1, '/'},
        {"level name starting with a dot", &hello, level + 1, '.'},
        {"level name with a control character", &hello, level + 5, 0x01},
        {"level name longer than the packet", &hello, level, 200},
        {"mode 0", &hello, mode, 0},
        {"mode 4", &hello, mode, 4},
        {"unknown option bits", &hello, mode + 1, 4},
        {"time limit 0", &hello, mode + 2, 0},
        {"program version with a line break", &hello, 4, '\n'},
        {"more than 32 frames of input", &inputs, 5, 33},
        {"an input of no bytes", &inputs, 9, 0},
        {"an input longer than any", &inputs, 11, kMaxInputBytes + 1},
        {"an input ending in a zero byte", &inputs, 10, 0},
        {"a frame marked beyond the count", &inputs, 8, 0x03},
        {"frame number beyond the limit", &inputs, 4, 0xff},
    };
    // Each patch starts from a fresh copy of the good packet, so only one field is broken at a
    // time; the offset check stops the test before writing out of range.
    for (const Patch& p : patches) {
        Bytes b = *p.packet;
        ASSERT_LT(p.at, b.size()) << p.what;
        b[p.at] = p.value;
        EXPECT_FALSE(decode(b)) << p.what;
    }
    // Hand-made whole packets.
    const Bytes whole[] = {
        {},
        {4},                                  // inputs, nothing more
        {3, 0, 0},                            // refusal without a reason
        {3, 9, 0},                            // refusal with an unknown reason
        {8, 4},                               // goodbye with an unknown reason
        {7, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0},  // checksum of frame 2^32-1
        {9, 'X', 'X', 'X', 'X', 1, 0},        // discovery query with the wrong magic
    };
    for (const Bytes& b : whole) EXPECT_FALSE(decode(b)) << "packet of " << b.size() << " bytes";
    Bytes query = *encode(DiscoveryQuery{});
    // The encoded query ends in padding; setting its last byte to 1 must be enough to get it
    // refused.
    query.back() = 1;
    EXPECT_FALSE(decode(query)) << "padding must be zero";
    EXPECT_FALSE(decode(Bytes(kMaxPacketBytes + 1, 5))) << "longer than any packet";
}

// A set-up naming the level `level` and a plain picture.
match::MatchDescription setUpWithLevel(std::string level) {
    match::MatchDescription d;
    d.levelFile = std::move(level), d.pictureFile = "a.png";
    return d;
}

TEST(Protocol, NamesAreCheckedOnTheWayOutToo) {
    // encode refuses a Hello whose level name climbs out of its folder, a discovery answer with a
    // 33-byte name, and an Accept with an empty program version.
    EXPECT_FALSE(encode(Hello{kProtocolVersion, "0.1.0", setUpWithLevel("../game.ini")}));
    EXPECT_FALSE(encode(DiscoveryAnswer{kProtocolVersion, 1, std::string(33, 'a'), "a.kel"}));
    EXPECT_FALSE(encode(Accept{kProtocolVersion, "", 0, 0}));
    struct Case {
        const char* text;
        bool printable;
    };
    const Case cases[] = {
        {"Jiří – pokoj", true},  {"tab\there", false},      {"\xc3", false},
        {"\xc0\xaf", false},     {"\xed\xa0\x80", false},   {"\xf4\x90\x80\x80", false},
        {"\xc2\x85", false},     {"\xf0\x9f\x8e\xae", true}, {"", true},
    };
    for (const Case& c : cases) EXPECT_EQ(printableUtf8(c.text), c.printable) << c.text;
    // A level named by the other machine: the strict rule (its own names are looser).
    for (const char* bad : {"", ".hidden.kel", "a/b.kel", "a\\b.kel", "c:x.kel", "é.kel", ".."})
        EXPECT_FALSE(platform::portableFileName(bad, kMaxFileNameBytes)) << bad;
    EXPECT_TRUE(platform::portableFileName("old_farm-2.kel", kMaxFileNameBytes));
    EXPECT_FALSE(platform::portableFileName(std::string(kMaxFileNameBytes + 1, 'a'), kMaxFileNameBytes));
    // plainFileName accepts this name, yet encode refuses a Hello carrying it, so the rule for
    // what is sent is stricter than plainFileName.
    EXPECT_TRUE(platform::plainFileName("é.kel"));
    EXPECT_FALSE(encode(Hello{kProtocolVersion, "0.1.0", setUpWithLevel("é.kel")}));
}

}  // namespace
