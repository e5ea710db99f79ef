// Loading pictures from files, memory and the embedded art, and writing them back as PNG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/picture.h"
#include "toolkit/assets.h"

using platform::Pixel;
using platform::rgb;

namespace {

// Each test joins a file name straight onto this folder path, so it must end with a slash.
const std::string kPictures = std::string(KELOVE_FIXTURES) + "/pictures/";

// JPEG is lossy: a channel may move a little, never far.
bool near(Pixel a, Pixel b, int tolerance) {
    // Compares red, green and blue by shifting 16, 8 and 0 bits and ignores the top byte; for
    // example, 0xFF1000 against 0xE81800 differs by 23 in red and 8 in green, which passes a
    // tolerance of 24.
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
    return true;
}

// Both files are expected to hold the same 2 x 2 picture, so the PNG and the BMP must match to the
// exact pixel.
TEST(Picture, LosslessFormatsGiveExactPixels) {
    for (const char* name : {"four.png", "four.bmp"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto s = platform::loadPicture(kPictures + name, &error);
        ASSERT_TRUE(s) << error;
        ASSERT_EQ(s->width(), 2);
        ASSERT_EQ(s->height(), 2);
        EXPECT_EQ(s->at(0, 0), rgb(255, 0, 0));
        EXPECT_EQ(s->at(1, 0), rgb(0, 255, 0));
        EXPECT_EQ(s->at(0, 1), rgb(0, 0, 255));
        EXPECT_EQ(s->at(1, 1), rgb(48, 111, 160));
    }
}

// With a tolerance of 24 per channel, the samples at x = 3 and x = 12 sit well inside each half
// rather than at the middle, where JPEG's lossy blocks blur the two colours together.
TEST(Picture, JpegDecodesCloseToItsColours) {
    auto s = platform::loadPicture(kPictures + "halves.jpg");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->width(), 16);
    ASSERT_EQ(s->height(), 8);
    EXPECT_TRUE(near(s->at(3, 4), rgb(255, 0, 0), 24)) << std::hex << s->at(3, 4);
    EXPECT_TRUE(near(s->at(12, 4), rgb(0, 0, 255), 24)) << std::hex << s->at(12, 4);
}

// An opaque pixel keeps its colour, a fully transparent one turns black, and a partly transparent
// one lands within 1 of a fixed value; a zero top byte on every pixel shows no alpha survives
// loading.
TEST(Picture, TransparencyComesOutAsBlackBackground) {
    auto s = platform::loadPicture(kPictures + "alpha.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(s->at(1, 0), rgb(0, 0, 0));  // fully transparent white
    EXPECT_TRUE(near(s->at(2, 0), rgb(100, 50, 25), 1)) << std::hex << s->at(2, 0);
    for (Pixel p : s->pixels()) EXPECT_EQ(p >> 24, 0u);
}

// Each failure gives an empty result; for files, the error text must contain the path.
TEST(Picture, FailuresGiveNothingAndSayWhy) {
    std::string error;
    std::string missing = kPictures + "no-such-picture.png";
    EXPECT_FALSE(platform::loadPicture(missing, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    // Not a picture at all: a text file under a picture's name.
    auto bogus = std::filesystem::temp_directory_path() / "kelove-not-a-picture.png";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // loading.
    std::ofstream(bogus) << "these are not the pixels you are looking for";
    error.clear();
    EXPECT_FALSE(platform::loadPicture(bogus.string(), &error));
    EXPECT_NE(error.find(bogus.string()), std::string::npos) << error;
    std::filesystem::remove(bogus);

    const unsigned char junk[] = {1, 2, 3, 4};
    error.clear();
    EXPECT_FALSE(platform::loadPictureFromMemory(junk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::loadPictureFromMemory({}, nullptr));
}

TEST(Picture, LoadsFromMemory) {
    std::ifstream in(kPictures + "four.bmp", std::ios::binary);
    // The extra parentheses keep this line from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto s = platform::loadPictureFromMemory(bytes);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at(1, 1), rgb(48, 111, 160));
}

// An unknown name and an embedded file that is not a picture both yield an empty surface.
TEST(Picture, MissingEmbeddedArtGivesEmptyPicture) {
    EXPECT_TRUE(platform::embeddedPicture("screens/no-such-screen.png").empty());
    // A font is embedded but is no picture.
    EXPECT_TRUE(platform::embeddedPicture("fonts/OpenSans-Regular.ttf").empty());
}

TEST(Picture, SavedPngLoadsBackIdentical) {
    platform::Surface s(5, 3, rgb(1, 2, 3));
    s.set(4, 2, rgb(250, 128, 7));
    s.set(0, 1, rgb(255, 255, 255));
    auto path = (std::filesystem::temp_directory_path() / "kelove-saved.png").string();
    ASSERT_TRUE(platform::savePng(s, path));
    // A successful save must leave no file named path + ".part".
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    auto back = platform::loadPicture(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), s.pixels());
    std::filesystem::remove(path);

    // Both an unwritable folder and an empty surface must make savePng return false.
    EXPECT_FALSE(platform::savePng(s, "/no-such-folder/kelove.png"));
    EXPECT_FALSE(platform::savePng(platform::Surface{}, path));
}

}  // namespace
