// Text drawn with the game's embedded fonts (UTF-8 in, Czech diacritics included).
#pragma once
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace platform {

enum class FontFace {
    Hud,        // heavy condensed face that stands for Impact on the HUD
    Ui,         // regular face for labels, text boxes, message boxes
    UiBold,     // bold face for buttons and captions
    Narrow,     // narrow bold face for painted headings
};

struct Font {
    FontFace face = FontFace::Ui;
    int points = 10;  // at 96 dots per inch, as the game's design sizes assume
    bool operator==(const Font& o) const = default;
};

struct TextSize {
    int w = 0, h = 0;
};

TextSize measureText(const Font& font, std::string_view utf8);

// Draws the text with its top-left corner at (x, y), anti-aliased over what is there.
void drawText(Surface& dst, const Font& font, std::string_view utf8, int x, int y, Pixel colour);

enum class Align { Left, Center, Right };
// Draws the text inside `box`, aligned horizontally and centred vertically, clipped to it.
void drawTextIn(Surface& dst, const Font& font, std::string_view utf8, Rect box, Pixel colour,
                Align align = Align::Left);

}  // namespace platform
