// The look of the game's painted screens, for what the program draws itself: the
// palette the screen pictures were painted with, smooth (anti-aliased) shapes, the round
// buttons with their signs, the yellow focus ring and text with a shadow. The controls,
// the message boxes and the file chooser are drawn with these, so they sit on the painted
// screens as if they had been painted with them.
#pragma once
#include <string_view>

#include "platform/surface.h"
#include "platform/text.h"

namespace tk::look {

using platform::Pixel;
using platform::Rect;
using platform::rgb;
using platform::Surface;

// The painted screens' palette.
inline constexpr Pixel kWindow = rgb(48, 111, 160);      // the shell windows' colour
inline constexpr Pixel kPanel = rgb(33, 80, 121);        // the panel behind every screen
inline constexpr Pixel kPage = rgb(22, 58, 92);          // boards and fields on the panel
inline constexpr Pixel kInk = rgb(238, 245, 250);        // text
inline constexpr Pixel kMuted = rgb(170, 200, 224);      // secondary text, thin rings
inline constexpr Pixel kShadow = rgb(10, 30, 52);        // text shadows, drop shadows
inline constexpr Pixel kYellow = rgb(250, 204, 70);      // headings; the focus mark
inline constexpr Pixel kBlue = rgb(110, 182, 250);       // the blue side; filled bars
inline constexpr Pixel kButtonFill = rgb(20, 52, 86);    // a round button's disc
inline constexpr Pixel kButtonRing = rgb(214, 232, 246); // a round button's ring

// The faces the screens' texts were painted in.
inline constexpr platform::Font kHeadingFont{platform::FontFace::Hud, 17};
inline constexpr platform::Font kTextFont{platform::FontFace::Ui, 12};
inline constexpr platform::Font kButtonFont{platform::FontFace::UiBold, 12};

// `a` over `b` with the opacity 0..1.
Pixel mix(Pixel b, Pixel a, double opacity);
// Darkens a block towards the shadow colour: what lies under a box.
void dim(Surface& dst, Rect r, double amount);

// Smooth shapes, edges blended over one pixel. Coordinates are pixel edges: a disc at
// (10, 10) with radius 5 covers the pixels 5..14.
void disc(Surface& dst, double cx, double cy, double r, Pixel colour, double opacity = 1.0);
void ring(Surface& dst, double cx, double cy, double r, double width, Pixel colour,
          double opacity = 1.0);
void roundRect(Surface& dst, Rect r, double radius, Pixel colour, double opacity = 1.0);
// The outline of a rounded rectangle, `width` pixels inside its edge.
void roundFrame(Surface& dst, Rect r, double radius, double width, Pixel colour,
                double opacity = 1.0);
// A line with round ends.
void stroke(Surface& dst, double x1, double y1, double x2, double y2, double width,
            Pixel colour, double opacity = 1.0);

// The signs of the round buttons.
enum class Glyph { None, Check, Cross, Up, Back, Folder, Note, Question, Info, Play, Pause };
void glyph(Surface& dst, Glyph g, double cx, double cy, double r, Pixel colour);

// A round button as the screens paint theirs: a dark disc, a light ring, a faint
// highlight and the sign; a soft shadow under it. `pressed` sinks it by a pixel, `lit`
// (the mouse over it) brightens the disc.
void roundButton(Surface& dst, double cx, double cy, double r, Glyph g, bool pressed = false,
                 bool lit = false);
// The focus mark: a yellow ring around a round thing or a rounded rectangle.
void focusRing(Surface& dst, double cx, double cy, double r);
void focusFrame(Surface& dst, Rect r, double radius);

// Text in `box` with the screens' drop shadow under it.
void shadowText(Surface& dst, const platform::Font& font, std::string_view utf8, Rect box,
                Pixel colour, platform::Align align = platform::Align::Left);

}  // namespace tk::look
