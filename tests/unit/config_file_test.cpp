// game.ini: defaults, the exact lines a save writes, line-end styles, long music paths and
// hand-edited values out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "net/protocol.h"
#include "net/session_core.h"
#include "toolkit/keys.h"
#include "shell/config_file.h"

namespace fs = std::filesystem;
using namespace shell;

namespace {

// Each test works in a fresh temp folder with a "data" subfolder, and path is whatever configPath
// gives for that folder; TearDown removes it all.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kelove_config_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
        path = configPath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Written in binary so "\r\n" reaches the file as given and the CRLF cases really test CRLF.
    void writeRaw(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Drops a trailing '\r' and skips empty lines, so the expected lists ignore line-end style and
    // blank separators.
    std::vector<std::string> nonBlankLines() {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (!l.empty()) lines.push_back(l);
        }
        return lines;
    }

    fs::path dir;
    std::string path;
};

TEST_F(ConfigFile, NoFileGivesTheDefaults) {
    // With no file, every key reads as its default.
    Settings s = readSettings(path);
    EXPECT_EQ(s.zvuk, 1);
    EXPECT_EQ(s.hudba, 0);
    EXPECT_EQ(s.zvol, 50);
    EXPECT_EQ(s.hvol, 50);
    EXPECT_EQ(s.mraky, 1);
    EXPECT_EQ(s.limit, 160);
    EXPECT_EQ(s.soubor, "");
    LastGame g = readLastGame(path);
    EXPECT_EQ(g.kolo, 1);
    EXPECT_EQ(g.mod, 2);
    EXPECT_EQ(g.rstrela, 1);
    EXPECT_FALSE(fs::exists(path)) << "reading must not create the file";
}

// The first save writes [nastav] and then [posledhra], each with its keys in a fixed order; souper
// and obtiznost are written too, although the defaults test does not read them.
TEST_F(ConfigFile, FirstSaveAndFirstStartWriteTheDocumentedLines) {
    ASSERT_TRUE(writeSettings(path, readSettings(path)));
    ASSERT_TRUE(writeLastGame(path, readLastGame(path)));
    std::vector<std::string> expected{"[nastav]", "zvuk=1",  "zvol=50",     "hudba=0",
                                      "hvol=50",  "mraky=1", "limit=160",   "soubor=",
                                      "[posledhra]", "kolo=1", "mod=2",     "rstrela=1",
                                      "souper=0",    "obtiznost=2"};
    EXPECT_EQ(nonBlankLines(), expected);
}

TEST_F(ConfigFile, SaveReplacesTheWholeSectionAndKeepsOthers) {
    // CRLF input with an unknown key "stary" in [nastav]: after the save, "stary" is gone because
    // the whole section is rewritten in the table's key order, while [video] and [posledhra] come
    // back unchanged.
    writeRaw("[video]\r\nscale=2\r\n[nastav]\r\nstary=7\r\nlimit=30\r\nzvuk=0\r\n"
             "[posledhra]\r\nkolo=2\r\n");
    Settings s = readSettings(path);
    EXPECT_EQ(s.limit, 30);
    EXPECT_EQ(s.zvuk, 0);
    s.soubor = "/hudba/pisen.mp3";
    ASSERT_TRUE(writeSettings(path, s));
    std::vector<std::string> expected{"[video]",  "scale=2", "[nastav]",   "zvuk=0",
                                      "zvol=50",  "hudba=0", "hvol=50",    "mraky=1",
                                      "limit=30", "soubor=/hudba/pisen.mp3", "[posledhra]",
                                      "kolo=2"};
    EXPECT_EQ(nonBlankLines(), expected);
    EXPECT_EQ(readSettings(path).soubor, "/hudba/pisen.mp3");
}

// Each style is written in turn; soubor loses its leading and trailing spaces but keeps the space
// inside "/a b".
TEST_F(ConfigFile, ReadsBothLineEndStylesAndTrimsTheMusicPath) {
    for (const char* eol : {"\n", "\r\n"}) {
        std::string e = eol;
        writeRaw("[nastav]" + e + "zvuk=0" + e + "zvol=7" + e + "limit=3" + e +
                 "soubor=  /a b/c.wav  " + e + "[posledhra]" + e + "kolo=2" + e + "mod=3" + e +
                 "rstrela=0" + e);
        Settings s = readSettings(path);
        EXPECT_EQ(s.zvuk, 0);
        EXPECT_EQ(s.zvol, 7);
        EXPECT_EQ(s.limit, 3);
        EXPECT_EQ(s.soubor, "/a b/c.wav") << "with line ends " << (e.size() == 2 ? "CRLF" : "LF");
        LastGame g = readLastGame(path);
        EXPECT_EQ(g.kolo, 2);
        EXPECT_EQ(g.mod, 3);
        EXPECT_EQ(g.rstrela, 0);
    }
}

TEST_F(ConfigFile, LongMusicPathComesBackCutTo499Characters) {
    Settings s;
    // 1 + 520 + 4 = 525 characters are saved; the read returns only the first 499.
    s.soubor = "/" + std::string(520, 'h') + ".mp3";
    ASSERT_TRUE(writeSettings(path, s));
    EXPECT_EQ(readSettings(path).soubor, s.soubor.substr(0, 499));
}

TEST_F(ConfigFile, LineBreakInMusicPathCannotAddKeys) {
    Settings s;
    // The newline in soubor must not turn "limit=5" into a key of its own.
    s.soubor = "/x.mp3\nlimit=5";
    ASSERT_TRUE(writeSettings(path, s));
    Settings back = readSettings(path);
    // limit keeps its default 160, and the file holds 8 non-blank lines: the header and the seven
    // [nastav] keys.
    EXPECT_EQ(back.limit, 160);
    EXPECT_EQ(nonBlankLines().size(), 8u);
}

// Each case writes a one-line section and reads one field through a member pointer: volumes are
// clamped (250 to 100, -5 to 0), limit falls back to 160 for 0 or 1000 while 999 is kept, and mod
// falls back to 3 (not its default 2) for 0 and 7.
TEST_F(ConfigFile, HandEditedValuesAreBroughtIntoRange) {
    struct Case {
        const char* line;
        int Settings::*field;
        int expected;
    };
    const Case settingsCases[] = {
        {"zvuk=2", &Settings::zvuk, 1},        {"mraky=70000", &Settings::mraky, 1},
        {"hudba=0", &Settings::hudba, 0},      {"zvol=250", &Settings::zvol, 100},
        {"hvol=-5", &Settings::hvol, 0},       {"zvol=99999", &Settings::zvol, 100},
        {"limit=0", &Settings::limit, 160},    {"limit=1000", &Settings::limit, 160},
        {"limit=65537", &Settings::limit, 160}, {"limit=999", &Settings::limit, 999},
        {"limit=abc", &Settings::limit, 160},
    };
    for (const auto& c : settingsCases) {
        // Each case overwrites the whole file, so the earlier cases leave nothing behind.
        writeRaw(std::string("[nastav]\n") + c.line + "\n");
        EXPECT_EQ(readSettings(path).*c.field, c.expected) << c.line;
    }
    struct GameCase {
        const char* line;
        int LastGame::*field;
        int expected;
    };
    const GameCase gameCases[] = {
        {"kolo=0", &LastGame::kolo, 1},       {"kolo=3", &LastGame::kolo, 1},
        {"kolo=2", &LastGame::kolo, 2},       {"mod=0", &LastGame::mod, 3},
        {"mod=7", &LastGame::mod, 3},         {"mod=1", &LastGame::mod, 1},
        {"rstrela=5", &LastGame::rstrela, 1}, {"rstrela=0", &LastGame::rstrela, 0},
        {"souper=1", &LastGame::souper, 1},   {"souper=2", &LastGame::souper, 0},
        {"obtiznost=3", &LastGame::obtiznost, 3}, {"obtiznost=0", &LastGame::obtiznost, 2},
    };
    for (const auto& c : gameCases) {
        writeRaw(std::string("[posledhra]\n") + c.line + "\n");
        EXPECT_EQ(readLastGame(path).*c.field, c.expected) << c.line;
    }
}

TEST_F(ConfigFile, TheTablesMatchTheRecordDefaults) {
    // The record's member defaults and the table's defaults must never drift apart: the
    // first is what a fresh screen shows, the second what a missing key reads as.
    Settings s;
    // Each table entry carries the key name, a member pointer and its default, and every entry is
    // checked.
    for (const auto& k : settingsKeys()) EXPECT_EQ(s.*k.field, k.def) << k.key;
    LastGame g;
    for (const auto& k : lastGameKeys()) EXPECT_EQ(g.*k.field, k.def) << k.key;
    NetSettings n;
    for (const auto& k : netKeys()) EXPECT_EQ(n.*k.field, k.def) << k.key;
    // And the network's own defaults and limits are the ones the file offers.
    EXPECT_EQ(n.port, net::kDefaultPort);
    EXPECT_EQ(n.zpozdeni, net::SessionConfig{}.inputDelay);
    EXPECT_EQ(n.rollback, net::SessionConfig{}.maxRollback);
    // netKeys is indexed by position, so zpozdeni must stay second and rollback third in the
    // table.
    EXPECT_EQ(netKeys()[1].hi, net::kMaxInputDelay);
    EXPECT_EQ(netKeys()[2].hi, net::kMaxRollbackLimit);
}

TEST_F(ConfigFile, NetSettingsRoundTripAndComeBackIntoRange) {
    // With no file yet, port reads as 29478.
    EXPECT_EQ(readNetSettings(path).port, 29478) << "no file";
    // [posledhra] is written first, so [sit] follows it in the expected lines.
    ASSERT_TRUE(writeLastGame(path, LastGame{}));
    // The braces fill port, zpozdeni and rollback in that order.
    ASSERT_TRUE(writeNetSettings(path, {31000, 0, 15}));
    std::vector<std::string> expected{"[posledhra]", "kolo=1", "mod=2", "rstrela=1", "souper=0", "obtiznost=2",
                                      "[sit]", "port=31000", "zpozdeni=0", "rollback=15"};
    EXPECT_EQ(nonBlankLines(), expected);
    struct Case {
        const char* line;
        int NetSettings::*field;
        int expected;
    };
    // Out-of-range ports (80, 65535) and unparseable ones read as the default 29478 instead of
    // being clamped, while zpozdeni is clamped to 0..10 and rollback to 1..15.
    const Case cases[] = {
        {"port=80", &NetSettings::port, 29478},     {"port=65535", &NetSettings::port, 29478},
        {"port=1024", &NetSettings::port, 1024},    {"port=x", &NetSettings::port, 29478},
        {"zpozdeni=11", &NetSettings::zpozdeni, 10}, {"zpozdeni=-1", &NetSettings::zpozdeni, 0},
        {"rollback=0", &NetSettings::rollback, 1},  {"rollback=99", &NetSettings::rollback, 15},
    };
    for (const auto& c : cases) {
        writeRaw(std::string("[sit]\n") + c.line + "\n");
        EXPECT_EQ(readNetSettings(path).*c.field, c.expected) << c.line;
    }
}

TEST_F(ConfigFile, WriteIntoMissingDataFolderFailsQuietly) {
    // With data removed, both writes must return false, and neither may create the folder again.
    fs::remove_all(dir / "data");
    EXPECT_FALSE(writeSettings(path, Settings{}));
    EXPECT_FALSE(writeLastGame(path, LastGame{}));
    EXPECT_FALSE(fs::exists(dir / "data"));
}

// ---- [ovladani] ---------------------------------------------------------------------------

TEST_F(ConfigFile, ControlsRoundTripAndLeaveTheOtherSectionsAlone) {
    writeRaw("[nastav]\r\nzvuk=0\r\n[posledhra]\r\nkolo=2\r\n");
    play::KeyBindings b;
    // bind takes the player, the action and a key number.
    b.bind(1, match::Action::Fire, 44);   // Space
    b.bind(2, match::Action::Up, 96);     // Keypad 8
    // A controller choice is saved as its id, a space and the name; KeyboardOnly is saved as
    // "klavesnice".
    b.device(1) = {play::DeviceChoice::Kind::Controller, "030000005e040000e002000003090000",
                   "Xbox Wireless Controller"};
    b.device(2).kind = play::DeviceChoice::Kind::KeyboardOnly;
    ASSERT_TRUE(writeControls(path, b));
    // Actions that were not bound are written under their default key names, and [ovladani] goes
    // after the sections already in the file.
    std::vector<std::string> expected{
        "[nastav]", "zvuk=0", "[posledhra]", "kolo=2", "[ovladani]", "modry_nahoru=Up",
        "modry_dolu=Down", "modry_doleva=Left", "modry_doprava=Right", "modry_strelba=Space",
        "zluty_nahoru=Keypad 8", "zluty_dolu=S", "zluty_doleva=A", "zluty_doprava=D",
        "zluty_strelba=Tab",
        "modry_ovladac=030000005e040000e002000003090000 Xbox Wireless Controller",
        "zluty_ovladac=klavesnice"};
    EXPECT_EQ(nonBlankLines(), expected);
    // stderr is captured so the test can show that reading a file the game wrote prints nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(readControls(path), b);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a file the game wrote is clean";
    // And the other sections' own writes leave [ovladani] where it is.
    ASSERT_TRUE(writeSettings(path, Settings{}));
    EXPECT_EQ(readControls(path), b);
}

TEST_F(ConfigFile, BadControlsGetTheirDefaultsWithOneLine) {
    namespace sc = platform::scancode;
    using match::Action;
    struct Case {
        const char* lines;
        std::vector<std::pair<play::Binding, int>> keys;  // bound over the defaults
        const char* said;  // in the stderr line; nullptr: nothing said
    };
    // The cases cover a missing section, an unknown key name, an empty value, Alt and GUI keys, a
    // key given twice (case does not matter: "Space" and "space" clash) and a bad value whose
    // default was already taken by another action.
    const Case cases[] = {
        {"[nastav]\nzvuk=1\n", {}, "no keys in [ovladani]"},
        {"[ovladani]\nmodry_strelba=Pst\nzluty_strelba=Space\n",
         {{{2, Action::Fire}, sc::Space}}, "modry_strelba=Pst"},
        {"[ovladani]\nmodry_strelba=\n", {}, "modry_strelba="},
        // Shift and Ctrl are keys like any other; Alt and GUI are refused, saying why.
        {"[ovladani]\nmodry_strelba=Left Shift\nzluty_strelba=Right Ctrl\nmodry_nahoru=Left Alt\n"
         "zluty_nahoru=Right GUI\n",
         {{{1, Action::Fire}, sc::LeftShift}, {{2, Action::Fire}, sc::RightCtrl}},
         "Alt and GUI are never bound (the game takes Alt+Enter, the system Alt+Tab, Alt+F4 and "
         "the GUI key) modry_nahoru=Left Alt, zluty_nahoru=Right GUI"},
        // Space twice: both get their defaults; the rest as written.
        {"[ovladani]\nmodry_strelba=Space\nzluty_strelba=space\nmodry_nahoru=I\n",
         {{{1, Action::Up}, 12}}, "one key for modry_strelba, zluty_strelba"},
        // A key read takes a default that another action's bad value left it: that one
        // gets the key the first had, so still no key does two things.
        {"[ovladani]\nmodry_nahoru=Delete\nmodry_strelba=??\n",
         {{{1, Action::Up}, sc::Delete}}, "modry_strelba=??"},
    };
    for (const Case& c : cases) {
        writeRaw(c.lines);
        testing::internal::CaptureStderr();
        // The read runs under capture so the test can check the single warning line it prints.
        play::KeyBindings got = readControls(path);
        std::string err = testing::internal::GetCapturedStderr();
        // The expected bindings start from the defaults, and each case's keys are bound over them;
        // then all ten key slots of both players are compared.
        play::KeyBindings want;
        for (auto [binding, key] : c.keys) want.bind(binding.player, binding.action, key);
        for (int p = 1; p <= 2; ++p)
            for (Action a : play::kActions)
                EXPECT_EQ(got.key(p, a), want.key(p, a)) << c.lines << " " << controlKeyName(p, a);
        EXPECT_NE(err.find(c.said), std::string::npos) << c.lines << " said: " << err;
        // However many values are bad, the reader reports them on exactly one line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Once the file is deleted, readControls gives the default bindings and prints nothing.
    fs::remove(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(readControls(path), play::KeyBindings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a first start says nothing";
}

TEST_F(ConfigFile, ControllerChoices) {
    using K = play::DeviceChoice::Kind;
    struct Case {
        const char* text;
        std::optional<play::DeviceChoice> expected;
    };
    const Case cases[] = {
        {"auto", play::DeviceChoice{}},
        {" klavesnice ", play::DeviceChoice{K::KeyboardOnly, "", ""}},
        {"03000000de280000ff11000001000000 Steam Virtual Gamepad",
         play::DeviceChoice{K::Controller, "03000000de280000ff11000001000000",
                             "Steam Virtual Gamepad"}},
        {"03000000de280000ff11000001000000",
         play::DeviceChoice{K::Controller, "03000000de280000ff11000001000000", ""}},
        {"0300 pad", std::nullopt},
        {"", std::nullopt},
    };
    // Each text is parsed on its own: "auto" gives the default choice, the surrounding spaces
    // around "klavesnice" are ignored, the 32-character id may stand alone or be followed by a
    // name, and both the short id in "0300 pad" and an empty text are refused with nullopt.
    for (const Case& c : cases) EXPECT_EQ(parseDeviceChoice(c.text), c.expected) << c.text;
}

}  // namespace
