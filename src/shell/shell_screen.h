// The base of every shell screen: a window of the menus' size in the window colour, its
// painted board (Image1) with the one frame around it, and back (Escape, a controller's B,
// the screen's back button) as one function. A screen adds its controls in the positions
// they were designed in, lists them in focus order and ends with placeOnBoard().
#pragma once
#include <string>

#include "toolkit/toolkit.h"
#include "shell/screen_look.h"

namespace shell {

class ShellScreen : public tk::Window {
public:
    // boardArt: one of the game's painted screens ("screens/menu.png").
    ShellScreen(std::string caption, const std::string& boardArt);

    tk::Picture Image1;  // the painted board
    BoardFrame frame;

    virtual void back() = 0;

protected:
    // Moves the layout onto the centred board and adds the frame: the last step of building.
    void placeOnBoard();
};

// A click area over a round button painted on the board, centred (dx, dy) from the middle
// of the area with radius r: the focus, the mouse over it and its press go round the disc.
void roundSpot(tk::Control& c, double r, double dx = 0, double dy = 0);

// An invisible click area over a word painted on the board that belongs to a control
// ("uložit a zpět" beside its button): added to the screen, its clicks go to the control.
void paintedCaption(tk::Window& screen, tk::Picture& area, platform::Rect r, tk::Control& of,
                    const std::string& name);

}  // namespace shell
