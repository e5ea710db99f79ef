/*
 * Builds the common screen base: a fixed-size window with the disabled board picture and back
 * bound to onBack. It also holds the helpers that make round click spots and word areas that
 * forward clicks to a control.
 */
#include "shell/shell_screen.h"

#include "toolkit/toolkit_look.h"

namespace shell {

ShellScreen::ShellScreen(std::string caption, const std::string& boardArt)
    : tk::Window(std::move(caption), kShellWidth, kShellHeight) {
    backColour = tk::look::kWindow;
    setEmbeddedPicture(Image1, boardArt);
    Image1.enabled = false;  // the board takes no clicks: they fall on the window
    add(Image1, {kDesignX, kDesignY, kBoard.w, kBoard.h}, "Image1");
    onBack = [this] { back(); };
}

void ShellScreen::placeOnBoard() { shell::placeOnBoard(*this, frame); }

void roundSpot(tk::Control& c, double r, double dx, double dy) {
    c.shape = tk::Control::Shape::Round;
    const double cx = c.rect.x + c.rect.w / 2.0 + dx, cy = c.rect.y + c.rect.h / 2.0 + dy;
    // A 65x57 area at x 176 with r 27 gets its centre at x 208.5 and a box from 182, 54 wide.
    c.markBox = {int(cx - r + 0.5), int(cy - r + 0.5), int(2 * r + 0.5), int(2 * r + 0.5)};
}

void paintedCaption(tk::Window& screen, tk::Picture& area, platform::Rect r, tk::Control& of,
                    const std::string& name) {
    area.partOf = &of;
    screen.add(area, r, name);
}

}  // namespace shell
