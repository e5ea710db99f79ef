// Where input goes: the visible window on top of the stacking order, the control under the
// pointer, the focused control, and Tab as a key or as focus movement.
#include <gtest/gtest.h>

#include "toolkit/display.h"
#include "platform/headless/headless_backend.h"
#include "toolkit/toolkit.h"

namespace {

using tk::vk::Escape;
using tk::vk::Tab;

struct KeyLog {
    std::vector<std::string> seen;
    void listen(tk::Window& w) {
        w.onKeyDown = [this, &w](const tk::KeyEvent& e) {
            seen.push_back(w.caption + ":" + std::to_string(e.keyCode));
            return e.keyCode == Escape;
        };
    }
};

TEST(ToolkitRouting, KeysGoToTheVisibleTopWindowByBandAndOrder) {
    headless::Session s;
    tk::Window a("A", 100, 100), b("B", 100, 100), c("C", 100, 100);
    KeyLog log;
    log.listen(a), log.listen(b), log.listen(c);

    a.show();
    b.show();  // later shown lies above
    s.key('X').settle();
    platform::navrch(a);  // the topmost band lies above every ordinary window
    s.key('Y').settle();
    c.show();  // an ordinary window shown later still stays below a topmost one
    s.key('Z').settle();
    platform::navrch(c);  // made topmost later lies above the earlier one
    s.key('Q').settle();
    c.hide();  // hidden windows get nothing; the next one down does
    s.key('R').settle();
    platform::nenavrch(a);  // leaves the band: now the front of the ordinary windows
    s.key('S').settle();

    EXPECT_EQ(log.seen, (std::vector<std::string>{"B:88", "A:89", "A:90", "C:81", "A:82", "A:83"}));
    EXPECT_EQ(tk::app().topWindow(), &a);
    EXPECT_EQ(s.backend.caption(), "A");
}

TEST(ToolkitRouting, OsWindowIsTopmostOnlyWhileATopmostWindowShowsAndNoBoxIsUp) {
    headless::Session s;
    tk::Window menu("Kelové", 100, 100);
    menu.show();
    EXPECT_FALSE(s.backend.topmost());
    platform::navrch(menu);
    EXPECT_TRUE(s.backend.topmost());

    s.backend.answers.push_back(tk::MsgResult::Yes);
    EXPECT_EQ(tk::app().messageBox("Opravdu chcete ukončit Kely ?", "Kelové - Menu",
                                   tk::MsgButtons::YesNo, tk::MsgIcon::Question),
              tk::MsgResult::Yes);
    ASSERT_EQ(s.backend.boxes.size(), 1u);
    EXPECT_FALSE(s.backend.boxes[0].topmostWhileShown);
    EXPECT_EQ(s.backend.boxes[0].title, "Kelové - Menu");
    EXPECT_TRUE(s.backend.topmost());  // restored after the box

    // With no answer scripted, a question is answered No: never quit by accident.
    EXPECT_EQ(tk::app().messageBox("?", "t", tk::MsgButtons::YesNo), tk::MsgResult::No);

    platform::nenavrch(menu);
    EXPECT_FALSE(s.backend.topmost());
}

TEST(ToolkitRouting, WindowHandlerSeesKeysFirstAndCanKeepThemFromTheFocus) {
    headless::Session s;
    tk::Window w("W", 200, 100);
    tk::TextBox box;
    w.add(box, {10, 10, 80, 20});
    KeyLog log;
    log.listen(w);
    w.show();
    ASSERT_EQ(w.focus(), &box);

    box.setText("abc");
    s.key(tk::vk::Back).key(Escape).settle();
    EXPECT_EQ(box.text, "ab");  // Back reached the box after the window passed it on
    EXPECT_EQ(log.seen, (std::vector<std::string>{"W:8", "W:27"}));

    // A hot key the window takes types nothing; an ordinary letter does.
    w.onKeyDown = [](const tk::KeyEvent& e) { return e.keyCode == 'Q'; };
    s.keyDown('Q').typeText("q").keyUp('Q').keyDown('E').typeText("e").keyUp('E').settle();
    EXPECT_EQ(box.text, "abe");
}

TEST(ToolkitRouting, TabMovesFocusInTabIndexOrderUnlessTheWindowWantsIt) {
    headless::Session s;
    tk::Window w("W", 300, 100);
    tk::CheckBox first, third;
    tk::TextBox second;
    tk::CheckBox hidden;
    first.tabIndex = 0, second.tabIndex = 1, third.tabIndex = 2, hidden.tabIndex = 3;
    hidden.visible = false;
    w.add(third, {0, 0, 50, 20});
    w.add(hidden, {0, 30, 50, 20});
    w.add(second, {60, 0, 50, 20});
    w.add(first, {120, 0, 50, 20});
    KeyLog log;
    log.listen(w);
    w.show();
    EXPECT_EQ(w.focus(), &first);

    second.setText("160");
    s.key(Tab).settle();
    EXPECT_EQ(w.focus(), &second);
    EXPECT_EQ(second.selLength, 3);  // tabbing into a text box selects its text
    s.key(Tab).key(Tab).settle();
    EXPECT_EQ(w.focus(), &first);  // wraps, skipping the hidden box
    s.key(Tab, true).settle();
    EXPECT_EQ(w.focus(), &third);  // Shift+Tab goes back
    EXPECT_TRUE(log.seen.empty());

    // The game screen: Tab is player 2's fire key, delivered and never moving the focus.
    w.wantsTab = true;
    s.key(Tab).keyDown(Tab).keyRepeat(Tab).settle();
    EXPECT_EQ(w.focus(), &third);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"W:9", "W:9", "W:9"}));
}

TEST(ToolkitRouting, MouseGoesToTheTopmostEnabledControlUnderThePointer) {
    headless::Session s;
    tk::Window menu("M", 400, 300);
    tk::Picture background, entry, marker;
    menu.add(background, {0, 0, 400, 300}, "Image1");
    menu.add(entry, {50, 50, 100, 40}, "nhra");
    menu.add(marker, {60, 55, 20, 20}, "mover");
    marker.enabled = false;  // lets the mouse through to the entry below
    std::vector<std::string> log;
    for (tk::Picture* p : {&background, &entry, &marker}) {
        p->onClick = [&log, p] { log.push_back("click " + p->name); };
        p->onMouseMove = [&log, p](int x, int y) {
            log.push_back("move " + p->name + " " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    menu.onMouseMove = [&log](int x, int y) { log.push_back("move window"); };
    menu.show();

    s.moveMouse(65, 60).click(70, 60).moveMouse(10, 10).moveMouse(350, 299).moveMouse(399, 300);
    // Down on the entry and up on the background is no click; the entry follows the drag.
    s.mouseDown(55, 55).moveMouse(5, 5).mouseUp(5, 5);
    s.settle();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "move nhra 15,10", "move nhra 20,10", "click nhra", "move Image1 10,10",
                       "move Image1 350,299", "move window", "move nhra -45,-45"}));
}

TEST(ToolkitRouting, FocusLostAndQuitAreDelivered) {
    headless::Session s;
    tk::Window game("Kelové - hra", 800, 600);
    int lost = 0;
    game.onFocusLost = [&] { ++lost; };
    game.show();
    s.focusLost().closeWindow();
    s.runFor(5000);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(tk::app().quitting());
}

}  // namespace
