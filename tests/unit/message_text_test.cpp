// Message box texts broken into lines that keep the box on a 1024 x 768 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/message_text.h"

namespace {

using platform::wrapMessageText;

// Splits on '\n' only, so a '\r' would stay inside a line. A trailing newline yields an empty last
// piece; "a\nb" gives {"a", "b"}.
std::vector<std::string> lines(const std::string& s) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t end; (end = s.find('\n', from)) != std::string::npos; from = end + 1)
        out.push_back(s.substr(from, end - from));
    out.push_back(s.substr(from));
    return out;
}

// Characters, not bytes: a Czech letter is one.
std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx. Counting only the bytes that are not
    // continuation bytes counts characters: "ž" is two bytes but one character.
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// With 8 columns, "ab/cd ef/gh" could break after "/" or at the space. The space is the last
// chance within 8 characters, so the break falls there, and the space itself is dropped.
TEST(MessageText, BreaksLinesAtSeparatorsSpacesOrAnywhere) {
    const struct {
        const char* name;
        std::string text;
        std::size_t columns;
        std::vector<std::string> expected;
    } cases[] = {
        {"short text stays", "Opravdu chcete ukončit Kely ?", 40, {"Opravdu chcete ukončit Kely ?"}},
        {"a path after its separators", "/home/hráč/hudba/bitva.mp3", 12,
         {"/home/hráč/", "hudba/", "bitva.mp3"}},
        {"Windows separators too", "C:\\Hry\\Kelove\\hudba.mp3", 10, {"C:\\Hry\\", "Kelove\\", "hudba.mp3"}},
        {"words at spaces, the space goes", "jedna dva tři čtyři", 9, {"jedna dva", "tři čtyři"}},
        {"the last chance that fits wins", "ab/cd ef/gh", 8, {"ab/cd", "ef/gh"}},
        {"an over-long word is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"cut between characters, not bytes", "žžžžž", 2, {"žž", "žž", "ž"}},
        {"the text's own breaks stay", "první\r\ndruhý řádek", 6, {"první", "druhý", "řádek"}},
    };
    // SCOPED_TRACE puts the case's name on any failure inside the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(wrapMessageText(c.text, c.columns)), c.expected);
    }
}

TEST(MessageText, TheLongMusicPathFitsTheScreen) {
    // The case that made a box some 3,500 pixels wide: a 499-character path.
    std::string path = "/home/hrac";
    // Folder names are appended until the path reaches 440 characters.
    for (int i = 0; path.size() < 440; ++i) path += "/velmi dlouha slozka " + std::to_string(i);
    // The x's fill what is left, minus 5 for "/" and ".mp3", so the whole path is exactly 499
    // characters.
    path += "/" + std::string(499 - path.size() - 5, 'x') + ".mp3";
    ASSERT_EQ(path.size(), 499u);
    const std::vector<std::string> got = lines(wrapMessageText(path));
    std::string joined;
    for (const std::string& l : got) {
        EXPECT_LE(characters(l), platform::kMessageColumns);
        EXPECT_FALSE(l.empty());
        joined += l;
    }
    EXPECT_GE(got.size(), 6u);
    EXPECT_LE(got.size(), 8u);
    // Only spaces at a break may go; every other character is kept, in order.
    std::string withoutSpaces, pathWithoutSpaces;
    for (char c : joined) if (c != ' ') withoutSpaces += c;
    for (char c : path) if (c != ' ') pathWithoutSpaces += c;
    // Spaces are removed from both texts before comparing, since a space at a break is the one
    // character the wrapper may drop.
    EXPECT_EQ(withoutSpaces, pathWithoutSpaces);
}

TEST(MessageText, AVeryLongTextKeepsToTheLineLimit) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "řádek " + std::to_string(i) + "\n";
    // 100 lines are given with a limit of 40. Only 40 come back, and the last one ends in "…" to
    // show that text was cut.
    const std::vector<std::string> got = lines(wrapMessageText(text, 90, 40));
    ASSERT_EQ(got.size(), 40u);
    EXPECT_EQ(got.back(), "řádek 39…");
}

}  // namespace
