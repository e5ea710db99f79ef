// The main menu Form2 ("Kelové"): the first screen and the owner of what lasts the whole
// run (the settings read at start-up, the sound channels, the desktop size found at
// start). New game, settings, online play, quit and help, with a pointer over the entry
// under the mouse.
#pragma once
#include <cstdint>

#include "toolkit/toolkit.h"
#include "shell/shell_screen.h"

namespace shell {

class Shell;

class MainMenu : public ShellScreen {
public:
    explicit MainMenu(Shell& shell);

    std::int16_t sirka = 0, vyska = 0;  // the desktop size found at start-up

    tk::Picture nhra, nastaveni, sit, konec, pomoc;  // entries: new game, settings, online, quit, help
    tk::Picture mover;                   // pointer over the entry under the mouse

    void newGame();
    void openOnline();
    void openSettings();
    void openHelp();
    void quitToDesktop();  // konec: puts the desktop size back, then ends
    void askToQuit();      // Escape
    void back() override { askToQuit(); }

private:
    void build();
    void startUp();
    void hoverEntry(int x, int y);
    void hidePointer();
    Shell& shell_;
};

}  // namespace shell
