// Where the shell screens put their controls and dialogs: every control a screen shows lies
// on its board (inside the frame), the online screen's steps and the computer's levels
// too; the music chooser lies
// inside the settings screen's board, so that screen shows, dimmed, all around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/headless/headless_backend.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_look.h"
#include "shell/controls_screen.h"
#include "shell/file_chooser.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/online_screen.h"
#include "shell/results_screen.h"
#include "shell/screen_look.h"
#include "shell/selection_screen.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

bool inside(const tk::Rect& outer, const tk::Rect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w &&
           r.y + r.h <= outer.y + outer.h;
}

std::string describe(const tk::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

class ScreenLayout : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kelove_layout_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "data");
        for (const char* sub : {"data", "gfx"})
            if (fs::exists(fs::path(KELOVE_SOURCE_DIR) / sub))
                fs::copy(fs::path(KELOVE_SOURCE_DIR) / sub, folder / sub,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove(folder / "data" / "game.ini");
        shell = std::make_unique<shell::Shell>(folder.string());
        shell->start();
        session.settle();
    }
    void TearDown() override {
        shell.reset();
        fs::remove_all(folder);
    }
    // The controls the window draws that reach beyond the board's frame. Click areas over
    // the painted buttons draw nothing (some reach a little past the painted board).
    static std::vector<std::string> offBoard(tk::Window& w) {
        const tk::Rect framed{shell::kBoard.x - 1, shell::kBoard.y - 1, shell::kBoard.w + 2,
                              shell::kBoard.h + 2};
        std::vector<std::string> out;
        for (tk::Control* c : w.controls()) {
            auto* area = dynamic_cast<tk::Picture*>(c);
            if (c->visible && !(area && !area->hasPicture()) && !inside(framed, c->rect))
                out.push_back(w.caption + ": " + c->name + " at " + describe(c->rect));
        }
        return out;
    }

    headless::Session session;
    fs::path folder;
    std::unique_ptr<shell::Shell> shell;
};

TEST_F(ScreenLayout, EveryControlShownLiesOnTheBoard) {
    std::vector<std::string> off;
    auto check = [&](tk::Window& w) {
        for (const std::string& s : offBoard(w)) off.push_back(s);
    };
    check(shell->menu());
    check(shell->selection());
    shell->selection().Option5.choose();  // the computer: its levels show beside
    session.settle();
    check(shell->selection());
    check(shell->settings());
    check(shell->help());
    check(shell->controls());
    check(shell->results());
    shell::OnlineScreen& online = shell->online();
    shell::switchScreen(online, &shell->menu());
    session.settle();
    check(online);  // the choice
    online.showJoin();
    session.settle();
    check(online);  // the address form
    EXPECT_TRUE(off.empty()) << ::testing::PrintToString(off);
}

// The online screen's painted back button goes back a step as Escape does: from the
// address form to the choice, from the choice to the menu.
TEST_F(ScreenLayout, TheOnlineScreensBackButtonGoesOneStepBack) {
    shell::OnlineScreen& online = shell->online();
    shell::switchScreen(online, &shell->menu());
    session.settle();
    online.showJoin();
    session.settle();
    ASSERT_TRUE(online.adresa.visible);
    const tk::Rect back = online.zpet.rect;
    session.click(back.x + back.w / 2, back.y + back.h / 2);
    session.settle();
    EXPECT_FALSE(online.adresa.visible);
    EXPECT_TRUE(online.zalozit.visible);
    EXPECT_EQ(tk::app().topWindow(), &online);
    session.click(back.x + back.w / 2, back.y + back.h / 2);
    session.settle();
    EXPECT_EQ(tk::app().topWindow(), &shell->menu());
}

// The chooser is drawn over the settings screen it was opened from: the panel lies inside
// the board, and everywhere beside it the frame shows the settings screen, dimmed.
TEST_F(ScreenLayout, TheMusicChooserLiesOverTheDimmedSettingsScreen) {
    session.backend.drawnBoxes = true;
    shell::SettingsScreen& settings = shell->settings();
    shell::switchScreen(settings, &shell->menu());
    session.settle();
    ASSERT_EQ(tk::app().topWindow(), &settings);
    const tk::Surface settingsFrame = tk::app().composeWhole();
    tk::Surface during;
    tk::Rect chooser{};
    session.backend.onPresent = [&](const tk::Surface& f) {
        auto* d = dynamic_cast<shell::FileChooser*>(tk::app().modalDialog());
        if (!d || !d->isVisible()) return;
        during = f;
        chooser = {d->screenX, d->screenY, d->clientWidth, d->clientHeight};
    };
    session.click(settings.Command1.rect.x + 10, settings.Command1.rect.y + 10).key(tk::vk::Escape);
    session.settle();
    ASSERT_FALSE(during.empty());

    const tk::Rect board{shell::kBoard.x, shell::kBoard.y, shell::kBoard.w, shell::kBoard.h};
    EXPECT_TRUE(inside({board.x + 16, board.y + 16, board.w - 32, board.h - 32}, chooser))
        << describe(chooser);
    int differing = 0;
    for (int y = 0; y < during.height(); ++y)
        for (int x = 0; x < during.width(); ++x)
            if (!chooser.contains(x, y) &&
                during.at(x, y) != tk::look::mix(settingsFrame.at(x, y), tk::look::kShadow, 0.45))
                ++differing;
    EXPECT_EQ(differing, 0);
}

}  // namespace
