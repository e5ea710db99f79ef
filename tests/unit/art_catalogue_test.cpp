// The art embedded in the program: every picture of the match has its size, every mask
// is white exactly where its sprite is black, so the AND/OR drawing leaves no hole or halo,
// and the match's art holds exactly these pictures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/picture.h"
#include "toolkit/assets.h"
#include "platform/services.h"
#include "play/match_art.h"

namespace {

using platform::Pixel;
using platform::Surface;

constexpr Pixel kBlack = 0x000000, kWhite = 0xFFFFFF;

struct Entry {
    const char* picture;
    const char* mask;  // nullptr: drawn without a mask
    int w, h;
};

const Entry kCatalogue[] = {
    {"sprites/vojbln", "sprites/vojwhn", 39, 39},   {"sprites/vojbld", "sprites/vojwhd", 39, 39},
    {"sprites/vojbll", "sprites/vojwhl", 39, 39},   {"sprites/vojblr", "sprites/vojwhr", 39, 39},
    {"sprites/voj2bln", "sprites/voj2whn", 39, 39}, {"sprites/voj2bld", "sprites/voj2whd", 39, 39},
    {"sprites/voj2bll", "sprites/voj2whl", 39, 39}, {"sprites/voj2blr", "sprites/voj2whr", 39, 39},
    // the blue soldier is drawn through the yellow masks from the first match on
    {"sprites/vojbln", "sprites/voj2whn", 39, 39},  {"sprites/vojbld", "sprites/voj2whd", 39, 39},
    {"sprites/vojbll", "sprites/voj2whl", 39, 39},  {"sprites/vojblr", "sprites/voj2whr", 39, 39},
    {"sprites/strelabl", "sprites/strelawh", 10, 5}, {"sprites/strelabln", "sprites/strelawhn", 5, 10},
    {"sprites/hrob", "sprites/hrobm", 39, 39},
    {"sprites/vlajka", "sprites/vlajkam", 36, 34},  {"sprites/vlajka2", "sprites/vlajkam", 36, 34},
    {"sprites/plochm", "sprites/plochmm", 53, 53},  {"sprites/plochaz", "sprites/plochazm", 53, 53},
    {"sprites/zav", "sprites/zmask", 149, 52},
    {"sprites/rizen", nullptr, 25, 25},             {"sprites/mrak", nullptr, 182, 106},
    {"hud/panel", nullptr, 799, 60},
    {"hud/bar_back", nullptr, 35, 13},              {"hud/bar", nullptr, 35, 13},
    {"screens/kolo1", nullptr, 201, 129},           {"screens/kolo2", nullptr, 201, 129},
};

Surface load(const char* name) { return platform::embeddedPicture(std::string(name) + ".png"); }

int countIf(const Surface& s, bool (*pred)(Pixel)) {
    int n = 0;
    for (Pixel p : s.pixels()) n += pred(p);
    return n;
}

TEST(ArtCatalogue, EveryPictureHasItsSize) {
    for (const Entry& e : kCatalogue) {
        SCOPED_TRACE(e.picture);
        const Surface pic = load(e.picture);
        EXPECT_EQ(pic.width(), e.w);
        EXPECT_EQ(pic.height(), e.h);
        if (e.mask) {
            const Surface mask = load(e.mask);
            EXPECT_EQ(mask.width(), e.w);
            EXPECT_EQ(mask.height(), e.h);
        }
    }
}

TEST(ArtCatalogue, EveryMaskIsWhiteExactlyWhereItsSpriteIsBlack) {
    for (const Entry& e : kCatalogue) {
        if (!e.mask) continue;
        SCOPED_TRACE(std::string(e.picture) + " through " + e.mask);
        const Surface pic = load(e.picture), mask = load(e.mask);
        ASSERT_FALSE(pic.empty());
        ASSERT_EQ(pic.width(), mask.width());
        ASSERT_EQ(pic.height(), mask.height());
        int shown = 0, faults = 0;
        for (int y = 0; y < pic.height(); ++y) {
            for (int x = 0; x < pic.width(); ++x) {
                const Pixel m = mask.at(x, y), p = pic.at(x, y);
                const bool ok = (p == kBlack) ? m == kWhite : m == kBlack;
                if (!ok && faults++ < 3) ADD_FAILURE() << "at (" << x << ", " << y << ")";
                shown += p != kBlack;
            }
        }
        // an all-black sprite with an all-white mask would pass the rule above
        EXPECT_GT(shown, 0);
    }
}

TEST(ArtCatalogue, TheMatchArtHoldsTheCataloguePictures) {
    // The game draws from the art, so each member must be the picture named for it: a
    // crossed pair (a sprite loaded into its mask's place) would pass every check above.
    const play::MatchArt p = play::loadMatchArt();
    const std::pair<const char*, const Surface*> members[] = {
        {"vojbln", &p.vojbln},     {"vojbld", &p.vojbld},     {"vojbll", &p.vojbll},
        {"vojblr", &p.vojblr},     {"vojwhn", &p.vojwhn},     {"vojwhd", &p.vojwhd},
        {"vojwhl", &p.vojwhl},     {"vojwhr", &p.vojwhr},     {"voj2bln", &p.voj2bln},
        {"voj2bld", &p.voj2bld},   {"voj2bll", &p.voj2bll},   {"voj2blr", &p.voj2blr},
        {"voj2whn", &p.voj2whn},   {"voj2whd", &p.voj2whd},   {"voj2whl", &p.voj2whl},
        {"voj2whr", &p.voj2whr},   {"strelabl", &p.strelabl}, {"strelawh", &p.strelawh},
        {"strelabln", &p.strelabln}, {"strelawhn", &p.strelawhn}, {"hrob", &p.hrob},
        {"hrobm", &p.hrobm},       {"vlajka", &p.vlajka},     {"vlajka2", &p.vlajka2},
        {"vlajkam", &p.vlajkam},   {"plochm", &p.plochm},     {"plochmm", &p.plochmm},
        {"plochaz", &p.plochaz},   {"plochazm", &p.plochazm}, {"zav", &p.zav},
        {"zmask", &p.zmask},       {"rizen", &p.rizen},       {"mrak", &p.mrak},
    };
    for (const auto& [name, member] : members) {
        SCOPED_TRACE(name);
        const Surface named = load((std::string("sprites/") + name).c_str());
        ASSERT_FALSE(member->empty());
        ASSERT_EQ(member->width(), named.width());
        ASSERT_EQ(member->height(), named.height());
        EXPECT_TRUE(member->pixels() == named.pixels());
    }
}

// A codec that decodes nothing, as when the picture services are missing.
class RefusingCodec : public platform::PictureCodec {
public:
    std::optional<Surface> decode(std::span<const unsigned char>, std::string* error) override {
        if (error) *error = "no decoder";
        return std::nullopt;
    }
    bool savePng(const Surface&, const std::string&) override { return false; }
};

TEST(ArtCatalogue, ArtThatCannotBeDecodedIsRefusedByName) {
    const platform::Services before = platform::services();
    RefusingCodec refusing;
    platform::Services broken = before;
    broken.pictures = &refusing;
    platform::installServices(broken);
    std::string message;
    try {
        (void)play::loadMatchArt();
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    platform::installServices(before);
    EXPECT_NE(message.find("sprites/vojbln.png"), std::string::npos) << message;
}

TEST(ArtCatalogue, SoldiersShowTheirTeamColour) {
    // Blue and yellow share one silhouette, so the colour alone tells them apart.
    // (skin and gun stock are warm too, but far less yellow than the yellow uniform)
    auto bluish = [](Pixel p) { return int(p & 255) > int((p >> 16) & 255) + 60; };
    auto yellowish = [](Pixel p) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        return r > b + 100 && g > b + 100;
    };
    for (const char* f : {"n", "d", "l", "r"}) {
        SCOPED_TRACE(f);
        const Surface blue = load((std::string("sprites/vojbl") + f).c_str());
        const Surface yellow = load((std::string("sprites/voj2bl") + f).c_str());
        int blueInBlue = 0, yellowInBlue = 0, blueInYellow = 0, yellowInYellow = 0;
        for (Pixel p : blue.pixels()) blueInBlue += bluish(p), yellowInBlue += yellowish(p);
        for (Pixel p : yellow.pixels()) blueInYellow += bluish(p), yellowInYellow += yellowish(p);
        // the soldier covers about 700 of the 1521 pixels
        EXPECT_GT(blueInBlue, 150);
        EXPECT_GT(yellowInYellow, 150);
        EXPECT_LT(yellowInBlue, 10);
        EXPECT_LT(blueInYellow, 10);
    }
}

TEST(ArtCatalogue, CloudIsLightWhereItIsNotTransparent) {
    // Black is left out of the blend; anything dark but not black would stain the field.
    const Surface cloud = load("sprites/mrak");
    EXPECT_EQ(countIf(cloud, [](Pixel p) { return p != kBlack && (p & 255) < 150; }), 0);
    EXPECT_GT(countIf(cloud, [](Pixel p) { return p != kBlack; }), 182 * 106 / 3);
}

}  // namespace
