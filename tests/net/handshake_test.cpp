// The handshake over the in-memory link: a matching joiner agrees on the host's match, and
// every mismatch is refused on both sides with the reason in Czech.
#include <gtest/gtest.h>

#include <map>

#include "memory_link.h"
#include "net/handshake.h"

namespace {

using namespace net;
using Status = HandshakeResult::Status;

// The host's offer that every test compares against: protocol version, program "0.1.0", and a
// level and picture whose hashes are 111 and 222.
Hello offer() {
    return {kProtocolVersion, "0.1.0",
            {.levelFile = "icybridge.kel",
             .levelHash = 111,
             .pictureFile = "icybridge.png",
             .pictureHash = 222,
             .options = {.ctf = true, .guided = false, .level = "icybridge", .timeLimit = 90},
             .seed = 12345}};
}

// The last status each side reported once the exchange loop in handshake has finished.
struct Ends {
    HandshakeResult host, join;
};

// The joiner's program version and files; a file not in the map is missing.
Ends handshake(const std::string& program, std::map<std::string, std::uint64_t> files,
               Hello hostOffer = offer()) {
    nettest::MemoryLink wire({5, 0, 0, 0}, 1);
    // The map is captured by copy. Its hash is returned for a listed file and nullopt for an
    // unlisted one, and the same lookup answers for both the level and the picture.
    auto lookup = [files](const std::string& f) -> std::optional<std::uint64_t> {
        auto it = files.find(f);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    };
    HostHandshake host(wire.end(0), hostOffer);
    JoinHandshake join(wire.end(1), program, lookup, lookup);
    // Only the host is started; the joiner acts on whatever arrives through its end of the wire.
    host.start();
    Ends e;
    // Forty rounds, with link time stepping by 5 from 0 to 195. Each round overwrites e, so the
    // results are those of the final round.
    for (std::uint32_t now = 0; now < 200; now += 5) {
        wire.setNow(now);
        e.host = host.poll();
        e.join = join.poll();
    }
    return e;
}

TEST(Handshake, AMatchingJoinerAgreesOnTheHostsMatch) {
    Ends e = handshake("0.1.0", {{"icybridge.kel", 111}, {"icybridge.png", 222}});
    ASSERT_EQ(e.host.status, Status::Agreed);
    ASSERT_EQ(e.join.status, Status::Agreed);
    // The joiner adopts the host's setup exactly, field for field.
    EXPECT_EQ(e.join.setup, offer().setup);
    EXPECT_EQ(e.host.setup, offer().setup);
}

TEST(Handshake, EveryMismatchIsRefusedOnBothSidesWithItsReason) {
    struct Case {
        const char* program;
        std::map<std::string, std::uint64_t> files;
        RefuseReason reason;
        const char* joinerSees;
        const char* hostSees;
    };
    // Each case breaks one thing that the matching joiner gets right: the version, the level's
    // presence or hash, or the picture's presence or hash.
    const Case cases[] = {
        {"0.2.0", {{"icybridge.kel", 111}, {"icybridge.png", 222}}, RefuseReason::Program,
         "Soupeř má jinou verzi hry (0.1.0). Hrát spolu lze jen se stejnou verzí.",
         "Soupeř má jinou verzi hry (0.2.0). Hrát spolu lze jen se stejnou verzí."},
        {"0.1.0", {{"icybridge.png", 222}}, RefuseReason::LevelMissing,
         "Chybí mapa icybridge.kel, kterou soupeř zvolil.", "Soupeř nemá mapu icybridge.kel."},
        {"0.1.0", {{"icybridge.kel", 7}, {"icybridge.png", 222}}, RefuseReason::LevelDiffers,
         "Mapa icybridge.kel se liší od soupeřovy.", "Soupeř má jinou podobu mapy icybridge.kel."},
        {"0.1.0", {{"icybridge.kel", 111}}, RefuseReason::PictureMissing,
         "Chybí obrázek icybridge.png ke zvolené mapě.", "Soupeř nemá obrázek icybridge.png."},
        {"0.1.0", {{"icybridge.kel", 111}, {"icybridge.png", 8}}, RefuseReason::PictureDiffers,
         "Obrázek icybridge.png se liší od soupeřova.", "Soupeř má jiný obrázek icybridge.png."},
    };
    for (const Case& c : cases) {
        Ends e = handshake(c.program, c.files);
        ASSERT_EQ(e.join.status, Status::Refused) << c.joinerSees;
        ASSERT_EQ(e.host.status, Status::Refused) << c.hostSees;
        // The joiner is the side that finds the mismatch. The host only learns of it from the
        // joiner's refusal.
        EXPECT_TRUE(e.join.refusedHere);
        EXPECT_FALSE(e.host.refusedHere);
        EXPECT_EQ(e.host.refusal.reason, c.reason);
        EXPECT_EQ(e.join.message, c.joinerSees);
        EXPECT_EQ(e.host.message, c.hostSees);
    }
}

TEST(Handshake, TheHostChecksTheAcceptanceItself) {
    // A joiner that claims to accept with the wrong files or version is refused by the host.
    nettest::MemoryLink wire({0, 0, 0, 0}, 1);
    // Lies are paired by index with reasons: picture hash 9 instead of 222, program "9.9" instead
    // of "0.1.0", and protocol one past the host's.
    const Accept lies[] = {{kProtocolVersion, "0.1.0", 111, 9}, {kProtocolVersion, "9.9", 111, 222},
                           {kProtocolVersion + 1, "0.1.0", 111, 222}};
    const RefuseReason reasons[] = {RefuseReason::PictureDiffers, RefuseReason::Program,
                                    RefuseReason::Protocol};
    for (int i = 0; i < 3; ++i) {
        // A fresh host each round, never started, so it judges an Accept it never asked for.
        HostHandshake h(wire.end(0), offer());
        wire.end(1).send(*encode(lies[i]), Delivery::Reliable);
        wire.end(1).send(std::vector<std::uint8_t>{1, 2, 3}, Delivery::Reliable);
        // Link time moves forward each round before the host polls.
        wire.setNow(i + 1);
        const auto& r = h.poll();
        EXPECT_EQ(r.status, Status::Refused) << i;
        EXPECT_EQ(r.refusal.reason, reasons[i]) << i;
        // The host itself refuses, not the joiner.
        EXPECT_TRUE(r.refusedHere);
    }
}

}  // namespace
