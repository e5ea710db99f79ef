// The profile-file rules as tables: what a read gives for a file's text, and what a
// section write leaves in the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/profile_file.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Each test gets its own empty folder under the system temp folder, named by the random seed and
// the test's name so runs and tests do not collide. It is removed first in case an earlier run
// left it behind.
class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kelove-profile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes in binary, so "\r\n", a lone "\r" and zero bytes reach the file unchanged; writing
    // the same name again overwrites it.
    std::string file(const std::string& name, const std::string& text) {
        const std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // Reads in binary, so line ends are compared byte for byte.
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Used after writes to prove that no temporary file was left beside the target.
    std::vector<std::string> dirListing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

}  // namespace

// Each row is run twice, on the file and on the same text in memory, and both must give `want`.
TEST_F(ProfileFile, StringReadRules) {
    struct Case {
        const char* rule;
        std::string text;
        const char* section;
        const char* key;
        // The answer holds at most bufferSize - 1 bytes: 4 gives "abc", 2 gives "m", and 1 or 0
        // give nothing.
        int bufferSize;
        const char* want;  // the default is "def"
    };
    // Points in the table that are easy to misread: a header's name runs from "[" to the last "]"
    // on the line, so "[a]x]" names "a]x"; a second header that matches an earlier one
    // case-insensitively is never entered, so its keys are not found; only one matching outer pair
    // of quotes is removed; and the cut by bufferSize counts bytes, so a two-byte UTF-8 character
    // can be split.
    const Case cases[] = {
        {"plain value", "[a]\r\nk=v\r\n", "a", "k", 100, "v"},
        {"section and key ignore ASCII case", "[NaStAv]\nSOUBOR=x\n", "nastav", "soubor", 100, "x"},
        {"value keeps its case", "[a]\nk=MiXeD\n", "a", "k", 100, "MiXeD"},
        {"LF line ends", "[a]\nk=v\n[b]\nk=w\n", "b", "k", 100, "w"},
        {"CRLF line ends", "[a]\r\nk=v\r\n[b]\r\nk=w\r\n", "b", "k", 100, "w"},
        {"last line without line end", "[a]\nk=v", "a", "k", 100, "v"},
        {"blanks around names and value", "  [ a ]  \n \t k \t=  \t v v \t \n", "a", "k", 100, "v v"},
        {"caller's names lose spaces", "[a]\nk=v\n", " a ", " k ", 100, "v"},
        {"double quotes removed", "[a]\nk=\" v \"\n", "a", "k", 100, " v "},
        {"single quotes removed", "[a]\nk='v'\n", "a", "k", 100, "v"},
        {"only the outer pair", "[a]\nk=''v''\n", "a", "k", 100, "'v'"},
        {"unmatched quotes kept", "[a]\nk=\"v'\n", "a", "k", 100, "\"v'"},
        {"a lone quote kept", "[a]\nk=\"\n", "a", "k", 100, "\""},
        {"first key wins", "[a]\nk=1\nK=2\n", "a", "k", 100, "1"},
        {"first section wins", "[a]\nx=1\n[A]\nk=2\n", "a", "k", 100, "def"},
        {"key of another section", "[a]\nj=1\n[b]\nk=2\n", "a", "k", 100, "def"},
        {"key before any section", "k=1\n[a]\n", "a", "k", 100, "def"},
        {"missing section", "[a]\nk=1\n", "b", "k", 100, "def"},
        {"missing key", "[a]\nk=1\n", "a", "j", 100, "def"},
        {"empty value is a value", "[a]\nk=\n", "a", "k", 100, ""},
        {"line without '=' ignored", "[a]\nk\nk=v\n", "a", "k", 100, "v"},
        {"comment line ignored", "[a]\n;k=1\nk=2\n", "a", "k", 100, "2"},
        {"a key asked with ';' is a comment", "[a]\n;k=1\n", "a", ";k", 100, "def"},
        {"';' inside a value kept", "[a]\nk=1;2\n", "a", "k", 100, "1;2"},
        {"'=' inside a value kept", "[a]\nk=a=b\n", "a", "k", 100, "a=b"},
        {"section name runs to the last ']'", "[a]x]\nk=v\n", "a]x", "k", 100, "v"},
        {"so the first ']' does not end it", "[a]x]\nk=v\n", "a", "k", 100, "def"},
        {"text after the last ']' is not the name", "[a] ; pozn\nk=v\n", "a", "k", 100, "v"},
        {"'[' without ']' opens no section", "[a\nk=v\n", "a", "k", 100, "def"},
        {"and keeps the lines in the one before", "[b]\n[a\nk=v\n", "b", "k", 100, "v"},
        {"caller's names lose tabs", "[a]\nk=v\n", "\ta \t", "\t k\t", 100, "v"},
        {"CR alone ends lines", "[a]\rj=1\rk=v\r[b]\rk=w\r", "a", "k", 100, "v"},
        {"CR alone, next section", "[a]\rj=1\rk=v\r[b]\rk=w", "b", "k", 100, "w"},
        {"CR line ends mixed with others", "[a]\r\nj=1\rk=v\n", "a", "k", 100, "v"},
        {"UTF-16 LE with its mark", std::string("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22),
         "a", "k", 100, "\xC3\xA9"},
        {"UTF-16 BE with its mark", std::string("\xFE\xFF\0[\0a\0]\0\n\0k\0=\x01\x0D", 16), "a", "k", 100,
         "\xC4\x8D"},
        {"UTF-16 surrogate pair", std::string("\xFF\xFE[\0a\0]\0\n\0k\0=\0\x3D\xD8\x00\xDE", 18), "a", "k",
         100, "\xF0\x9F\x98\x80"},
        {"UTF-16 broken halves replaced", std::string("\xFF\xFE[\0a\0]\0\n\0k\0=\0\x00\xDEx\0\x3D\xD8y", 21),
         "a", "k", 100, "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"section names are not prefixes", "[ab]\nk=v\n", "a", "k", 100, "def"},
        {"cut to the buffer", "[a]\nk=abcdef\n", "a", "k", 4, "abc"},
        {"buffer of one holds nothing", "[a]\nk=abc\n", "a", "k", 1, ""},
        {"buffer of zero holds nothing", "[a]\nk=abc\n", "a", "k", 0, ""},
        {"two-byte buffer keeps one character", "[0]\ntag=mb\n", "0", "tag", 2, "m"},
        {"UTF-8 passes through", "[a]\nk=Kelové čř\n", "a", "k", 100, "Kelové čř"},
        {"UTF-8 cut by bytes", "[a]\nk=\xC3\xA9x\n", "a", "k", 2, "\xC3"},
        {"byte-order mark before the first section", "\xEF\xBB\xBF[a]\nk=v\n", "a", "k", 100, "v"},
        {"zero byte ends the answer", std::string("[a]\nk=ab\0cd\n", 12), "a", "k", 100, "ab"},
        {"empty section name", "[]\nk=v\n", "", "k", 100, "v"},
    };
    // The same file name is written for each row, so no row sees an earlier one's text.
    for (const Case& c : cases) {
        const std::string p = file("t.ini", c.text);
        EXPECT_EQ(getPrivateProfileString(c.section, c.key, "def", c.bufferSize, p), c.want) << c.rule;
        // The text held in memory reads the same as the file.
        EXPECT_EQ(profileStringFromText(c.text, c.section, c.key, "def", c.bufferSize), c.want) << c.rule;
    }
}

// With no readable file, the default is the answer: its trailing blanks are removed but its
// leading ones stay, and it is cut to the buffer like a read value, so "default" with 4 gives
// "def". A folder path counts as no file.
TEST_F(ProfileFile, DefaultRules) {
    const std::string missing = (dir_ / "none.ini").string();
    EXPECT_EQ(getPrivateProfileString("a", "k", "def", 100, missing), "def");
    EXPECT_EQ(getPrivateProfileString("a", "k", "  de f  ", 100, missing), "  de f");  // trailing spaces go
    EXPECT_EQ(getPrivateProfileString("a", "k", "default", 4, missing), "def");
    EXPECT_EQ(getPrivateProfileInt("a", "k", 77, missing), 77);
    EXPECT_EQ(getPrivateProfileInt("a", "k", -3, dir_.string()), -3);  // a folder is no file
}

// The table shows that a value is trimmed and unquoted first, then read as an optional sign and
// digits up to the first other character. "0x" in lower case starts hex, while "0X10" stops after
// the 0. A leading zero is not octal. An empty value gives the default 99, but text with no digits
// gives 0. Values out of range are clamped to the int limits.
TEST_F(ProfileFile, IntegerReadRules) {
    struct Case {
        const char* value;
        int want;  // the default is 99
    };
    const Case cases[] = {
        {"160", 160},        {"0", 0},          {"-5", -5},          {"+7", 7},
        {"55zz", 55},        {"abc", 0},        {"-", 0},            {"0x1F", 31},
        {"0xff", 255},       {"0X10", 0},       {"0x", 0},           {"010", 10},
        {"  42  ", 42},      {"'12'", 12},      {"\"-3\"", -3},      {"", 99},
        {"   ", 99},         {"\"\"", 99},      {"1 2", 1},          {"3.9", 3},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        // Each value is placed as key n of section s in a CRLF file.
        const std::string p = file("n.ini", std::string("[s]\r\nn=") + c.value + "\r\n");
        EXPECT_EQ(getPrivateProfileInt("s", "n", 99, p), c.want) << "value \"" << c.value << '"';
    }
}

// Every row writes the same two entries into "nastav". The result is checked on disk and in
// memory, and no temporary file may be left behind.
TEST_F(ProfileFile, WriteReplacesTheSectionInPlaceAndKeepsTheRest) {
    struct Case {
        const char* rule;
        std::string before;
        std::string after;
    };
    const std::vector<std::string> entries = {"zvuk=1", "soubor="};
    // The table shows that new lines take the file's own line ends, and CRLF when the file has
    // none. The old lines of the section, comments included, are replaced, and the blank line
    // before the next header survives. A line "[x" without "]" belongs to the section, so it is
    // replaced too. "[nastav]]" names a different section, so "nastav" is appended.
    const Case cases[] = {
        {"replaced in place, others byte for byte",
         "; top comment\r\n[posledhra]\r\nkolo=2\r\n\r\n[nastav]\r\nzvuk=0\r\nhvol=9\r\n;note\r\n\r\n[x]\r\n  odd line  \r\n",
         "; top comment\r\n[posledhra]\r\nkolo=2\r\n\r\n[nastav]\r\nzvuk=1\r\nsoubor=\r\n\r\n[x]\r\n  odd line  \r\n"},
        {"header keeps its own spelling", "[ NASTAV ]\nzvuk=0\n", "[ NASTAV ]\nzvuk=1\nsoubor=\n"},
        {"LF file stays LF, missing section appended",
         "[posledhra]\nkolo=1\n", "[posledhra]\nkolo=1\n[nastav]\nzvuk=1\nsoubor=\n"},
        {"last line without line end", "[a]\nk=v", "[a]\nk=v\n[nastav]\nzvuk=1\nsoubor=\n"},
        {"header on the last line", "[nastav]", "[nastav]\r\nzvuk=1\r\nsoubor=\r\n"},
        {"empty file", "", "[nastav]\r\nzvuk=1\r\nsoubor=\r\n"},
        {"only the first copy of a section", "[nastav]\nzvuk=0\n[nastav]\nzvuk=5\n",
         "[nastav]\nzvuk=1\nsoubor=\n[nastav]\nzvuk=5\n"},
        {"section at the end", "[a]\r\n[nastav]\r\nold=1\r\n", "[a]\r\n[nastav]\r\nzvuk=1\r\nsoubor=\r\n"},
        {"CR file stays CR", "[a]\rk=1\r[nastav]\rzvuk=0\r[b]\r", "[a]\rk=1\r[nastav]\rzvuk=1\rsoubor=\r[b]\r"},
        {"'[' without ']' is a line of the section", "[nastav]\n[x\nzvuk=0\n[b]\n",
         "[nastav]\nzvuk=1\nsoubor=\n[b]\n"},
        {"header to the last ']'", "[nastav]]\nzvuk=0\n", "[nastav]]\nzvuk=0\n[nastav]\nzvuk=1\nsoubor=\n"},
    };
    for (const Case& c : cases) {
        const std::string p = file("game.ini", c.before);
        // ASSERT ends the whole test on the first failing write, not only this row.
        ASSERT_TRUE(writePrivateProfileSection("nastav", entries, p)) << c.rule;
        EXPECT_EQ(slurp(p), c.after) << c.rule;
        EXPECT_EQ(rewriteProfileSection(c.before, "nastav", entries), c.after) << c.rule << " (in memory)";
        EXPECT_EQ(dirListing(), std::vector<std::string>{"game.ini"}) << c.rule << ": temporary file left";
    }
}

// The first write creates the file with CRLF line ends. The second appends a new section. The
// third replaces "nastav" where it stands, so it stays first. Backslashes and spaces in a value
// are kept as written.
TEST_F(ProfileFile, WriteCreatesAMissingFileAndReadsBack) {
    const std::string p = (dir_ / "game.ini").string();
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"zvuk=1", "limit=160", "soubor=C:\\hudba\\a b.mp3"}, p));
    ASSERT_TRUE(writePrivateProfileSection("posledhra", {"kolo=2", "mod=3"}, p));
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"zvuk=0", "limit=99", "soubor=x"}, p));
    EXPECT_EQ(slurp(p), "[nastav]\r\nzvuk=0\r\nlimit=99\r\nsoubor=x\r\n[posledhra]\r\nkolo=2\r\nmod=3\r\n");
    EXPECT_EQ(getPrivateProfileInt("posledhra", "mod", 2, p), 3);
    EXPECT_EQ(getPrivateProfileString("nastav", "soubor", "", 500, p), "x");
}

TEST_F(ProfileFile, AUtf16FileIsReadAndStaysReadableAfterAWrite) {
    // Notepad's "Unicode": UTF-16 little-endian with its mark, CRLF line ends.
    auto utf16 = [](const std::string& ascii) {
        // Prefixes the UTF-16 little-endian mark and widens each ASCII byte by a zero high byte;
        // only ASCII input gives correct text.
        std::string out = "\xFF\xFE";
        for (char c : ascii) out += std::string{c, '\0'};
        return out;
    };
    const std::string p = file("game.ini", utf16("[posledhra]\r\nkolo=2\r\n[nastav]\r\nzvuk=0\r\n"));
    EXPECT_EQ(getPrivateProfileInt("posledhra", "kolo", 1, p), 2);
    EXPECT_EQ(getPrivateProfileInt("nastav", "zvuk", 1, p), 0);
    // The write reads the UTF-16 file and rewrites it. The expected bytes below show the mark
    // swapped for the UTF-8 one and CRLF kept.
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"zvuk=1", "soubor=hudba č.mp3"}, p));
    // Written back as UTF-8 with the UTF-8 mark, its line ends and other sections kept.
    EXPECT_EQ(slurp(p), "\xEF\xBB\xBF[posledhra]\r\nkolo=2\r\n[nastav]\r\nzvuk=1\r\nsoubor=hudba č.mp3\r\n");
    EXPECT_EQ(getPrivateProfileInt("posledhra", "kolo", 1, p), 2);
    EXPECT_EQ(getPrivateProfileString("nastav", "soubor", "", 100, p), "hudba č.mp3");
}

// A path with non-ASCII letters must work for two writes and a read, and afterwards the folder
// must hold only the one file.
TEST_F(ProfileFile, UtfEightNamesAreFoundAndReplaced) {
    // Names are UTF-8 everywhere in the game; on Windows they reach the file system as
    // wide characters, so a player's folder with Czech letters must work.
    fs::create_directories(dir_ / u8"Hry Jiří");
    const std::string p = (dir_ / u8"Hry Jiří" / u8"nastavení.ini").string();
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"limit=7"}, p));
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"limit=8"}, p));
    EXPECT_EQ(getPrivateProfileInt("nastav", "limit", 0, p), 8);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_ / u8"Hry Jiří")) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"nastavení.ini"});
}

TEST_F(ProfileFile, WriteKeepsEachEntryOnOneLine) {
    // A value that holds a line break must not be able to start a section of its own.
    const std::string p = (dir_ / "game.ini").string();
    // The first entry is cut at its first line break, so only "soubor=a" is written and no
    // "[posledhra]" section appears. The empty entry writes no line.
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"soubor=a\r\n[posledhra]\r\nmod=1", "", "zvuk=1"}, p));
    EXPECT_EQ(slurp(p), "[nastav]\r\nsoubor=a\r\nzvuk=1\r\n");
    // The section never came into being, so the default 2 comes back.
    EXPECT_EQ(getPrivateProfileInt("posledhra", "mod", 2, p), 2);
}

// A missing parent folder is not created: the write fails and the test folder stays empty.
TEST_F(ProfileFile, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    const fs::path p = dir_ / "data" / "game.ini";
    EXPECT_FALSE(writePrivateProfileSection("nastav", {"zvuk=1"}, p.string()));
    EXPECT_FALSE(fs::exists(dir_ / "data"));
    EXPECT_TRUE(dirListing().empty());
    // A target that is a folder cannot be replaced either.
    fs::create_directories(dir_ / "game.ini");
    EXPECT_FALSE(writePrivateProfileSection("nastav", {"zvuk=1"}, (dir_ / "game.ini").string()));
    EXPECT_EQ(dirListing(), std::vector<std::string>{"game.ini"});
}

// A 200000-byte value read with a 1 MiB buffer must come back as at least 60000 bytes, all 'x'.
// The section after it must still be found, and a write elsewhere must copy the long line whole.
TEST_F(ProfileFile, LongLinesAreReadCutAndCopiedWhole) {
    const std::string longValue(200000, 'x');
    const std::string text = "[a]\nk=" + longValue + "\n[nastav]\nzvuk=0\n";
    const std::string p = file("game.ini", text);
    const std::string got = getPrivateProfileString("a", "k", "", 1 << 20, p);
    EXPECT_GE(got.size(), 60000u);
    EXPECT_EQ(got.find_first_not_of('x'), std::string::npos);
    EXPECT_EQ(getPrivateProfileInt("nastav", "zvuk", 5, p), 0);
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"zvuk=1"}, p));
    EXPECT_EQ(slurp(p), "[a]\nk=" + longValue + "\n[nastav]\nzvuk=1\n");
}

TEST_F(ProfileFile, WriteKeepsThePermissionsOfTheFile) {
    const std::string p = file("game.ini", "[nastav]\nzvuk=0\n");
    // Owner read and write only, so the check below shows that the mode survives the write.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writePrivateProfileSection("nastav", {"zvuk=1"}, p));
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

#ifdef __linux__
// The profile path is a symlink to an endless device: reads must give their defaults and the write
// must fail, instead of reading for ever.
TEST_F(ProfileFile, OnlyPlainFilesAreRead) {
    // A profile path that leads to an endless device must not read for ever.
    const fs::path link = dir_ / "game.ini";
    fs::create_symlink("/dev/zero", link);
    EXPECT_EQ(getPrivateProfileInt("nastav", "zvuk", 4, link.string()), 4);
    EXPECT_EQ(getPrivateProfileString("nastav", "soubor", "d", 10, link.string()), "d");
    EXPECT_FALSE(writePrivateProfileSection("nastav", {"zvuk=1"}, link.string()));
}
#endif
