// Level files: objects and tags as the game reads them, the background picture, and the
// levels that are refused with a message and no level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "match/level_loader.h"
#include "platform/picture.h"

namespace fs = std::filesystem;
using platform::rgb;

namespace {

// The colour of the 3 x 2 test picture; comparing a field pixel with it tells picture from the
// black fill around it.
constexpr platform::Pixel kPicture = rgb(10, 200, 30);

// A program folder of its own: data/ for the level file, gfx/ with a 3 x 2 picture.
struct LevelFolder {
    // Built from the run's random seed and the current test's name, so every test, and every case
    // of the refusal table, gets a folder of its own.
    fs::path root;
    LevelFolder() {
        // Any leftover folder under the same name is removed first, so a run never sees files from
        // an earlier one.
        root = fs::temp_directory_path() /
               ("kelove-level-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "gfx");
        // The picture is written as bg.png, whose name is 6 characters long; kPictureLines relies
        // on that.
        EXPECT_TRUE(platform::savePng(platform::Surface(3, 2, kPicture), (root / "gfx/bg.png").string()));
    }
    ~LevelFolder() { fs::remove_all(root); }
    // Each call rewrites data/x.kel, so a second nacti in the same test reads the new text. The
    // temporary stream is closed at the end of its statement, before the path is handed on.
    std::string level(const std::string& text) {
        const std::string path = (root / "data/x.kel").string();
        std::ofstream(path) << text;
        return path;
    }
    // The program folder passed to nacti; the picture is looked up under its gfx/ folder.
    std::string folder() const { return root.string(); }
};

// obr names the picture and pzobr gives how many of its characters are used: 6 takes all of
// "bg.png".
const char* const kPictureLines = "obr=bg.png\npzobr=6\n";

}  // namespace

TEST(LevelLoader, ReadsObjectsTagsAndPicture) {
    LevelFolder d;
    // pocet=2 reads objects 0, 1 and 2, as objectCount 2 and the width 7 of object 2 show. Section
    // [5] lies beyond them.
    const auto path = d.level(std::string("[vlastnosti]\npocet=2\n") + kPictureLines +
                              "[0]\ntag=b\nleft=10\ntop=20\nwidth=30\nheight=40\n"
                              "[1]\ntag=mx\nleft=-5\n"
                              "[2]\nwidth=7\n"
                              "[5]\nleft=77\n");
    const auto r = match::nacti(path, d.folder());
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(r.level);
    const match::Level& level = *r.level;
    // The level's name is the file name without its .kel ending: data/x.kel gives "x".
    EXPECT_EQ(level.name, "x");
    EXPECT_EQ(level.objectCount, 2);
    EXPECT_EQ(level.objects[0].tag, 'b');
    EXPECT_EQ(level.objects[0].left, 10);
    EXPECT_EQ(level.objects[0].top, 20);
    EXPECT_EQ(level.objects[0].width, 30);
    EXPECT_EQ(level.objects[0].height, 40);
    EXPECT_EQ(level.objects[1].tag, 'm');  // a long tag keeps its first letter
    EXPECT_EQ(level.objects[1].left, -5);
    // A key missing from a section leaves that field at 0.
    EXPECT_EQ(level.objects[1].width, 0);
    EXPECT_EQ(level.objects[2].tag, 0);  // no tag: stops soldiers and shots
    EXPECT_EQ(level.objects[2].width, 7);
    EXPECT_EQ(level.objects[5], match::LevelObject{});  // beyond pocet: not read
    // The picture covers the field from its top-left corner; the rest is black.
    EXPECT_EQ(r.picturePath, d.folder() + "/gfx/bg.png");
    EXPECT_EQ(level.picturePath, r.picturePath);
    ASSERT_TRUE(level.background);
    // The background is always 799 x 533, whatever the picture's size. Pixel (2, 1) is the
    // picture's last one, (3, 1) lies just to its right, and (798, 532) is the field's last pixel.
    ASSERT_EQ(level.background->width(), 799);
    ASSERT_EQ(level.background->height(), 533);
    EXPECT_EQ(level.background->at(2, 1), kPicture);
    EXPECT_EQ(level.background->at(3, 1), 0u);
    EXPECT_EQ(level.background->at(798, 532), 0u);
}

TEST(LevelLoader, MissingPocetGivesOneObjectAndPzobrCutsTheName) {
    LevelFolder d;
    // pzobr=6 cuts "bg.pngjunk" down to "bg.png", which exists. Without pocet, objectCount stays
    // 0, so only object 0 is counted.
    auto r = match::nacti(d.level("[vlastnosti]\nobr=bg.pngjunk\npzobr=6\n"), d.folder());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.level->objectCount, 0);
    EXPECT_EQ(r.level->objects[0].width, 0);

    // A pzobr longer than the name takes the whole name.
    r = match::nacti(d.level("[vlastnosti]\nobr=bg.png\npzobr=40\n"), d.folder());
    EXPECT_TRUE(r.ok) << r.message;
}

// Each row gives the level text, its reason and a piece the message must contain. A missing pzobr
// counts as 0 and is refused like a missing name. "..", "/" and "\" in the name are all refused as
// leaving gfx.
TEST(LevelLoader, RefusedLevelsGiveAMessageAndNoLevel) {
    const struct {
        const char* why;
        std::string text;
        const char* reasonPart;
    } cases[] = {
        {"pocet above 65", std::string("[vlastnosti]\npocet=66\n") + kPictureLines, "pocet = 66"},
        {"negative pocet", std::string("[vlastnosti]\npocet=-1\n") + kPictureLines, "pocet = -1"},
        {"width beyond 16 bits", std::string("[vlastnosti]\npocet=1\n") + kPictureLines + "[1]\nwidth=40000\n", "width objektu 1"},
        {"left beyond 16 bits", std::string("[vlastnosti]\n") + kPictureLines + "[0]\nleft=-40000\n", "left objektu 0"},
        {"far edge beyond 16 bits", std::string("[vlastnosti]\n") + kPictureLines + "[0]\nleft=32000\nwidth=765\n", "objekt 0"},
        {"no picture name", "[vlastnosti]\npocet=0\n", "chybí jméno"},
        {"pzobr of 0", "[vlastnosti]\nobr=bg.png\n", "chybí jméno"},
        {"negative pzobr", "[vlastnosti]\nobr=bg.png\npzobr=-2\n", "záporná"},
        {"picture missing", "[vlastnosti]\nobr=nic.png\npzobr=7\n", "gfx/nic.png"},
        {"picture not a picture", "[vlastnosti]\nobr=bad.png\npzobr=7\n", "gfx/bad.png"},
        {"name leaving gfx by ..", "[vlastnosti]\nobr=../data/x.kel\npzobr=14\n", "mimo složku gfx"},
        {"name with a folder", "[vlastnosti]\nobr=sub/bg.png\npzobr=10\n", "mimo složku gfx"},
        {"name with a backslash", "[vlastnosti]\nobr=..\\bg.png\npzobr=9\n", "mimo složku gfx"},
    };
    for (const auto& c : cases) {
        LevelFolder d;
        // A text file named bad.png goes into every case's folder, so the "not a picture" case
        // finds a file that exists but cannot be read as a picture.
        std::ofstream((d.root / "gfx/bad.png").string()) << "not a picture";
        const std::string path = d.level(c.text);
        const auto r = match::nacti(path, d.folder());
        EXPECT_FALSE(r.ok) << c.why;
        EXPECT_FALSE(r.level) << c.why;
        EXPECT_TRUE(r.picturePath.empty()) << c.why;
        // rfind with position 0 is a starts-with check: every refusal begins with the same
        // sentence naming the level's path.
        EXPECT_EQ(r.message.rfind("Úroveň „" + path + "“ nelze načíst: ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(c.reasonPart), std::string::npos) << c.why << ": " << r.message;
    }
}

TEST(LevelLoader, MissingLevelFileIsRefused) {
    LevelFolder d;
    const std::string path = (d.root / "data/nothing.kel").string();
    const auto r = match::nacti(path, d.folder());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.level);
    // Even with no file to read, the message still names the path that was asked for.
    EXPECT_NE(r.message.find(path), std::string::npos);
}

TEST(LevelLoader, ShippedLevelsLoad) {
    for (const char* name : {"icybridge", "oldfarm"}) {
        const std::string root = KELOVE_SOURCE_DIR;
        const auto r = match::nacti(root + "/data/" + name + ".kel", root);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.level->name, name);
        // The pickup is drawn at object 16, so a level worth shipping has one there.
        EXPECT_GE(r.level->objectCount, 16) << name;
        ASSERT_TRUE(r.level->background) << name;
        EXPECT_EQ(r.level->background->width(), 799) << name;
        // A pixel near the middle of the field is not black, so the shipped picture covers more
        // than the top-left corner.
        EXPECT_NE(r.level->background->at(400, 266), 0u) << name;
    }
}

TEST(LevelLoader, TheTextInMemoryReadsLikeTheFileAndTheLoaderIsAskedForThePicture) {
    // CRLF line ends are read like plain newlines. pocet=1 reads objects 0 and 1.
    const std::string text = "[vlastnosti]\r\npocet=1\r\nobr=pozadi.png\r\npzobr=10\r\n"
                             "[0]\r\ntag=z\r\nleft=5\r\ntop=6\r\nwidth=7\r\nheight=8\r\n"
                             "[1]\r\ntag=b\r\nleft=50\r\ntop=60\r\nwidth=70\r\nheight=80\r\n";
    std::vector<std::string> asked;
    // A loader that records each path it is asked for and returns a 2 x 2 grey picture. No file is
    // touched.
    auto loader = [&](const std::string& path, std::string*) {
        asked.push_back(path);
        return std::optional<platform::Surface>(platform::Surface(2, 2, platform::rgb(9, 9, 9)));
    };
    const auto r = match::nactiZTextu(text, "x.kel", "/hra", loader);
    ASSERT_TRUE(r);
    // The picture path is the root, then /gfx/, then the name: the loader is asked for it exactly
    // once.
    EXPECT_EQ(asked, std::vector<std::string>{"/hra/gfx/pozadi.png"});
    const match::Level& level = *r.level;
    EXPECT_EQ(level.objectCount, 1);
    EXPECT_EQ(level.objects[1].tag, 'b');
    EXPECT_EQ(level.objects[1].height, 80);
    ASSERT_TRUE(level.background);
    EXPECT_EQ(level.background->at(1, 1), platform::rgb(9, 9, 9));
    // (2, 2) lies just outside the 2 x 2 picture, so it shows the black fill.
    EXPECT_EQ(level.background->at(2, 2), platform::rgb(0, 0, 0));  // the rest of the field

    // Without a loader the file alone is checked: objects read, no background.
    const auto plain = match::nactiZTextu(text, "x.kel", "/hra", match::PictureLoader());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.level->objects[0].left, 5);
    EXPECT_FALSE(plain.level->background);
    // and a bad name is refused all the same
    EXPECT_FALSE(match::nactiZTextu("[vlastnosti]\nobr=../x.png\npzobr=8\n", "y.kel", "", {}));
}
