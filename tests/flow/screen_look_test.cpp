// The shell screens' own look, in pixels: one frame around a centred board on every
// screen, key names whole on the smallest key cap, the selection screen's marks, the
// results screen's winner and base line, and the help screen's chapter mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "platform/headless/headless_backend.h"
#include "toolkit/keys.h"
#include "platform/sound.h"
#include "shell/controls_screen.h"
#include "shell/help_screen.h"
#include "shell/key_caps.h"
#include "shell/main_menu.h"
#include "shell/results_screen.h"
#include "shell/selection_screen.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"

namespace fs = std::filesystem;
using platform::Pixel;
using platform::Rect;
using platform::Surface;

namespace {

int red(Pixel p) { return int((p >> 16) & 255); }
int green(Pixel p) { return int((p >> 8) & 255); }
int blue(Pixel p) { return int(p & 255); }
// A band of shades, not one colour: any pixel with strong red and green and weak blue counts as a
// mark's yellow. For example, 0xFFC850 gives red 255, green 200 and blue 80, which passes.
bool isYellow(Pixel p) { return red(p) > 200 && green(p) > 160 && blue(p) < 120; }

// ---- key caps ----------------------------------------------------------------------------

// Every key SDL names, written on the help page's smallest cap (a direction key) and on
// the fire key: the ink stays on the face, the name is not cut, and no two keys read alike.
TEST(KeyCaps, EveryNamedKeyIsWholeOnTheSmallestCap) {
    // The Left direction cap stands for the smallest cap. Fire is checked for ink and cutting too,
    // but only legends fitted to the smallest width go into the map that checks for look-alikes.
    const Rect cap = shell::helpCapOf(1, match::Action::Left);
    const Rect fire = shell::helpCapOf(1, match::Action::Fire);
    std::map<std::string, std::string> legendOf;  // legend -> SDL's name
    int keys = 0;
    for (Rect c : {cap, fire}) {
        // The face is the cap less 2 pixels on each side, 1 above and 3 below. A 30x20 cap gives a
        // 26x16 face at (x+2, y+1).
        const Rect face{c.x + 2, c.y + 1, c.w - 4, c.h - 4};
        // Scancode 0 is skipped, and codes with an empty name are neither drawn nor counted.
        for (int sc = 1; sc < platform::scancode::Count; ++sc) {
            const std::string name = platform::scancodeName(sc);
            if (name.empty()) continue;
            ++keys;
            const Pixel paper = platform::rgb(226, 236, 244);
            Surface s(120, 80);
            s.fillRect({0, 0, 120, 80}, paper);
            // The legend is drawn at (40,30) with paper all round it, so ink that spills past the
            // face on any side lands on paper and is counted as outside.
            const Rect at{40, 30, face.w, face.h};
            shell::drawKeyLegend(s, at, sc, name, platform::rgb(10, 30, 52));
            int inside = 0, outside = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 120; ++x)
                    if (s.at(x, y) != paper) (at.contains(x, y) ? inside : outside)++;
            EXPECT_GT(inside, 0) << name << " has ink on its cap";
            EXPECT_EQ(outside, 0) << name << " runs off a " << face.w << "x" << face.h << " face";
            // The fitted legend may be split over lines. Joined with single spaces, they must read
            // as the full name or as its short form.
            const shell::KeyLegend l = shell::fitKeyLegend(at, name);
            std::string text;
            for (const std::string& line : l.lines) text += (text.empty() ? "" : " ") + line;
            EXPECT_TRUE(text == name || text == shell::shortKeyName(name))
                << name << " is cut to " << text;
            // emplace keeps the first name seen for each legend. A different name that reads the
            // same then fails, while the same key seen again on a cap of equal width still passes.
            if (c.w == cap.w) {
                auto [it, fresh] = legendOf.emplace(text, name);
                EXPECT_TRUE(fresh || it->second == name)
                    << name << " and " << it->second << " both read " << text;
            }
        }
    }
    // Over 400 named keys shows that the scancode table was walked, not just a handful of entries.
    EXPECT_GT(keys, 400);
    EXPECT_EQ(shell::shortKeyName("Keypad 8"), "Num 8");
    EXPECT_EQ(shell::shortKeyName("Backspace"), "Bksp");
    EXPECT_EQ(shell::shortKeyName("PageDown"), "PgDn");
}

// ---- the screens -------------------------------------------------------------------------

class ScreenLook : public ::testing::Test {
protected:
    void SetUp() override {
        // A random folder gives each test its own data directory, which TearDown removes.
        folder = fs::temp_directory_path() / ("kelove_look_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "data");
        // The silent device is installed before the shell is built, so start-up opens no real
        // audio.
        platform::setSoundDevice(platform::makeSilentDevice());
        shell = std::make_unique<shell::Shell>(folder.string());
        shell->start();
        session.settle();
    }
    void TearDown() override {
        shell.reset();
        fs::remove_all(folder);
    }
    // Each screen is shown through switchScreen from whatever window is on top, settled, and then
    // painted on a 1024x768 surface.
    Surface drawn(tk::Window& w) {
        shell::switchScreen(w, tk::app().topWindow());
        session.settle();
        Surface s(1024, 768);
        w.paint(s);
        return s;
    }

    headless::Session session;
    fs::path folder;
    std::unique_ptr<shell::Shell> shell;
};

TEST_F(ScreenLook, EveryScreenHasTheOneFrameAroundACentredBoard) {
    const Pixel black = platform::rgb(0, 0, 0);
    // Setting onReplay makes the replay button show. vysledky(3, 1) then fills the results, so
    // that screen is checked with all its parts.
    shell->results().onReplay = [] {};  // the replay button shows too
    shell->results().vysledky(3, 1);
    std::vector<std::pair<const char*, tk::Window*>> screens = {
        {"menu", &shell->menu()},           {"selection", &shell->selection()},
        {"settings", &shell->settings()},   {"controls", &shell->controls()},
        {"help", &shell->help()},           {"results", &shell->results()}};
    const Rect b = shell::kBoard;
    // The frame lies one pixel outside the board. A board at x=32, 960 wide, puts the frame at
    // columns 31 and 992, leaving 31 pixels on each side.
    EXPECT_EQ(b.x - 1, 1024 - (b.x + b.w + 1)) << "equal margins left and right";
    EXPECT_EQ(b.y - 1, 768 - (b.y + b.h + 1)) << "equal margins above and below";
    for (auto [name, w] : screens) {
        Surface s = drawn(*w);
        int gaps = 0, outside = 0;
        // The frame's columns are b.x-1 and b.x+b.w, and its rows are b.y-1 and b.y+b.h. Every
        // non-black pixel on them counts as a gap, and a corner is counted once for its row and
        // once for its column.
        for (int y = b.y - 1; y <= b.y + b.h; ++y)
            gaps += (s.at(b.x - 1, y) != black) + (s.at(b.x + b.w, y) != black);
        for (int x = b.x - 1; x <= b.x + b.w; ++x)
            gaps += (s.at(x, b.y - 1) != black) + (s.at(x, b.y + b.h) != black);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                // Only pixels strictly outside the frame must be the shell colour; the frame
                // itself was checked above.
                bool off = x < b.x - 1 || x > b.x + b.w || y < b.y - 1 || y > b.y + b.h;
                if (off && s.at(x, y) != shell::kShellColour) ++outside;
            }
        EXPECT_EQ(gaps, 0) << name << ": the frame is whole";
        EXPECT_EQ(outside, 0) << name << ": nothing is drawn off the board";
        // The board is painted up to the frame on every side.
        for (auto [x, y] : {std::pair{b.x, b.y + 200}, std::pair{b.x + b.w - 1, b.y + 200},
                            std::pair{b.x + 300, b.y}, std::pair{b.x + 300, b.y + b.h - 1}})
            EXPECT_NE(s.at(x, y), shell::kShellColour) << name << " at " << x << "," << y;
    }
}

TEST_F(ScreenLook, SelectionMarksAreLargeFocusedAndNextToTheirNames) {
    shell::SelectionScreen& sel = shell->selection();
    // Option2 is chosen before drawing, so its mark alone should be yellow.
    sel.Option2.choose();
    Surface s = drawn(sel);
    auto yellowIn = [&](const Surface& f, Rect r) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += isYellow(f.at(x, y));
        return n;
    };
    EXPECT_GE(yellowIn(s, sel.Option2.mark()), 60) << "the chosen mode's dot is large";
    EXPECT_EQ(yellowIn(s, sel.Option1.mark()), 0);
    EXPECT_EQ(yellowIn(s, sel.Option3.mark()), 0);

    // A click on a mark's middle chooses it; the focus shows round the option.
    const Rect m = sel.Option1.mark();
    session.click(m.x + m.w / 2, m.y + m.h / 2).settle();
    EXPECT_TRUE(sel.Option1.value);
    EXPECT_FALSE(sel.Option2.value);
    Surface focused(1024, 768);
    // The screen is repainted directly, without switching screens again, so the picture shows the
    // focus the click left.
    sel.paint(focused);
    const Rect r = sel.Option1.rect;
    // This is a one-pixel row two pixels above the option, four pixels wider than it. After the
    // click, more than half of it is yellow; in the picture from before the click, none of it is.
    EXPECT_GT(yellowIn(focused, {r.x - 2, r.y - 2, r.w + 4, 1}), r.w / 2) << "focus visible";
    EXPECT_EQ(yellowIn(s, {r.x - 2, r.y - 2, r.w + 4, 1}), 0);

    // The check box: its name starts a few pixels right of it, and a click toggles it.
    const Rect box = sel.Check1.box();
    int labelAt = -1;
    // The scan looks at most 60 columns right of the box for the first pixel with bright red and
    // green. The break ends the row scan, and labelAt >= 0 ends the column scan.
    for (int x = box.x + box.w; x < box.x + box.w + 60 && labelAt < 0; ++x)
        for (int y = box.y; y < box.y + box.h; ++y)
            if (red(s.at(x, y)) > 200 && green(s.at(x, y)) > 200) {
                labelAt = x;
                break;
            }
    ASSERT_GE(labelAt, 0);
    EXPECT_LE(labelAt - (box.x + box.w), 12) << "the name sits beside its box";
    const int before = sel.Check1.value;
    session.click(box.x + box.w / 2, box.y + box.h / 2).settle();
    EXPECT_NE(sel.Check1.value, before);
}

TEST_F(ScreenLook, ResultsNameTheWinnerAndKeepLineAndNumbersOnThePanel) {
    // The first count wins for blue and the second for yellow, and equal counts give a draw.
    EXPECT_EQ(shell::winnerText(5, 2), "Vyhrál modrý");
    EXPECT_EQ(shell::winnerText(0, 1), "Vyhrál žlutý");
    EXPECT_EQ(shell::winnerText(4, 4), "Remíza");
    shell::ResultsScreen& res = shell->results();
    res.vysledky(20, 7);
    for (int i = 0; i < 40; ++i) res.tick();
    EXPECT_EQ(res.vitez.caption, "Vyhrál modrý");
    Surface s = drawn(res);
    // The winner is written in the room under the trophy, whole.
    const platform::TextSize t = platform::measureText(res.vitez.font, res.vitez.caption);
    EXPECT_LE(t.w, res.vitez.rect.w);
    int ink = 0;
    for (int y = res.vitez.rect.y; y < res.vitez.rect.y + res.vitez.rect.h; ++y)
        for (int x = res.vitez.rect.x; x < res.vitez.rect.x + res.vitez.rect.w; ++x)
            ink += red(s.at(x, y)) > 200 && blue(s.at(x, y)) > 200;
    EXPECT_GT(ink, 50);

    // The dark panel behind the bars, found in the painted picture: it holds the base
    // line from end to end and the full bar's number.
    const Surface& art = res.Image1.surface();
    const int bx = res.Image1.rect.x, by = res.Image1.rect.y;
    // Dark means red below 28.
    auto dark = [&](int x, int y) { return red(art.at(x - bx, y - by)) < 28; };
    const int line = res.Line1.y1;
    // The search starts 5 pixels outside the two bars and walks outward while the row two pixels
    // above the base line stays dark, giving the panel's left and right edges.
    int left = res.mbar.rect.x - 5, right = res.zbar.rect.x + res.zbar.rect.w + 5;
    while (dark(left - 1, line - 2)) --left;
    while (dark(right + 1, line - 2)) ++right;
    EXPECT_GE(res.Line1.x1, left);
    EXPECT_LE(res.Line1.x2, right);
    // The line must be longer than the span from mbar's left edge to zbar's right edge.
    EXPECT_GT(res.Line1.x2 - res.Line1.x1, res.zbar.rect.x + res.zbar.rect.w - res.mbar.rect.x);
    // The panel's top is found by walking up from mbar's top, 16 pixels to its left, while the
    // pixels stay dark.
    const int column = res.mbar.rect.x - 16;  // left of the scale lines
    int top = res.mbar.rect.y;
    while (dark(column, top - 1)) --top;
    // The number must start at least 2 pixels below the panel's top edge.
    EXPECT_GE(res.mnum.textBox().y, top + 2) << "the full bar's number is inside the panel";
}

TEST_F(ScreenLook, HelpMarksTheChapterShown) {
    shell::HelpScreen& help = shell->help();
    // The mark is counted on the row 4 pixels above an entry, from 4 pixels left of it to 4 pixels
    // right.
    auto marked = [&](const Surface& s, const tk::Control& entry) {
        const Rect r = entry.rect;
        int n = 0;
        for (int x = r.x - 4; x < r.x + r.w + 4; ++x) n += isYellow(s.at(x, r.y - 4));
        return n;
    };
    Surface first = drawn(help);
    // Over 100 yellow pixels means the entry is marked, and under 20 means it is not.
    EXPECT_GT(marked(first, help.Image2), 100) << "the controls page is shown first";
    EXPECT_LT(marked(first, help.Image4), 20);
    const Rect story = help.Image4.rect;
    // The click lands 40 pixels right of and 10 pixels below the story entry's corner, which is
    // inside its rectangle.
    session.click(story.x + 40, story.y + 10).settle();
    Surface later(1024, 768);
    help.paint(later);
    EXPECT_GT(marked(later, help.Image4), 100);
    EXPECT_LT(marked(later, help.Image2), 20);
}

}  // namespace
