// The two sides' colours, wherever a side is shown in its colour: the ammunition bars and
// score labels of the HUD, and the bars of the results screen.
#pragma once
#include "platform/surface.h"

namespace play {

struct TeamColours {
    platform::Pixel barFrom;  // a bar's gradient, from its empty end
    platform::Pixel barTo;    // to its full end; also the side's score label
};

inline constexpr TeamColours kBlueTeam{platform::rgb(0, 128, 192), platform::rgb(204, 238, 255)};
inline constexpr TeamColours kYellowTeam{platform::rgb(239, 171, 31), platform::rgb(254, 247, 207)};

}  // namespace play
