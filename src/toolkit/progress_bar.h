// The progress bar of the HUD (ammunition) and of the results screen: a value against a
// maximum, a caption text and a tag, painted with a gradient in one of three directions.
// Plain data plus a painter, so the match rules can read and set a bar without a window.
#pragma once
#include <string>

#include "platform/surface.h"

namespace platform {

enum class BarDirection { FromLeft, FromRight, FromBottom };

struct ProgressBar {
    int value = 0;
    int max = 100;
    std::string text;  // caption drawn on the bar ("nabíjím"), empty for none
    std::string tag;   // a string kept with the bar and returned unchanged
    BarDirection direction = BarDirection::FromLeft;
    Pixel colourFrom = rgb(0, 128, 192);   // gradient start (the empty end)
    Pixel colourTo = rgb(204, 238, 255);   // gradient end (the full end)
    Pixel textColour = rgb(0, 0, 0);
    const Surface* background = nullptr;   // optional picture under the bar
    const Surface* barPicture = nullptr;   // optional texture multiplied over the filled part
    bool operator==(const ProgressBar& o) const = default;
};

// Paints the bar into `box` of dst: background, the filled part (value / max of the
// length, in the bar's direction), then the caption centred. A max of 0 or less, or a
// value outside 0..max, is painted as empty or full, never outside the box.
void paintProgressBar(Surface& dst, Rect box, const ProgressBar& bar);

}  // namespace platform
