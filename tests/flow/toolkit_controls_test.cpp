// The controls' own behaviour under scripted input: option groups, check boxes, the text
// box's limit and editing, the scroll bar's range, push buttons and picture surfaces.
#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "toolkit/toolkit.h"

namespace {

using namespace tk;
using namespace tk::vk;

TEST(ToolkitControls, OptionButtonsClearOnlyTheirOwnGroup) {
    headless::Session s;
    Window w("Kelové - výběr hry", 400, 300);
    OptionButton sniper, classic, ctf, other;
    sniper.group = classic.group = ctf.group = 1;
    other.group = 2;
    w.add(sniper, {0, 0, 50, 20});
    w.add(classic, {0, 30, 50, 20});
    w.add(ctf, {0, 60, 50, 20});
    w.add(other, {100, 0, 50, 20});
    int changes = 0;
    classic.onChange = [&] { ++changes; };
    other.value = true;
    sniper.value = true;
    w.show();

    s.click(10, 40).click(10, 40).settle();  // choosing it again changes nothing more
    EXPECT_FALSE(sniper.value);
    EXPECT_TRUE(classic.value);
    EXPECT_FALSE(ctf.value);
    EXPECT_TRUE(other.value);  // another group keeps its choice
    EXPECT_EQ(changes, 1);

    classic.setFocus();
    s.key(Down).settle();  // arrows walk the group and choose as they go
    EXPECT_TRUE(ctf.value);
    EXPECT_FALSE(classic.value);
    EXPECT_EQ(w.focus(), &ctf);
    s.key(Down).settle();  // and wrap round
    EXPECT_TRUE(sniper.value);
}

TEST(ToolkitControls, TheFocusInAnOptionGroupIsOnTheChoice) {
    // A dotted mark on an option that is not chosen reads as the choice: the group is one
    // Tab stop, its chosen option, and the focus follows a choice made inside the group.
    headless::Session s;
    Window w("W", 400, 300);
    OptionButton ctf, sniper, classic;
    CheckBox guided;
    ctf.group = sniper.group = classic.group = 1;
    w.add(ctf, {0, 0, 50, 20});
    w.add(sniper, {0, 30, 50, 20});
    w.add(classic, {0, 60, 50, 20});
    w.add(guided, {0, 90, 50, 20});
    sniper.choose();
    w.show();
    EXPECT_EQ(w.focus(), &sniper);  // not the first of the group
    s.key(Tab).settle();
    EXPECT_EQ(w.focus(), &guided);
    s.key(Tab).settle();
    EXPECT_EQ(w.focus(), &sniper);  // Tab skips the options not chosen

    classic.choose();  // as the screen does when it fills in the last game
    EXPECT_EQ(w.focus(), &classic);
    guided.setFocus();
    ctf.choose();  // a choice outside the focus leaves the focus where it is
    EXPECT_EQ(w.focus(), &guided);
    s.click(10, 40).settle();  // a click takes the focus with the choice
    EXPECT_EQ(w.focus(), &sniper);
    EXPECT_TRUE(sniper.value);
}

TEST(ToolkitControls, CheckBoxTogglesByClickAndSpace) {
    headless::Session s;
    Window w("W", 200, 100);
    CheckBox zvuk;
    zvuk.value = 1;
    w.add(zvuk, {10, 10, 73, 41});
    w.show();
    s.click(20, 20).settle();
    EXPECT_EQ(zvuk.value, 0);
    s.key(Space).settle();
    EXPECT_EQ(zvuk.value, 1);
    s.keyRepeat(Space).settle();  // a held key does not flicker the box
    EXPECT_EQ(zvuk.value, 1);
}

struct TypeCase {
    const char* name;
    std::string start;
    int maxLength;
    std::vector<std::string> typed;
    std::string expected;
};

TEST(ToolkitControls, TextBoxKeepsToItsLimitInCharacters) {
    const TypeCase cases[] = {
        {"digits up to the limit", "", 3, {"1", "6", "0", "9"}, "160"},
        {"a paste cut to what fits", "", 3, {"99999"}, "999"},
        {"Czech letters count as one", "", 4, {"čšřž", "x"}, "čšřž"},
        {"no limit", "", 0, {"abc", "def"}, "abcdef"},
        {"control characters are dropped", "", 0, {"a\tb\x7f"}, "ab"},
        {"setText is cut too", "12345", 3, {}, "123"},
    };
    for (const TypeCase& c : cases) {
        headless::Session s;
        Window w("W", 200, 100);
        TextBox limit;
        limit.maxLength = c.maxLength;
        w.add(limit, {10, 10, 41, 13});
        limit.setText(c.start);
        w.show();
        for (const std::string& t : c.typed) s.typeText(t);
        s.settle();
        EXPECT_EQ(limit.text, c.expected) << c.name;
    }
}

TEST(ToolkitControls, TextBoxEditsAtTheCaretAndReplacesTheSelection) {
    headless::Session s;
    Window w("W", 200, 100);
    TextBox box;
    box.maxLength = 3;
    w.add(box, {10, 10, 41, 13});
    w.show();
    box.setText("160");
    int changes = 0;
    box.onChange = [&] { ++changes; };

    s.key(Left).key(Back).settle();  // caret before the 0: Back removes the 6
    EXPECT_EQ(box.text, "10");
    s.typeText("2").typeText("5").settle();  // the box holds three characters at most
    EXPECT_EQ(box.text, "120");
    s.key(Home).key(Delete).settle();
    EXPECT_EQ(box.text, "20");
    s.key(End).keyDown(Left, true).keyUp(Left, true).typeText("7").settle();
    EXPECT_EQ(box.text, "27");  // Shift+Left selected the 0, typing replaced it
    s.keyDown(A, false, true).typeText("999").settle();  // Ctrl+A, then a full new value
    EXPECT_EQ(box.text, "999");
    s.key(Back).key(Back).key(Back).key(Back).settle();  // Back on an empty box is harmless
    EXPECT_EQ(box.text, "");
    EXPECT_EQ(changes, 8);  // one per real change, none for the idle Back
}

TEST(ToolkitControls, ScrollBarStaysInItsRange) {
    headless::Session s;
    Window w("W", 400, 100);
    HScrollBar bar;
    bar.min = 0, bar.max = 100, bar.largeChange = 10;
    w.add(bar, {208 - 200, 28, 193, 15});
    w.show();
    bar.setValue(150);
    EXPECT_EQ(bar.value, 100);
    bar.setValue(-5);
    EXPECT_EQ(bar.value, 0);
    bar.setFocus();

    s.key(Left).settle();
    EXPECT_EQ(bar.value, 0);
    s.key(Right).key(PageDown).settle();
    EXPECT_EQ(bar.value, 11);
    s.key(End).key(Right).settle();
    EXPECT_EQ(bar.value, 100);

    // Mouse, on the slider of the settings' size: a press beside the knob puts it there
    // (the ends of the groove are 0 and 100, its middle 50); a press on the knob holds it
    // where it was taken, and dragging it beyond the end stops at 100.
    w.add(bar, {8, 24, 193, 24});
    s.click(8 + 1, 36).settle();
    EXPECT_EQ(bar.value, 0);
    s.click(8 + 96, 36).settle();
    EXPECT_EQ(bar.value, 50);
    s.click(8 + 192, 36).settle();
    EXPECT_EQ(bar.value, 100);
    bar.setValue(0);
    s.mouseDown(8 + 17, 36).settle();  // on the knob, right of its centre: it stays
    EXPECT_EQ(bar.value, 0);
    s.moveMouse(8 + 100, 36).moveMouse(8 + 400, 36).mouseUp(8 + 400, 36);
    s.settle();
    EXPECT_EQ(bar.value, 100);
}

TEST(ToolkitControls, PushButtonClicksByMouseSpaceAndEnterButNotWhenDisabled) {
    headless::Session s;
    Window w("W", 200, 100);
    PushButton l;
    l.caption = "L";
    w.add(l, {104, 66, 17, 17});
    int pressed = 0;
    l.onClick = [&] { ++pressed; };
    w.show();
    s.click(110, 70).key(Space).key(Return).settle();
    EXPECT_EQ(pressed, 3);
    l.enabled = false;
    s.click(110, 70).settle();
    EXPECT_EQ(pressed, 3);
}

TEST(ToolkitControls, PictureDrawsItsPictureInsideItsBorder) {
    headless::Session s;
    tk::app().setLogicalSize(20, 10);
    Window w("W", 20, 10);
    w.backColour = platform::rgb(1, 2, 3);
    Picture field;
    field.border = true;
    w.add(field, {2, 2, 6, 5});
    EXPECT_EQ(field.innerWidth(), 4);
    EXPECT_EQ(field.surface().width(), 4);  // a fresh drawing area of the inner size
    field.surface().fill(platform::rgb(200, 0, 0));
    Picture hotspot;  // no picture, no border: draws nothing
    w.add(hotspot, {10, 0, 10, 10});
    w.show();
    tk::app().present();
    const Surface& f = s.backend.lastFrame();
    ASSERT_EQ(f.width(), 20);
    EXPECT_EQ(f.at(2, 2), platform::rgb(0, 0, 0));    // border
    EXPECT_EQ(f.at(3, 3), platform::rgb(200, 0, 0));  // picture
    EXPECT_EQ(f.at(7, 6), platform::rgb(0, 0, 0));    // border, bottom right
    EXPECT_EQ(f.at(15, 5), platform::rgb(1, 2, 3));   // the click area shows the window
}

// Opaque pictures spare the background fill beneath them; everywhere else (around a small
// picture, under a hidden one, beside overlapping ones) the window's colour must show,
// also where an earlier frame had a picture.
TEST(ToolkitControls, BackgroundShowsWhereNoOpaquePictureCovers) {
    headless::Session s;
    tk::app().setLogicalSize(14, 6);
    Window w("W", 14, 6);
    const platform::Pixel back = platform::rgb(1, 2, 3), red = platform::rgb(200, 0, 0),
                green = platform::rgb(0, 200, 0);
    w.backColour = back;
    Picture a, b, small, later;
    a.setPicture(Surface(5, 3, red));
    b.setPicture(Surface(4, 2, green));
    small.setPicture(Surface(2, 2, red));  // smaller than its rect: not opaque
    later.setPicture(Surface(3, 2, green));
    w.add(a, {0, 0, 5, 3});
    w.add(b, {3, 1, 4, 2});  // overlaps a
    w.add(small, {8, 0, 5, 4});
    w.add(later, {0, 4, 3, 2});
    w.show();
    tk::app().present();
    const Surface& f = s.backend.lastFrame();
    EXPECT_EQ(f.at(4, 0), red);
    EXPECT_EQ(f.at(5, 0), back);  // beside a, above b
    EXPECT_EQ(f.at(6, 1), green);
    EXPECT_EQ(f.at(7, 1), back);
    EXPECT_EQ(f.at(9, 1), red);
    EXPECT_EQ(f.at(10, 1), back);  // around the small picture
    EXPECT_EQ(f.at(8, 3), back);
    EXPECT_EQ(f.at(2, 5), green);
    EXPECT_EQ(f.at(13, 5), back);

    later.visible = false;
    w.invalidate();
    tk::app().present();
    const Surface& g = s.backend.lastFrame();
    EXPECT_EQ(g.at(2, 5), back);  // no trace of the hidden picture
    EXPECT_EQ(g.at(0, 4), back);
    EXPECT_EQ(g.at(4, 0), red);
}

}  // namespace
