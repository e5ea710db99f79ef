// Every shell screen by keyboard alone and by a controller alone: from the focus a screen
// opens with, the keys (Tab, Shift+Tab, the arrows) reach every control a player can press
// or choose, and so do a controller's D-pad and stick; Escape and B go back to where the
// screen was opened from. The online screen's steps and the music chooser go the same way,
// and typing in the online screen's address field stays typing. Then the marks the window draws (the focus, the mouse over a round
// button and its press), the menus' click and controllers moving the focus on the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "toolkit/controller.h"
#include "toolkit/display.h"
#include "platform/headless/headless_backend.h"
#include "platform/sound.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_look.h"
#include "shell/controls_screen.h"
#include "shell/file_chooser.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/online_screen.h"
#include "shell/results_screen.h"
#include "shell/selection_screen.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"
#include "support/recording_sound.h"

namespace fs = std::filesystem;
namespace pad = platform::pad;

namespace {

// The music chooser of the table's case, shown over the settings as a window of its own
// (a modal run would hold the test's keys in its own loop).
std::unique_ptr<shell::FileChooser> chooser;

class FocusTable : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kelove_focus_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "data");
        for (const char* sub : {"data", "gfx"})
            if (fs::exists(fs::path(KELOVE_SOURCE_DIR) / sub))
                fs::copy(fs::path(KELOVE_SOURCE_DIR) / sub, folder / sub,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove(folder / "data" / "game.ini");
        shell = std::make_unique<shell::Shell>(folder.string());
        shell->start();
        session.controllerAdded(7, "Stand-in pad", "03000000");
        session.settle();
    }
    void TearDown() override {
        chooser.reset();
        shell.reset();
        fs::remove_all(folder);
    }

    tk::Window* top() const { return tk::app().topWindow(); }

    // The controls a player can press or choose on the window now.
    static std::set<tk::Control*> pressable(tk::Window& w) {
        std::set<tk::Control*> all;
        for (tk::Control* c : w.controls())
            if (c->visible && c->enabled && c->takesFocus()) all.insert(c);
        return all;
    }

    // Every control the focus reaches from where it starts, one move after another
    // (each move tried from each control reached). Moves leave the screen as it is.
    std::set<tk::Control*> reach(tk::Window& w, const std::vector<std::function<void()>>& moves) {
        std::set<tk::Control*> seen{w.focus()};
        std::vector<tk::Control*> todo{w.focus()};
        while (!todo.empty()) {
            tk::Control* from = todo.back();
            todo.pop_back();
            for (const auto& move : moves) {
                w.setFocus(from);
                move();
                session.settle();
                EXPECT_EQ(top(), &w) << "a move left the screen from " << from->name;
                if (top() != &w) return seen;
                if (seen.insert(w.focus()).second) todo.push_back(w.focus());
            }
        }
        return seen;
    }
    std::vector<std::function<void()>> keys() {
        std::vector<std::function<void()>> v;
        for (int k : {tk::vk::Tab, tk::vk::Up, tk::vk::Down, tk::vk::Left, tk::vk::Right})
            v.push_back([this, k] { session.key(k); });
        v.push_back([this] { session.key(tk::vk::Tab, true); });
        return v;
    }
    std::vector<std::function<void()>> dpad() {
        std::vector<std::function<void()>> v;
        for (int b : {pad::DpadUp, pad::DpadDown, pad::DpadLeft, pad::DpadRight})
            v.push_back([this, b] { session.button(7, b, true).button(7, b, false); });
        return v;
    }
    std::vector<std::function<void()>> stick() {
        std::vector<std::function<void()>> v;
        for (int axis : {pad::LeftX, pad::LeftY})
            for (int lean : {-30000, 30000})
                v.push_back([this, axis, lean] { session.axis(7, axis, lean).axis(7, axis, 0); });
        return v;
    }

    static std::string names(const std::set<tk::Control*>& s) {
        std::string out;
        for (const tk::Control* c : s) out += c->name + " ";
        return out;
    }
    static std::set<tk::Control*> minus(const std::set<tk::Control*>& a, const std::set<tk::Control*>& b) {
        std::set<tk::Control*> out;
        for (tk::Control* c : a)
            if (!b.count(c)) out.insert(c);
        return out;
    }

    headless::Session session;
    fs::path folder;
    std::unique_ptr<shell::Shell> shell;
};

struct ScreenCase {
    const char* name;
    // Brings the screen up (from the menu, as a player would); returns it and where back leads.
    std::function<std::pair<tk::Window*, tk::Window*>(shell::Shell&)> open;
    const char* firstFocus;  // the control the screen opens with
    // Where the focus is after going back, when back stays on the same window (a step of
    // the online screen); nothing: not looked at.
    const char* focusAfterBack = nullptr;
};

const ScreenCase kScreens[] = {
    {"menu", [](shell::Shell& s) { return std::pair<tk::Window*, tk::Window*>{&s.menu(), nullptr}; }, "nhra"},
    {"selection",
     [](shell::Shell& s) {
         s.menu().newGame();
         return std::pair<tk::Window*, tk::Window*>{&s.selection(), &s.menu()};
     },
     "Image4"},
    {"selection against the computer",
     [](shell::Shell& s) {
         s.menu().newGame();
         s.selection().Option5.choose();
         return std::pair<tk::Window*, tk::Window*>{&s.selection(), &s.menu()};
     },
     "Image4"},
    {"settings",
     [](shell::Shell& s) {
         s.menu().openSettings();
         return std::pair<tk::Window*, tk::Window*>{&s.settings(), &s.menu()};
     },
     "zvuk"},
    {"controls",
     [](shell::Shell& s) {
         s.menu().openSettings();
         s.settings().Image4.onClick();
         return std::pair<tk::Window*, tk::Window*>{&s.controls(), &s.settings()};
     },
     "key_modry_nahoru"},
    {"help from the menu",
     [](shell::Shell& s) {
         s.menu().openHelp();
         return std::pair<tk::Window*, tk::Window*>{&s.help(), &s.menu()};
     },
     "Image2"},
    {"help from the selection",
     [](shell::Shell& s) {
         s.menu().newGame();
         s.selection().Image7.onClick();
         return std::pair<tk::Window*, tk::Window*>{&s.help(), &s.selection()};
     },
     "Image2"},
    {"results",
     [](shell::Shell& s) {
         s.results().onReplay = [] {};
         s.results().vysledky(3, 1);
         platform::navrch(s.results());
         return std::pair<tk::Window*, tk::Window*>{&s.results(), &s.menu()};
     },
     "Image2"},
    {"online choice",
     [](shell::Shell& s) {
         s.menu().openOnline();
         return std::pair<tk::Window*, tk::Window*>{&s.online(), &s.menu()};
     },
     "zalozit"},
    {"online address form",
     [](shell::Shell& s) {
         s.menu().openOnline();
         s.online().pripojit.onClick();
         return std::pair<tk::Window*, tk::Window*>{&s.online(), &s.online()};
     },
     "adresa", "pripojit"},
    {"music chooser",
     [](shell::Shell& s) {
         s.menu().openSettings();
         const fs::path music = fs::path(s.programFolder()) / "Hudba";
         fs::create_directories(music / "Bitvy");
         for (const char* f : {"Árie.ogg", "Cval.mp3", "Zpěv.wav"}) std::ofstream(music / f) << "x";
         chooser = std::make_unique<shell::FileChooser>("Kelové - načtení hudby", shell::musicExtensions(),
                                                        (music / "Cval.mp3").string(), 1024, 768);
         chooser->show();
         platform::navrch(*chooser);  // over the settings, which are in the topmost band
         return std::pair<tk::Window*, tk::Window*>{chooser.get(), &s.settings()};
     },
     "list"},
};

TEST_F(FocusTable, EveryControlIsReachedByKeysAndByAControllerAndBackGoesBack) {
    for (const ScreenCase& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        shell.reset();
        shell = std::make_unique<shell::Shell>(folder.string());
        shell->start();
        session.settle();
        auto [w, backTo] = sc.open(*shell);
        session.settle();
        ASSERT_EQ(top(), w);
        ASSERT_NE(w->focus(), nullptr);
        EXPECT_EQ(w->focus()->name, sc.firstFocus);
        tk::Control* first = w->focus();

        const auto all = pressable(*w);
        EXPECT_GE(all.size(), 3u);
        for (auto [how, moves] : {std::pair{"keys", keys()}, std::pair{"D-pad", dpad()},
                                   std::pair{"stick", stick()}}) {
            w->setFocus(first);
            auto reached = reach(*w, moves);
            EXPECT_TRUE(minus(all, reached).empty()) << how << " never reach " << names(minus(all, reached));
        }

        // Back: Escape, then (opened afresh) the controller's B.
        for (int by = 0; by < 2; ++by) {
            if (by == 1) {
                shell.reset();
                shell = std::make_unique<shell::Shell>(folder.string());
                shell->start();
                session.settle();
                std::tie(w, backTo) = sc.open(*shell);
                session.settle();
            }
            if (by == 0) session.key(tk::vk::Escape);
            else session.button(7, pad::B, true).button(7, pad::B, false);
            session.settle();
            if (!backTo) {  // the menu asks before quitting, and stays when told No
                EXPECT_EQ(session.backend.boxes.size(), std::size_t(by + 1));
                EXPECT_EQ(top(), w);
                EXPECT_FALSE(tk::app().quitting());
                continue;
            }
            EXPECT_EQ(top(), backTo) << (by ? "B" : "Escape");
            if (sc.focusAfterBack && top() && top()->focus()) {
                EXPECT_EQ(top()->focus()->name, sc.focusAfterBack) << (by ? "B" : "Escape");
            }
        }
    }
}

// Two controllers at the menu: either one moves the focus and presses; Start starts.
TEST_F(FocusTable, EitherControllerDrivesTheMenuAndStartStartsANewGame) {
    session.controllerAdded(8, "Second pad", "03000001").settle();
    shell::MainMenu& menu = shell->menu();
    EXPECT_EQ(menu.focus(), &menu.nhra);
    session.button(8, pad::DpadDown, true).button(8, pad::DpadDown, false).settle();
    EXPECT_EQ(menu.focus(), &menu.nastaveni);
    session.axis(7, pad::LeftY, -30000).axis(7, pad::LeftY, -20000).axis(7, pad::LeftY, 0).settle();
    EXPECT_EQ(menu.focus(), &menu.nhra) << "one lean of the stick, one step";
    session.button(7, pad::DpadDown, true).button(7, pad::DpadDown, false);
    session.button(8, pad::A, true).button(8, pad::A, false).settle();
    EXPECT_EQ(top(), &shell->settings());
    session.button(7, pad::B, true).button(7, pad::B, false).settle();
    ASSERT_EQ(top(), &menu);
    session.button(8, pad::Start, true).button(8, pad::Start, false).settle();
    EXPECT_EQ(top(), &shell->selection());
    EXPECT_EQ(shell->selection().focus(), &shell->selection().Image4);
}

// The focus, the mouse over a round button and its press are drawn over the painted art.
TEST_F(FocusTable, RoundButtonsShowTheFocusTheMouseAndThePress) {
    shell::MainMenu& menu = shell->menu();
    const tk::Rect disc = menu.pomoc.markBox;
    const int cx = disc.x + disc.w / 2, cy = disc.y + disc.h / 2;
    auto frame = [&] { return tk::app().composeWhole(); };
    const platform::Surface plain = frame();
    const int inside = cy - disc.h / 4;  // on the disc, clear of its sign

    session.moveMouse(cx, cy).settle();
    const platform::Surface lit = frame();
    EXPECT_NE(lit.at(cx, inside), plain.at(cx, inside)) << "the mouse over it lights the disc";
    session.mouseDown(cx, cy).settle();
    const platform::Surface down = frame();
    EXPECT_NE(down.at(cx, inside), lit.at(cx, inside)) << "a press darkens it";
    EXPECT_LT(down.at(cx, inside) & 0xFF, lit.at(cx, inside) & 0xFF);
    session.moveMouse(cx + 200, cy).settle();  // let go elsewhere: nothing happens
    session.mouseUp(cx + 200, cy).settle();
    EXPECT_EQ(top(), &menu);

    // The focus ring: the button's own ring turns yellow once the focus is on it.
    menu.setFocus(&menu.pomoc);
    session.settle();
    const platform::Surface focused = frame();
    auto yellow = [](platform::Pixel p) { return (p >> 16 & 0xFF) > 235 && (p & 0xFF) < 110; };
    EXPECT_TRUE(yellow(focused.at(cx, disc.y + 1)));
    EXPECT_FALSE(yellow(plain.at(cx, disc.y + 1)));
}

// A press of an entry clicks quietly, with the effects; not when they are off.
TEST_F(FocusTable, PressesClickQuietlyFollowingTheSoundSetting) {
    testing_support::ScopedRecordingSound sound;
    shell::SettingsScreen& nastav = shell->settings();
    session.key(tk::vk::Down).key(tk::vk::Return).settle();  // the menu: settings
    ASSERT_EQ(top(), &nastav);
    ASSERT_FALSE(sound.device->effects().empty());
    EXPECT_EQ(sound.device->effects().back(), "nema");
    int volume = -1;
    for (const auto& op : sound.device->log)
        if (op.op == "volume") volume = op.value;
    EXPECT_EQ(volume, nastav.Bar1.value / 3);

    session.key(tk::vk::Space).settle();  // the focus is on the effects switch: off
    ASSERT_EQ(nastav.zvuk.value, 0);
    const std::size_t heard = sound.device->effects().size();
    session.key(tk::vk::Escape).settle();  // back to the menu, silently now
    ASSERT_EQ(top(), &shell->menu());
    session.key(tk::vk::Return).settle();
    EXPECT_EQ(sound.device->effects().size(), heard);
}

// The online address form: typing goes into the field, Left and Right move its caret and
// Backspace deletes there (no step back), Down leaves it, a controller's D-pad leaves it at
// once, and Enter in it connects.
TEST_F(FocusTable, TheAddressFieldTakesTypingAndTheFocusModelAroundIt) {
    shell::OnlineScreen& online = shell->online();
    shell->menu().openOnline();
    session.key(tk::vk::Tab).key(tk::vk::Tab).key(tk::vk::Tab).settle();  // Založit, Mapa, Mód, Připojit
    ASSERT_EQ(online.focus(), &online.pripojit);
    session.key(tk::vk::Return).settle();
    ASSERT_EQ(online.focus(), &online.adresa);
    online.adresa.setText("");
    session.typeText("127.0.0.2").key(tk::vk::Back).typeText("1").key(tk::vk::Left).key(tk::vk::Left).settle();
    EXPECT_EQ(online.adresa.text, "127.0.0.1");
    EXPECT_EQ(online.focus(), &online.adresa) << "Left and Right move the caret, not the focus";
    EXPECT_TRUE(online.adresa.visible) << "Backspace in the field is no step back";
    session.key(tk::vk::Down).settle();
    EXPECT_NE(online.focus(), &online.adresa);
    online.adresa.setFocus();
    session.button(7, pad::DpadRight, true).button(7, pad::DpadRight, false).settle();
    EXPECT_EQ(online.focus(), &online.port) << "a controller cannot type: its D-pad moves the focus";
    online.port.setText("9");  // nothing answers there; only the attempt is looked at
    session.key(tk::vk::Return).settle();
    EXPECT_EQ(online.stav.caption, "Připojuji se k 127.0.0.1:9…");
    session.key(tk::vk::Escape).settle();  // the attempt given up: the form again
    EXPECT_TRUE(online.adresa.visible);
    EXPECT_EQ(tk::app().topWindow(), &online);
}

// The chooser's list: Down past its last name goes to the buttons, A chooses a file, the
// shoulders page and Y goes up a folder.
TEST_F(FocusTable, TheChoosersListHandsTheFocusOnAndAControllerChooses) {
    const fs::path music = folder / "Hudba";
    fs::create_directories(music / "Bitvy");
    for (const char* f : {"Arie.ogg", "Cval.mp3"}) std::ofstream(music / f) << "x";
    shell->menu().openSettings();
    chooser = std::make_unique<shell::FileChooser>("Kelové - načtení hudby", shell::musicExtensions(),
                                                   (music / "Arie.ogg").string(), 1024, 768);
    chooser->show();
    platform::navrch(*chooser);
    session.settle();
    ASSERT_EQ(top(), chooser.get());
    ASSERT_EQ(chooser->focus()->name, "list");
    const int rows = 4;  // "..", "Bitvy", "Arie.ogg", "Cval.mp3"
    EXPECT_EQ(chooser->selectedRow(), 2);
    session.key(tk::vk::Down).key(tk::vk::Down).settle();
    EXPECT_EQ(chooser->selectedRow(), rows - 1);
    EXPECT_NE(chooser->focus()->name, "list") << "Down past the last name leaves the list";
    session.button(7, pad::LeftShoulder, true).button(7, pad::LeftShoulder, false).settle();
    EXPECT_EQ(chooser->focus()->name, "list");
    EXPECT_EQ(chooser->selectedRow(), 0);
    session.button(7, pad::DpadDown, true).button(7, pad::DpadDown, false).settle();
    session.button(7, pad::DpadDown, true).button(7, pad::DpadDown, false).settle();
    session.button(7, pad::A, true).button(7, pad::A, false).settle();
    ASSERT_TRUE(chooser->chosen());
    EXPECT_EQ(fs::path(*chooser->chosen()).filename().string(), "Arie.ogg");
    EXPECT_EQ(top(), &shell->settings());
}

}  // namespace
