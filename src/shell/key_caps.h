// Key names written on painted key caps: the help screen's controls page (painted with
// blank caps for the two players) and the controls screen's key wells. The arrows are
// drawn as arrows; any other name is fitted whole to its cap: SDL's name where it fits,
// else a shorter form ("Num 8", "Bksp", "PgDn"), on two lines or in a smaller face.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "play/key_bindings.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace shell {

// The layout's name of a key, as the player sees it printed (SDL's, in the game).
using KeyNamer = std::function<std::string(int scancode)>;

// The shorter form of SDL's name of a key ("Keypad 8" is "Num 8"); other names as they are.
std::string shortKeyName(const std::string& name);

// How a key's name is written on a face of that size: one or two lines in one font.
struct KeyLegend {
    std::vector<std::string> lines;
    platform::Font font;
};
KeyLegend fitKeyLegend(platform::Rect face, const std::string& name);

// Writes the name (or draws the arrow) centred on the face, never beyond it.
void drawKeyLegend(platform::Surface& dst, platform::Rect face, int scancode,
                   const std::string& name, platform::Pixel colour);

// Where a player's action sits on the help page (its whole cap, page coordinates).
platform::Rect helpCapOf(int player, match::Action action);

// The help page with the keys in force written on its caps.
platform::Surface helpControlsPage(const platform::Surface& blank, const play::KeyBindings& b,
                                   const KeyNamer& nameOf);

}  // namespace shell
