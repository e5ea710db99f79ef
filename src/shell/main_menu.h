// The main menu Form2 ("Kelové"): the first screen and the owner of what lasts the whole
// run (the settings read at start-up, the sound channels, the desktop size found at
// start). New game, settings, quit and help, with a pointer over the entry under the mouse.
#pragma once
#include <cstdint>

#include "toolkit/toolkit.h"
#include "shell/screen_look.h"

namespace shell {

class Shell;

class MainMenu : public tk::Window {
public:
    explicit MainMenu(Shell& shell);

    std::int16_t sirka = 0, vyska = 0;  // the desktop size found at start-up

    tk::Picture Image1;                  // painted background with the entries
    tk::Picture nhra, nastaveni, konec, pomoc;  // hotspots: new game, settings, quit, help
    tk::Picture mover;                   // pointer over the entry under the mouse
    BoardFrame frame;
    tk::Picture sitIkona;                // online play: its round icon, drawn on the panel
    tk::Label sit;                       // online play: the entry

    void newGame();
    void openOnline();
    void openSettings();
    void openHelp();
    void quitToDesktop();  // konec: puts the desktop size back, then ends
    void askToQuit();      // Escape

private:
    void build();
    void startUp();
    void hoverEntry(int x, int y);
    void hidePointer();
    void buildOnlineEntry();
    Shell& shell_;
};

}  // namespace shell
