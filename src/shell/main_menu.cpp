#include "shell/main_menu.h"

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

MainMenu::MainMenu(Shell& shell) : ShellScreen("Kelové", "screens/menu.png"), shell_(shell) {
    build();
    onLoad = [this] { startUp(); };
    onStart = [this] { newGame(); };
}

void MainMenu::build() {
    add(nhra, {208, 272, 313, 65}, "nhra");
    add(nastaveni, {208, 376, 329, 57}, "nastaveni");
    add(sit, {208, 480, 321, 57}, "sit");
    add(konec, {286, 567, 240, 57}, "konec");
    add(pomoc, {752, 568, 65, 65}, "pomoc");
    roundSpot(pomoc, 29);
    // The marks go round the painted icon and name, not the whole click area.
    nhra.markBox = {216, 272, 232, 63};
    nastaveni.markBox = {294, 371, 236, 63};
    sit.markBox = {216, 476, 250, 63};
    konec.markBox = {294, 563, 176, 63};
    setEmbeddedPicture(mover, "screens/mover.png");
    mover.visible = false;
    mover.enabled = false;
    add(mover, {224, 280, 47, 47}, "mover");

    // The pointer moves only when it was hidden; the entries do not touch, so the mouse
    // crosses the background between two entries and hides it on the way.
    nhra.onMouseMove = [this](int, int) { hoverEntry(224, 280); };
    nastaveni.onMouseMove = [this](int, int) { hoverEntry(302, 379); };
    sit.onMouseMove = [this](int, int) { hoverEntry(224, 484); };
    konec.onMouseMove = [this](int, int) { hoverEntry(302, 571); };
    auto hide = [this](int, int) { hidePointer(); };
    onMouseMove = hide;
    pomoc.onMouseMove = hide;

    nhra.onClick = [this] { newGame(); };
    nastaveni.onClick = [this] { openSettings(); };
    sit.onClick = [this] { openOnline(); };
    konec.onClick = [this] { quitToDesktop(); };
    pomoc.onClick = [this] { openHelp(); };
    focusOrder({&nhra, &nastaveni, &sit, &konec, &pomoc});
    placeOnBoard();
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

void MainMenu::openSettings() { switchScreen(shell_.settings(), this); }

void MainMenu::openHelp() { shell_.help().openFrom(*this); }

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
