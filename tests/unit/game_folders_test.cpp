// Where a portable copy and an installed game keep their files: the table of the rules on
// made-up facts, then the facts of real folders and the private folders made for a player.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/game_folders.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using platform::FolderFacts;
using platform::GameFolders;

namespace {

// One row of the rules table: the label SCOPED_TRACE prints on failure, the facts given to
// chooseGameFolders, and the folders it must return.
struct Case {
    const char* name;
    FolderFacts facts;
    GameFolders want;
};

// Facts of an installed game with an absolute home; every other field keeps FolderFacts' default,
// which the rows below treat as XDG unset and no data beside the program.
FolderFacts installedFacts() {
    FolderFacts f;
    f.programFolder = "/opt/k/bin";
    f.installedDataFolder = "/opt/k/share/kelove";
    f.home = "/home/eva";
    return f;
}

// Takes the facts by value, so each row edits its own copy; the rows' lambdas capture nothing and
// so convert to this plain function pointer.
FolderFacts with(FolderFacts f, void (*change)(FolderFacts&)) {
    change(f);
    return f;
}

// Expected result when the XDG homes are unset or unusable: data from the share folder, and
// settings, replays and logs each in a kelove folder under home's .config, .local/share and
// .local/state.
const GameFolders kInstalledDefaults{"/opt/k/share/kelove", "/home/eva/.config/kelove/game.ini",
                                     "/home/eva/.local/share/kelove/replays",
                                     "/home/eva/.local/state/kelove", true};

// Rows give FolderFacts in order: program folder, data beside it, program folder writable,
// installed data folder, home, then the XDG config, data and state homes. A writable copy with its
// data keeps everything beside the program, e.g. /g/build/data/game.ini, even when XDG or an
// installed tree is present.
const Case kCases[] = {
    {"portable copy keeps everything beside the program",
     {"/g/build", true, true, "", "/home/eva", "/x/conf", "/x/data", "/x/state"},
     {"/g/build", "/g/build/data/game.ini", "/g/build/replays", "/g/build", false}},
    {"portable copy beside an installed tree still wins",
     {"/g/build", true, true, "/g/share/kelove", "/home/eva", "", "", ""},
     {"/g/build", "/g/build/data/game.ini", "/g/build/replays", "/g/build", false}},
    {"installed, XDG unset: the usual folders under home", installedFacts(), kInstalledDefaults},
    {"installed, XDG set",
     with(installedFacts(),
          [](FolderFacts& f) {
              // Absolute XDG homes replace the home-based defaults with kelove appended, e.g.
              // /x/conf gives /x/conf/kelove/game.ini.
              f.xdgConfigHome = "/x/conf";
              f.xdgDataHome = "/x/data";
              f.xdgStateHome = "/x/state";
          }),
     {"/opt/k/share/kelove", "/x/conf/kelove/game.ini", "/x/data/kelove/replays",
      "/x/state/kelove", true}},
    {"installed, relative XDG paths are ignored",
     with(installedFacts(),
          [](FolderFacts& f) {
              // All three are relative and so ignored, ~ included since it is not expanded; the
              // result equals the defaults.
              f.xdgConfigHome = "conf";
              f.xdgDataHome = "./data";
              f.xdgStateHome = "~/state";
          }),
     kInstalledDefaults},
    {"installed in a prefix the player may write (root, or ~/.local): still installed",
     with(installedFacts(), [](FolderFacts& f) { f.programFolderWritable = true; }),
     kInstalledDefaults},
    {"read-only portable copy: its own data, the player's files in XDG",
     {"/media/cd", true, false, "", "/home/eva", "", "", ""},
     {"/media/cd", "/home/eva/.config/kelove/game.ini", "/home/eva/.local/share/kelove/replays",
      "/home/eva/.local/state/kelove", true}},
    {"no home and no XDG: nowhere to save, and never beside the shared data",
     with(installedFacts(), [](FolderFacts& f) { f.home = ""; }),
     {"/opt/k/share/kelove", "", "", "", true}},
    {"relative home counts as none",
     with(installedFacts(), [](FolderFacts& f) { f.home = "eva"; }),
     {"/opt/k/share/kelove", "", "", "", true}},
    {"no home but XDG config set: settings kept, the rest not",
     with(installedFacts(),
          [](FolderFacts& f) {
              // With home empty only XDG config is usable, so replays and logs come out empty
              // rather than falling back beside the shared data.
              f.home = "";
              f.xdgConfigHome = "/x/conf";
          }),
     {"/opt/k/share/kelove", "/x/conf/kelove/game.ini", "", "", true}},
    {"no data anywhere: the program's folder, so messages name the missing files there",
     {"/nowhere/bin", false, false, "", "/home/eva", "", "", ""},
     {"/nowhere/bin", "/home/eva/.config/kelove/game.ini", "/home/eva/.local/share/kelove/replays",
      "/home/eva/.local/state/kelove", true}},
};

// Field-by-field checks make a failure name the field that differs.
TEST(GameFolders, RulesTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const GameFolders got = platform::chooseGameFolders(c.facts);
        EXPECT_EQ(got.dataRoot, c.want.dataRoot);
        EXPECT_EQ(got.settingsFile, c.want.settingsFile);
        EXPECT_EQ(got.replaysFolder, c.want.replaysFolder);
        EXPECT_EQ(got.logFolder, c.want.logFolder);
        EXPECT_EQ(got.installed, c.want.installed);
    }
}

#ifndef _WIN32
// Each test works in a fresh folder under the system temporary folder, removed with its contents
// in TearDown.
class GameFoldersOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("kelove_folders_" + std::to_string(std::random_device{}()));
        fs::create_directories(root);
    }
    void TearDown() override {
        fs::remove_all(root);
    }
    fs::path root;
};

// The share folder is found beside a relocated prefix, through "..".
TEST_F(GameFoldersOnDisk, FindsTheInstalledShareFolderFromTheProgram) {
    // Only bin and share/kelove/data exist, so the facts gathered from bin must show no data
    // beside it and reach share/kelove through the parent prefix.
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/kelove/data");
    const FolderFacts facts = platform::gatherFolderFacts((root / "prefix/bin").string());
    EXPECT_FALSE(facts.dataBesideProgram);
    EXPECT_EQ(facts.installedDataFolder, (root / "prefix/share/kelove").string());
}

TEST_F(GameFoldersOnDisk, DataBesideAWritableProgramIsPortable) {
    // A data folder directly inside a writable program folder marks a portable copy, and no
    // installed share folder is reported.
    fs::create_directories(root / "game/data");
    const FolderFacts facts = platform::gatherFolderFacts((root / "game").string());
    EXPECT_TRUE(facts.dataBesideProgram);
    EXPECT_TRUE(facts.programFolderWritable);
    EXPECT_TRUE(facts.installedDataFolder.empty());
}

TEST_F(GameFoldersOnDisk, PrivateFoldersAreMadeForTheOwnerOnly) {
    // None of home, .config or kelove exists yet, so one call must create all three levels.
    const fs::path target = root / "home/.config/kelove";
    std::string error;
    ASSERT_TRUE(platform::makePrivateFolders(target.string(), error)) << error;
    for (const fs::path& p : {root / "home", root / "home/.config", target}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        // 077 masks the group and other permission bits; every created level must have them clear,
        // not just the last.
        EXPECT_EQ(st.st_mode & 077, 0u) << p << " is open to others";
    }
    // Existing folders are left as they are, and a second call succeeds.
    EXPECT_TRUE(platform::makePrivateFolders(target.string(), error)) << error;
}

TEST_F(GameFoldersOnDisk, AFileInTheWayIsReported) {
    // Creates home, then a plain file named .config in it, where makePrivateFolders needs a
    // folder.
    fs::create_directories(root / "home");
    { std::FILE* f = std::fopen((root / "home/.config").c_str(), "w"); std::fclose(f); }
    std::string error;
    EXPECT_FALSE(platform::makePrivateFolders((root / "home/.config/kelove").string(), error));
    // The error text must name the path that blocked the call.
    EXPECT_NE(error.find(".config"), std::string::npos) << error;
}
#endif

}  // namespace
