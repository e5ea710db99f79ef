// What the shell screens share: the window colour, the painted background, the thin frame
// around it, and the one way a screen hands over to another.
#pragma once
#include <string>

#include "platform/surface.h"
#include "platform/toolkit.h"

namespace shell {

inline constexpr platform::Pixel kShellColour = platform::rgb(48, 111, 160);
inline constexpr int kShellWidth = 1024, kShellHeight = 768;

// A picture control showing one of the game's painted screens ("screens/menu.png").
void setEmbeddedPicture(tk::Picture& p, const std::string& asset);

// The thin frame of lines around the main menu's painted picture, which the help screen
// shares (the left line stops short of the corner, as the menu was laid out).
void addMenuFrame(tk::Window& w, tk::Line& left, tk::Line& right, tk::Line& top,
                  tk::Line& bottom);

// Shows `shown`, hides `hidden` (when given) and, unless told otherwise, makes the shown
// screen topmost: every change of screen goes this way.
void switchScreen(tk::Window& shown, tk::Window* hidden, bool makeTopmost = true);

}  // namespace shell
