// What the shell screens share: the window colour, the painted board and the one frame
// around it, and the one way a screen hands over to another.
#pragma once
#include <string>

#include "platform/surface.h"
#include "toolkit/toolkit.h"

namespace shell {

inline constexpr platform::Pixel kShellColour = platform::rgb(48, 111, 160);
inline constexpr int kShellWidth = 1024, kShellHeight = 768;

// The painted board of every shell screen: 640 x 480, in the middle of the 1024 x 768
// screen, with a one-pixel frame just outside it, so the margins are equal on either side
// (191 pixels left and right, 143 above and below).
inline constexpr platform::Rect kBoard{192, 144, 640, 480};
// The screens are laid out as they were designed, with the board's corner at (176, 152)
// (the tools that paint the art use the same positions); placeOnBoard moves a finished
// layout by this much.
inline constexpr int kDesignX = 176, kDesignY = 152;
inline constexpr int kBoardShiftX = kBoard.x - kDesignX, kBoardShiftY = kBoard.y - kDesignY;

// The thin frame around the board. Lets the mouse through.
class BoardFrame : public tk::Control {
public:
    BoardFrame() { enabled = false; }
    void paint(platform::Surface& dst, bool focused) override;
};

// Moves every control of a screen laid out in design positions onto the centred board and
// adds the frame: the last step of building each shell screen.
void placeOnBoard(tk::Window& w, BoardFrame& frame);

// A picture control showing one of the game's painted screens ("screens/menu.png").
void setEmbeddedPicture(tk::Picture& p, const std::string& asset);

// Shows `shown`, hides `hidden` (when given) and, unless told otherwise, makes the shown
// screen topmost: every change of screen goes this way.
void switchScreen(tk::Window& shown, tk::Window* hidden, bool makeTopmost = true);

}  // namespace shell
