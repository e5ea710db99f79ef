// The message boxes drawn in the game window: what they look like over a screen (panel,
// text inside it, the focus ring in yellow), how they are answered (keys, mouse,
// controller), and that nothing pressed while one is up reaches the screen after it.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/controller.h"
#include "platform/headless/headless_backend.h"
#include "platform/picture.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_dialog.h"
#include "toolkit/toolkit_look.h"

namespace {

namespace look = tk::look;
namespace pad = platform::pad;

int channel(platform::Pixel p, int shift) { return int((p >> shift) & 255); }

bool near(platform::Pixel a, platform::Pixel b, int tol = 24) {
    for (int s : {16, 8, 0})
        if (std::abs(channel(a, s) - channel(b, s)) > tol) return false;
    return true;
}

int countNear(const tk::Surface& s, tk::Rect r, platform::Pixel colour, int tol = 24) {
    int n = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, s.height()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, s.width()); ++x)
            n += near(s.at(x, y), colour, tol);
    return n;
}

tk::Rect onScreen(const tk::Window& d, tk::Rect r) {
    return {r.x + d.screenX, r.y + d.screenY, r.w, r.h};
}

// A screen of the window colour with a question asked from its key handler; every frame
// shown while the box is up is kept with the box it showed.
class DrawnBox : public ::testing::Test {
protected:
    DrawnBox() {
        session.backend.drawnBoxes = true;
        screen.backColour = look::kWindow;
        screen.onKeyDown = [this](const tk::KeyEvent& e) {
            if (e.keyCode != 'Q') return false;
            answer = tk::app().messageBox(text, "Kelové - hra", buttons, tk::MsgIcon::Question);
            return true;
        };
        screen.onKeyUp = [this](const tk::KeyEvent& e) { screenKeyUps.push_back(e.keyCode); };
        screen.onController = [this](const tk::InputEvent& e) {
            if (e.kind == tk::InputEvent::Kind::ControllerButtonUp) screenButtonUps.push_back(e.control);
            return true;
        };
        session.backend.onPresent = [this](const tk::Surface& f) {
            auto* d = dynamic_cast<tk::MessageBoxDialog*>(tk::app().modalDialog());
            if (d && d->isVisible()) {
                frame = f;
                box = *d;
            }
        };
        screen.show();
        session.settle();
    }
    // What the box was when last drawn.
    struct Seen {
        tk::Rect yes, no, text, panel;
        tk::Control* focus = nullptr;
        tk::Control* yesControl = nullptr;
        Seen& operator=(const tk::MessageBoxDialog& d) {
            yes = onScreen(d, d.yes.rect), no = onScreen(d, d.no.rect);
            panel = {d.screenX + tk::kDialogMargin, d.screenY + tk::kDialogMargin,
                     d.clientWidth - 2 * tk::kDialogMargin, d.clientHeight - 2 * tk::kDialogMargin};
            focus = d.focus();
            yesControl = const_cast<tk::RoundButton*>(&d.yes);
            return *this;
        }
    };

    headless::Session session;
    tk::Window screen{"Kelové - hra", 1024, 768};
    std::string text = "Opravdu chcete přerušit hru ?";
    tk::MsgButtons buttons = tk::MsgButtons::YesNo;
    tk::MsgResult answer = tk::MsgResult::Ok;
    std::vector<int> screenKeyUps, screenButtonUps;
    tk::Surface frame;
    Seen box;
};

TEST_F(DrawnBox, APanelOverTheDimmedScreenWithItsTextInsideAndTheFocusInYellow) {
    session.key('Q').wait(50).key(tk::vk::Right).wait(50).key(tk::vk::Escape);
    session.settle();
    ASSERT_FALSE(frame.empty());
    // The screen beneath is dimmed, the panel lies in the middle in the panel colour.
    EXPECT_TRUE(near(frame.at(5, 5), look::mix(look::kWindow, look::kShadow, 0.45), 3));
    EXPECT_TRUE(near(frame.at(box.panel.x + 8, box.panel.y + box.panel.h - 8), look::kPanel, 3));
    EXPECT_NEAR(box.panel.x + box.panel.w / 2, 512, 2);
    // Text (the ink colour) only inside the panel, and some of it there.
    int inkInside = countNear(frame, box.panel, look::kInk, 30);
    int inkAll = countNear(frame, {0, 0, 1024, 768}, look::kInk, 30);
    EXPECT_GT(inkInside, 150);
    EXPECT_EQ(inkAll, inkInside);
    // The last frame shown had the focus on Ne (after Right): its ring is yellow, Ano's not.
    EXPECT_GT(countNear(frame, box.no, look::kYellow), 60);
    EXPECT_EQ(countNear(frame, box.yes, look::kYellow), 0);
    EXPECT_EQ(answer, tk::MsgResult::No);
    // A button is big enough to hit.
    EXPECT_GE(box.yes.h, 40);
    EXPECT_GE(box.yes.w, 60);
}

TEST_F(DrawnBox, AnsweredByKeysMouseAndController) {
    struct Case {
        const char* what;
        std::function<void(headless::Session&, const Seen&)> act;
        tk::MsgResult expected;
    };
    session.controllerAdded(3, "Pad", "03000000aaaa00000000000000000000");
    session.settle();
    const std::vector<Case> cases = {
        {"Enter: the default Ano", [](auto& s, auto&) { s.key(tk::vk::Return); }, tk::MsgResult::Yes},
        {"Escape", [](auto& s, auto&) { s.key(tk::vk::Escape); }, tk::MsgResult::No},
        {"letter N", [](auto& s, auto&) { s.key('N'); }, tk::MsgResult::No},
        {"Tab then Space", [](auto& s, auto&) { s.key(tk::vk::Tab).key(tk::vk::Space); }, tk::MsgResult::No},
        {"controller A", [](auto& s, auto&) { s.button(3, pad::A, true).button(3, pad::A, false); },
         tk::MsgResult::Yes},
        {"controller B", [](auto& s, auto&) { s.button(3, pad::B, true).button(3, pad::B, false); },
         tk::MsgResult::No},
        {"D-pad then Start", [](auto& s, auto&) {
             s.button(3, pad::DpadRight, true).button(3, pad::DpadRight, false);
             s.button(3, pad::Start, true).button(3, pad::Start, false);
         }, tk::MsgResult::No},
    };
    for (const Case& c : cases) {
        answer = tk::MsgResult::Ok;
        session.key('Q');
        c.act(session, box);
        session.settle();
        EXPECT_EQ(answer, c.expected) << c.what;
        EXPECT_EQ(tk::app().modalDialog(), nullptr) << c.what;
    }
}

TEST_F(DrawnBox, ClicksOnTheButtonsAnswerAndClicksBesideThemDoNot) {
    // The box's place comes from a first showing answered with Escape.
    session.key('Q').key(tk::vk::Escape);
    session.settle();
    tk::Rect yes = box.yes, no = box.no;
    session.key('Q').click(box.panel.x + 4, box.panel.y + 4).click(10, 10)
        .click(no.x + no.w - 6, no.y + no.h / 2);  // on Ne's word, right of its disc
    session.settle();
    EXPECT_EQ(answer, tk::MsgResult::No);
    session.key('Q').click(yes.x + 26, yes.y + yes.h / 2);
    session.settle();
    EXPECT_EQ(answer, tk::MsgResult::Yes);
}

TEST_F(DrawnBox, NothingPressedWhileItIsUpActsAfterIt) {
    session.controllerAdded(3, "Pad", "03000000aaaa00000000000000000000");
    // X is pressed while the box is up and held; A answers, and both are let go after it.
    session.key('Q').keyDown('X').button(3, pad::A, true);
    session.wait(20).keyRepeat('X').keyUp('X').button(3, pad::A, false);
    // Pressed again after the box: that press and its release are the screen's.
    session.wait(20).keyDown('X').keyUp('X');
    session.runFor(200);
    EXPECT_EQ(answer, tk::MsgResult::Yes);
    EXPECT_EQ(screenButtonUps, std::vector<int>{});
    ASSERT_FALSE(screenKeyUps.empty());
    // Q's own release came while the box was up and went to it; X's first release was
    // swallowed; only X's second release reaches the screen.
    EXPECT_EQ(screenKeyUps, std::vector<int>{'X'});
}

TEST_F(DrawnBox, ALongPathIsBrokenIntoLinesThatStayOnTheSmallScreen) {
    tk::app().setLogicalSize(800, 600);
    buttons = tk::MsgButtons::Ok;
    text = "/home/hráč/" + std::string(300, 'a') + "/Hudba/Bitva u řeky.mp3";
    session.key('Q').key(tk::vk::Return);
    session.settle();
    EXPECT_EQ(answer, tk::MsgResult::Ok);
    ASSERT_EQ(frame.width(), 800);
    EXPECT_GE(box.panel.x, 0);
    EXPECT_LE(box.panel.x + box.panel.w, 800);
    EXPECT_LE(box.panel.y + box.panel.h, 600);
    tk::MessageBoxDialog d(text, "Kelové", tk::MsgButtons::Ok, tk::MsgIcon::None, 800, 600);
    EXPECT_GE(d.lines().size(), 3u);
    for (const std::string& line : d.lines())
        EXPECT_LE(platform::measureText(look::kTextFont, line).w, 800) << line;
    EXPECT_NE(d.lines().back().find("Bitva u řeky.mp3"), std::string::npos);
}

}  // namespace
