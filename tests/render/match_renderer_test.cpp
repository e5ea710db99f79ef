// The frame's picture: what covers what, drawn with tiny fixture pictures whose colours
// tell at a glance which picture a pixel came from.
#include <gtest/gtest.h>

#include <memory>

#include "play/renderer.h"
#include "support/match_fixture.h"

using platform::Pixel;
using platform::rgb;
using platform::Surface;
using testing_support::MatchFixture;

namespace {

constexpr Pixel kGround = rgb(20, 40, 60);
constexpr Pixel kBlue = rgb(0, 0, 250), kYellow = rgb(250, 250, 0), kGrave = rgb(90, 90, 90),
                 kBlueGrave = rgb(20, 40, 160);
constexpr Pixel kOverlay = rgb(0, 160, 0), kShotUpright = rgb(0, 250, 250), kShotLying = rgb(250, 120, 0);
constexpr Pixel kZone = rgb(200, 0, 200), kFlagBlue = rgb(0, 0, 120), kFlagYellow = rgb(120, 120, 0);
constexpr Pixel kPickup = rgb(255, 0, 0), kWhite = rgb(255, 255, 255), kBlueLeft = rgb(0, 90, 250);

// A 2 x 2 sprite of one colour whose bottom-right pixel is background (black on the
// sprite, white on the mask), and the matching mask.
Surface sprite(Pixel c) {
    Surface s(2, 2, c);
    s.set(1, 1, 0);
    return s;
}
Surface mask() {
    Surface m(2, 2, 0);
    m.set(1, 1, kWhite);
    return m;
}

struct RenderFixture : MatchFixture {
    RenderFixture() {
        auto& p = art;
        for (Surface* m : {&p.voj2whn, &p.voj2whd, &p.voj2whl, &p.voj2whr, &p.hrobm, &p.zmask,
                           &p.vlajkam, &p.plochmm, &p.plochazm, &p.strelawh, &p.strelawhn})
            *m = mask();
        // Both soldiers are cut out through the yellow silhouettes; blue's own masks, black
        // all over, would blot out his transparent corner if they were used.
        for (Surface* m : {&p.vojwhn, &p.vojwhd, &p.vojwhl, &p.vojwhr}) *m = Surface(2, 2, 0);
        for (Surface* s : {&p.vojbln, &p.vojbld, &p.vojbll, &p.vojblr}) *s = sprite(kBlue);
        for (Surface* s : {&p.voj2bln, &p.voj2bld, &p.voj2bll, &p.voj2blr}) *s = sprite(kYellow);
        p.hrob = sprite(kBlueGrave);
        p.hrob2 = sprite(kGrave);
        p.zav = sprite(kOverlay);
        p.plochm = p.plochaz = sprite(kZone);
        p.vlajka = sprite(kFlagBlue);
        p.vlajka2 = sprite(kFlagYellow);
        p.rizen = sprite(kPickup);  // its black corner is drawn too: the pickup is opaque
        p.strelabln = sprite(kShotUpright);
        p.strelabl = sprite(kShotLying);
        p.mrak = Surface(2, 1, rgb(250, 250, 250));
        p.mrak.set(1, 0, 0);
        level.background = std::make_shared<const Surface>(match::kFieldW, match::kFieldH, kGround);
        opts.clouds = false;
        place(1, 400, 100);
        place(2, 600, 100);
    }
    Pixel at(int x, int y) { return pic.at(x, y); }
    void shoot(int player, float x, float y, match::Dir direction) {
        st.player(player).shotActive = true;
        st.player(player).shotDir = direction;
        st.player(player).shotX = x;
        st.player(player).shotY = y;
    }
};

}  // namespace

TEST(Renderer, BackgroundAndSoldiersBlueOverYellow) {
    RenderFixture f;
    f.place(1, 300, 200);
    f.place(2, 301, 200);
    f.draw();
    EXPECT_EQ(f.pic.width(), 799);
    EXPECT_EQ(f.pic.height(), 533);
    EXPECT_EQ(f.at(0, 0), kGround);
    EXPECT_EQ(f.at(300, 200), kBlue);
    EXPECT_EQ(f.at(301, 200), kBlue);   // blue covers yellow where they overlap
    EXPECT_EQ(f.at(302, 200), kYellow);
    EXPECT_EQ(f.at(301, 201), kYellow);  // blue's background corner lets yellow show
    EXPECT_EQ(f.at(302, 201), kGround);  // yellow's corner lets the ground show
}

// Each side's grave is its own picture, so who lies dead shows in his colour.
TEST(Renderer, EachSideHisOwnGrave) {
    RenderFixture f;
    f.blue().dead = f.yellow().dead = true;
    f.place(1, 100, 100);
    f.place(2, 200, 100);
    f.draw();
    EXPECT_EQ(f.at(100, 100), kBlueGrave);
    EXPECT_EQ(f.at(200, 100), kGrave);
    EXPECT_EQ(f.at(101, 101), kGround);  // the grave's transparent corner
}

// The painted grave tinted for a side: black stays (it is the transparent part), the
// middle grey takes the colour itself, lighter parts lean to white, darker to black.
TEST(Renderer, GraveTintedInASidesColour) {
    Surface grave(4, 1, 0);
    grave.set(1, 0, rgb(128, 128, 128));
    grave.set(2, 0, rgb(255, 255, 255));
    grave.set(3, 0, rgb(64, 64, 64));
    const Pixel c = rgb(40, 120, 240);
    const Surface t = play::tintedGrave(grave, c);
    EXPECT_EQ(t.at(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(t.at(1, 0), c);
    EXPECT_EQ(t.at(2, 0), rgb(255, 255, 255));
    EXPECT_EQ(t.at(3, 0), rgb(20, 60, 120));
}

TEST(Renderer, GraveUnderOverlayAndShots) {
    RenderFixture f;
    f.level.name = "oldfarm";
    f.art.zav = Surface(4, 4, kOverlay);  // covers 225..228 x 425..428 wholly
    f.art.zmask = Surface(4, 4, 0);
    f.yellow().dead = true;
    f.place(2, 225, 425);
    f.place(1, 227, 427);
    f.shoot(1, 225.5f, 424.6f, match::Dir::Up);  // rounds to (226, 425)
    f.draw();
    EXPECT_EQ(f.at(225, 425), kOverlay);   // over the grave
    EXPECT_EQ(f.at(227, 427), kOverlay);   // over the soldier
    EXPECT_EQ(f.at(226, 425), kShotUpright);  // but not over his shot
    EXPECT_EQ(f.at(227, 426), kOverlay);   // the shot's own corner stays transparent

    f.level.name = "Oldfarm";  // compared exactly, letter case included
    f.draw();
    EXPECT_EQ(f.at(225, 425), kGrave);
    EXPECT_EQ(f.at(227, 427), kBlue);
    EXPECT_EQ(f.at(226, 425), kShotUpright);

    f.place(1, 225, 425);  // a living soldier covers a grave
    f.draw();
    EXPECT_EQ(f.at(225, 425), kBlue);
}

TEST(Renderer, ShotsRoundHalvesUpAndBlueShotGoesUnderYellowShot) {
    RenderFixture f;
    f.shoot(1, 99.5f, 49.5f, match::Dir::Down);   // upright
    f.shoot(2, 100.49f, 50.5f, match::Dir::Left);  // lying
    f.draw();
    EXPECT_EQ(f.at(100, 50), kShotUpright);
    EXPECT_EQ(f.at(100, 51), kShotLying);
    EXPECT_EQ(f.at(101, 51), kShotLying);
}

TEST(Renderer, ShotPictureFollowsTheShotsDirectionAndSoldierPictureTheFacing) {
    const struct {
        match::Dir direction;
        Pixel shot, blue;
    } cases[] = {
        {match::Dir::Up, kShotUpright, kBlue},
        {match::Dir::Down, kShotUpright, kBlue},
        {match::Dir::Left, kShotLying, kBlueLeft},
        {match::Dir::Right, kShotLying, kBlue},
    };
    for (const auto& c : cases) {
        RenderFixture f;
        f.art.vojbll = sprite(kBlueLeft);
        f.blue().facing = c.direction;
        f.shoot(1, 200, 200, c.direction);
        f.draw();
        EXPECT_EQ(f.at(200, 200), c.shot) << match::dirName(c.direction);
        EXPECT_EQ(f.at(400, 100), c.blue) << match::dirName(c.direction);
    }
}

TEST(Renderer, ZonesAndFlagsOnlyInCtfMode) {
    for (bool ctf : {false, true}) {
        RenderFixture f;
        f.opts.ctf = ctf;
        f.st.blueFlagX = 8;
        f.st.blueFlagY = 498;
        f.draw();
        EXPECT_EQ(f.at(0, 480), ctf ? kZone : kGround);
        EXPECT_EQ(f.at(747, 0), ctf ? kZone : kGround);
        EXPECT_EQ(f.at(8, 498), ctf ? kFlagBlue : kGround);
        EXPECT_EQ(f.at(757, 5), ctf ? kFlagYellow : kGround);
    }
}

TEST(Renderer, CarriedFlagIsDrawnOnItsCarrierUnderHim) {
    RenderFixture f;
    f.opts.ctf = true;
    f.art.vlajka2 = Surface(2, 2, kFlagYellow);
    f.art.vlajkam = Surface(2, 2, 0);
    f.blue().hasFlag = true;
    f.place(1, 300, 300);
    // Drawn on him before the drawing step's rules have moved it there.
    play::drawFrame(f.st, f.level, f.art, f.pic);
    EXPECT_EQ(f.st.yellowFlagX, 757);
    EXPECT_EQ(f.at(300, 300), kBlue);
    EXPECT_EQ(f.at(301, 301), kFlagYellow);  // seen through the soldier's corner
    EXPECT_EQ(f.at(757, 5), kGround);
    f.draw();
    EXPECT_EQ(f.st.yellowFlagX, 300);
    EXPECT_EQ(f.at(301, 301), kFlagYellow);
    EXPECT_EQ(f.at(757, 5), kGround);
}

TEST(Renderer, PickupIsOpaqueAtObject16EvenBeyondTheLevelsObjects) {
    RenderFixture f;
    f.level.objectCount = 3;
    f.level.objects[16].left = 50;
    f.level.objects[16].top = 60;  // left over from a level with more objects
    f.draw();
    EXPECT_EQ(f.at(50, 60), kGround);
    f.st.pickupShown = true;
    f.draw();
    EXPECT_EQ(f.at(50, 60), kPickup);
    EXPECT_EQ(f.at(51, 61), Pixel(0));
}

TEST(Renderer, CloudsBlendAndLeaveTheFrameUnderTheirBlack) {
    RenderFixture f;
    f.opts.clouds = true;
    f.st.cloudX = {99.5f, -500, -500};  // the first drawn at x = 100, at its height 35
    f.draw();
    const Pixel mixed = f.at(100, 35);
    const int r = int(mixed >> 16 & 255), b = int(mixed & 255);
    EXPECT_NEAR(r, 20 + (250 - 20) * 150 / 255, 2);
    EXPECT_NEAR(b, 60 + (250 - 60) * 150 / 255, 2);
    EXPECT_EQ(f.at(101, 35), kGround);  // under the cloud's black
    EXPECT_EQ(f.at(99, 35), kGround);
}

TEST(Renderer, DriftedCloudIsSetBackOnlyWhileCloudsAreOn) {
    RenderFixture f;
    f.st.random.reseed(7);
    match::MatchRandom same(7);
    f.st.cloudX[0] = 821;
    f.st.cloudX[1] = 820;
    f.draw();
    EXPECT_EQ(f.st.cloudX[0], 821);  // clouds off: nothing drawn, nothing set back
    EXPECT_EQ(f.at(0, 35), kGround);
    f.opts.clouds = true;
    f.draw();
    EXPECT_FLOAT_EQ(f.st.cloudX[0], -184 - 1000 * same.next());  // wholly left of the field
    EXPECT_LE(f.st.cloudX[0], -184);
    EXPECT_EQ(f.st.cloudX[1], 820);
}
