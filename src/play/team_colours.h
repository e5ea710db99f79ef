// The two sides' colours, wherever a side is shown in its colour: the ammunition bars and
// score labels of the HUD, the bars of the results screen, the words and graves on the field.
#pragma once
#include "platform/surface.h"

namespace play {

struct TeamColours {
    platform::Pixel barFrom;  // a bar's gradient, from its empty end
    platform::Pixel barTo;    // to its full end; also the side's score label
    platform::Pixel word;     // a word or mark over the field in the side's colour
};

inline constexpr TeamColours kBlueTeam{platform::rgb(0, 128, 192), platform::rgb(204, 238, 255),
                                     platform::rgb(90, 175, 255)};
inline constexpr TeamColours kYellowTeam{platform::rgb(239, 171, 31), platform::rgb(254, 247, 207),
                                       platform::rgb(255, 206, 50)};

}  // namespace play

namespace play {
inline const TeamColours& teamColours(int player) { return player == 2 ? kYellowTeam : kBlueTeam; }
}  // namespace play
