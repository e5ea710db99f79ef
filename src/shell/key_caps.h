// Key names written on painted key caps: the help screen's controls page (painted with
// blank caps for the two players) and the controls screen's key wells. The arrows are
// drawn as arrows; any other name is fitted to its cap, smaller when it is long.
#pragma once
#include <functional>
#include <string>

#include "play/key_bindings.h"
#include "platform/surface.h"

namespace shell {

// The layout's name of a key, as the player sees it printed (SDL's, in the game).
using KeyNamer = std::function<std::string(int scancode)>;

void drawKeyLegend(platform::Surface& dst, platform::Rect face, int scancode,
                   const std::string& name, platform::Pixel colour);

// Where a player's action sits on the help page (its whole cap, page coordinates).
platform::Rect helpCapOf(int player, match::Action action);

// The help page with the keys in force written on its caps.
platform::Surface helpControlsPage(const platform::Surface& blank, const play::KeyBindings& b,
                                   const KeyNamer& nameOf);

}  // namespace shell
