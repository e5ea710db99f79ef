#include "shell/main_menu.h"

#include <cmath>
#include <utility>

#include "toolkit/display.h"
#include "platform/sound.h"
#include "shell/config_file.h"
#include "shell/help_screen.h"
#include "shell/online_screen.h"
#include "shell/screen_look.h"
#include "shell/selection_screen.h"
#include "shell/settings_screen.h"
#include "shell/shell.h"

namespace shell {

MainMenu::MainMenu(Shell& shell) : tk::Window("Kelové", kShellWidth, kShellHeight), shell_(shell) {
    build();
    onLoad = [this] { startUp(); };
    onKeyDown = [this](const tk::KeyEvent& e) {
        if (e.keyCode != tk::vk::Escape) return false;
        askToQuit();
        return true;
    };
}

void MainMenu::build() {
    setEmbeddedPicture(Image1, "screens/menu.png");
    add(Image1, {176, 152, 640, 480}, "Image1");
    add(nhra, {208, 272, 313, 65}, "nhra");
    add(nastaveni, {208, 376, 329, 57}, "nastaveni");
    add(konec, {208, 480, 321, 57}, "konec");
    add(pomoc, {752, 568, 65, 65}, "pomoc");
    setEmbeddedPicture(mover, "screens/mover.png");
    mover.visible = false;
    mover.enabled = false;
    add(mover, {224, 280, 47, 47}, "mover");
    buildOnlineEntry();

    // The pointer moves only when it was hidden; the entries do not touch, so the mouse
    // crosses the background between two entries and hides it on the way.
    nhra.onMouseMove = [this](int, int) { hoverEntry(224, 280); };
    nastaveni.onMouseMove = [this](int, int) { hoverEntry(302, 379); };
    konec.onMouseMove = [this](int, int) { hoverEntry(224, 484); };
    Image1.onMouseMove = [this](int, int) { hidePointer(); };
    onMouseMove = [this](int, int) { hidePointer(); };

    nhra.onClick = [this] { newGame(); };
    nastaveni.onClick = [this] { openSettings(); };
    konec.onClick = [this] { quitToDesktop(); };
    pomoc.onClick = [this] { openHelp(); };
    placeOnBoard(*this, frame);
}

void MainMenu::startUp() {
    platform::navrch(*this);
    SettingsScreen& nastav = shell_.settings();
    nastav.load();
    nastav.fill(readSettings(shell_.configPath()));
    sirka = static_cast<std::int16_t>(platform::screenWidth());
    vyska = static_cast<std::int16_t>(platform::screenHeight());
    platform::rozliseni(1024, 768);
    platform::prepareChannels();
    backColour = kShellColour;
}

void MainMenu::hoverEntry(int x, int y) {
    if (mover.visible) return;
    mover.rect.x = x + kBoardShiftX;
    mover.rect.y = y + kBoardShiftY;
    mover.visible = true;
    invalidate();
}

void MainMenu::hidePointer() {
    if (!mover.visible) return;
    mover.visible = false;
    invalidate();
}

void MainMenu::newGame() {
    SelectionScreen& form1 = shell_.selection();
    form1.fill(readLastGame(shell_.configPath()));
    switchScreen(form1, this);
}

void MainMenu::openOnline() { switchScreen(shell_.online(), this); }

namespace {

// A round button as the painted entries have it: a dark disc in a light ring, with a sign
// in the menu's yellow (two linked machines), on the panel cut from under it.
platform::Surface onlineIcon(const platform::Surface& panel, int px, int py, int size) {
    constexpr platform::Pixel kFill = platform::rgb(20, 52, 86), kRing = platform::rgb(214, 232, 246),
                              kSign = platform::rgb(250, 204, 70);
    platform::Surface out(size, size);
    const double c = (size - 1) / 2.0, r = 21.5;
    auto near = [](double x0, double y0, double x1, double y1, double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        double t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
        return ex * ex + ey * ey;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c);
            platform::Pixel p = panel.at(px + x, py + y);
            if (d <= r) p = d > r - 2.5 ? kRing : kFill;
            const bool dot = std::hypot(x - (c - 7), y - (c + 5)) <= 4.2 ||
                             std::hypot(x - (c + 7), y - (c - 5)) <= 4.2;
            if (d < r - 4 && (dot || near(c - 7, c + 5, c + 7, c - 5, x, y) <= 2.3)) p = kSign;
            out.set(x, y, p);
        }
    return out;
}

}  // namespace

// Online play has an entry of its own below the painted ones, drawn in their manner: the
// icon on the panel and the name in the menu's condensed face.
void MainMenu::buildOnlineEntry() {
    constexpr int kX = 302, kY = 571, kSize = 47;
    const platform::Surface& panel = std::as_const(Image1).surface();
    sitIkona.setPicture(onlineIcon(panel, kX - 176, kY - 152, kSize));
    add(sitIkona, {kX, kY, kSize, kSize}, "sitIkona");
    sit.caption = "Hra po síti";
    sit.font = {platform::FontFace::Hud, 27};
    sit.foreColour = platform::rgb(238, 245, 250);
    add(sit, {kX + 58, kY + 2, 260, 44}, "sit");
    sitIkona.onClick = sit.onClick = [this] { openOnline(); };
    sitIkona.onMouseMove = sit.onMouseMove = [this](int, int) { hidePointer(); };
}

void MainMenu::openSettings() { switchScreen(shell_.settings(), this); }

void MainMenu::openHelp() { switchScreen(shell_.help(), this); }

void MainMenu::quitToDesktop() {
    platform::rozliseni(sirka, vyska);
    tk::app().quit();
}

void MainMenu::askToQuit() {
    auto answer = tk::app().messageBox("Opravdu chcete ukončit Kely ?", "Kelové - Menu",
                                       tk::MsgButtons::YesNo, tk::MsgIcon::Question);
    // Unlike the quit entry, this leaves the menu's display size in force.
    if (answer == tk::MsgResult::Yes) tk::app().quit();
}

}  // namespace shell
