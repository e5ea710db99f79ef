// Smooth shapes by distance: every pixel near a shape's edge takes the share of the colour
// that its distance to the edge gives (one pixel of blend), so circles and rounded corners
// look like the painted ones, which were drawn four times larger and scaled down.
#include "toolkit/toolkit_look.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tk::look {
namespace {

int channel(Pixel p, int shift) { return int((p >> shift) & 255); }

// Signed distance of the pixel centre to a shape: negative inside.
using Distance = std::function<double(double x, double y)>;

// Blends the colour into every pixel of the box by the coverage its distance gives.
void paintShape(Surface& dst, double x0, double y0, double x1, double y1, const Distance& d,
                Pixel colour, double opacity) {
    // The box is widened by one pixel on each side, since a pixel half outside the shape still
    // gets some colour, and is clipped to the surface so indices stay in range.
    int left = std::max(0, int(std::floor(x0)) - 1), top = std::max(0, int(std::floor(y0)) - 1);
    int right = std::min(dst.width(), int(std::ceil(x1)) + 1);
    int bottom = std::min(dst.height(), int(std::ceil(y1)) + 1);
    for (int y = top; y < bottom; ++y) {
        Pixel* row = dst.row(y);
        for (int x = left; x < right; ++x) {
            // Coverage is measured at the pixel centre: a distance of -0.5 or less paints fully, 0
            // (centre on the edge) paints half, and +0.5 or more paints nothing.
            double cover = std::clamp(0.5 - d(x + 0.5, y + 0.5), 0.0, 1.0) * opacity;
            // Pixels with no coverage are left as they are instead of being blended with zero.
            if (cover > 0) row[x] = mix(row[x], colour, cover);
        }
    }
}

// Distance to a rounded rectangle, found through the rectangle shrunk by the radius on every side:
// outside it, the gap to that box minus the radius; inside, the depth to the nearer side. For r =
// {0, 0, 20, 10}, radius 3 and the point (20, 5): qx = 3 and qy = -2, so 3 + 0 - 3 = 0, which is
// on the edge.
double roundRectDistance(double px, double py, const Rect& r, double radius) {
    double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0;
    // A radius over half the shorter side is cut to it, so an oversized radius gives round ends
    // instead of a shrunk box turned inside out.
    radius = std::min({radius, r.w / 2.0, r.h / 2.0});
    double qx = std::abs(px - cx) - (r.w / 2.0 - radius);
    double qy = std::abs(py - cy) - (r.h / 2.0 - radius);
    // Only positive parts count, so along a straight side this is the gap to that side, and near a
    // corner it is the distance to the corner's centre.
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // Inside the shrunk box both q are negative, and the larger one (the nearer side) gives the
    // negative depth.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double segmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    double len2 = dx * dx + dy * dy;
    // t is the projection onto the segment, clamped to its ends, so strokes get round ends; a
    // zero-length segment measures from its first point and paints a round dot.
    double t = len2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

}  // namespace

Pixel mix(Pixel b, Pixel a, double opacity) {
    // Full opacity returns the new colour exactly, with no rounding.
    if (opacity >= 1.0) return a;
    auto m = [&](int shift) {
        // Each channel moves from b towards a by the opacity and is rounded: 0 towards 255 at 0.5
        // gives 127.5, which lround makes 128.
        return int(std::lround(channel(b, shift) + (channel(a, shift) - channel(b, shift)) * opacity));
    };
    return rgb(m(16), m(8), m(0));
}

void dim(Surface& dst, Rect r, double amount) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, dst.width()), y1 = std::min(r.y + r.h, dst.height());
    for (int y = y0; y < y1; ++y) {
        Pixel* row = dst.row(y);
        for (int x = x0; x < x1; ++x) row[x] = mix(row[x], kShadow, amount);
    }
}

void disc(Surface& dst, double cx, double cy, double r, Pixel colour, double opacity) {
    paintShape(dst, cx - r, cy - r, cx + r, cy + r,
               [&](double x, double y) { return std::hypot(x - cx, y - cy) - r; }, colour, opacity);
}

void ring(Surface& dst, double cx, double cy, double r, double width, Pixel colour,
          double opacity) {
    // The band lies between r - width and r, centred on mid: for r = 10 and width 3, mid is 8.5
    // and pixels 7 to 10 from the centre are inside.
    double mid = r - width / 2;
    paintShape(dst, cx - r, cy - r, cx + r, cy + r,
               [&](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - mid) - width / 2; },
               colour, opacity);
}

void roundRect(Surface& dst, Rect r, double radius, Pixel colour, double opacity) {
    paintShape(dst, r.x, r.y, r.x + r.w, r.y + r.h,
               [&](double x, double y) { return roundRectDistance(x, y, r, radius); }, colour,
               opacity);
}

void roundFrame(Surface& dst, Rect r, double radius, double width, Pixel colour, double opacity) {
    paintShape(dst, r.x, r.y, r.x + r.w, r.y + r.h,
               [&](double x, double y) {
                   // Adding half the width to the distance puts the band just inside the edge,
                   // from distance -width to 0.
                   return std::abs(roundRectDistance(x, y, r, radius) + width / 2) - width / 2;
               },
               colour, opacity);
}

void stroke(Surface& dst, double x1, double y1, double x2, double y2, double width, Pixel colour,
            double opacity) {
    // Half the width is taken off the distance and added to the box, so the ends bulge h past the
    // end points.
    double h = width / 2;
    paintShape(dst, std::min(x1, x2) - h, std::min(y1, y2) - h, std::max(x1, x2) + h,
               std::max(y1, y2) + h,
               [&](double x, double y) { return segmentDistance(x, y, x1, y1, x2, y2) - h; },
               colour, opacity);
}

void glyph(Surface& dst, Glyph g, double cx, double cy, double r, Pixel colour) {
    // s, half the radius, scales every glyph; lines are at least 2 pixels wide so small signs stay
    // visible.
    double s = r * 0.5, w = std::max(2.0, r * 0.16);
    switch (g) {
    case Glyph::None: break;
    case Glyph::Check:
        stroke(dst, cx - s * 0.8, cy, cx - s * 0.2, cy + s * 0.6, w, colour);
        stroke(dst, cx - s * 0.2, cy + s * 0.6, cx + s * 0.9, cy - s * 0.7, w, colour);
        break;
    case Glyph::Cross:
        stroke(dst, cx - s * 0.7, cy - s * 0.7, cx + s * 0.7, cy + s * 0.7, w, colour);
        stroke(dst, cx - s * 0.7, cy + s * 0.7, cx + s * 0.7, cy - s * 0.7, w, colour);
        break;
    case Glyph::Up:
        stroke(dst, cx, cy - s * 0.8, cx, cy + s * 0.8, w, colour);
        stroke(dst, cx, cy - s * 0.8, cx - s * 0.7, cy - s * 0.1, w, colour);
        stroke(dst, cx, cy - s * 0.8, cx + s * 0.7, cy - s * 0.1, w, colour);
        break;
    case Glyph::Back:
        stroke(dst, cx + s, cy, cx - s * 0.9, cy, w, colour);
        stroke(dst, cx - s * 0.9, cy, cx - s * 0.1, cy - s * 0.8, w, colour);
        stroke(dst, cx - s * 0.9, cy, cx - s * 0.1, cy + s * 0.8, w, colour);
        break;
    case Glyph::Folder:
        roundRect(dst, Rect{int(cx - s * 1.1), int(cy - s * 0.55), int(s * 2.2), int(s * 1.45)},
                  s * 0.2, colour);
        roundRect(dst, Rect{int(cx - s * 1.1), int(cy - s * 0.85), int(s * 0.95), int(s * 0.5)},
                  s * 0.15, colour);
        break;
    case Glyph::Note:
        disc(dst, cx - s * 0.45, cy + s * 0.55, s * 0.38, colour);
        stroke(dst, cx - s * 0.1, cy + s * 0.55, cx - s * 0.1, cy - s * 0.9, w * 0.8, colour);
        stroke(dst, cx - s * 0.1, cy - s * 0.9, cx + s * 0.7, cy - s * 0.5, w * 0.8, colour);
        break;
    case Glyph::Play: {
        // A triangle pointing right, a little right of the centre so it looks centred.
        const double x0 = cx - s * 0.55, x1 = cx + s * 0.95, h = s * 0.95;
        const double len = std::hypot(x1 - x0, h);
        paintShape(dst, x0, cy - h, x1, cy + h,
                   [&](double x, double y) {
                       // Signed distance to the slanted side through (x0, cy ± h) and (x1, cy),
                       // made into pixels by dividing by the side's length; |y - cy| mirrors the
                       // lower side onto the upper. At the tip (x1, cy) the numerator is 0.
                       const double slant = ((x - x0) * h + std::abs(y - cy) * (x1 - x0) -
                                             h * (x1 - x0)) / len;
                       // Inside the triangle both values are negative, and the larger one, from
                       // the nearer edge, is the distance.
                       return std::max(x0 - x, slant);
                   },
                   colour, 1.0);
        break;
    }
    case Glyph::Pause:
        // Two bars, each 0.45·s wide and 1.7·s tall, rounded to whole pixels so both come out the
        // same width.
        for (double x : {cx - s * 0.6, cx + s * 0.15})
            roundRect(dst, Rect{int(std::lround(x)), int(std::lround(cy - s * 0.85)),
                                int(std::lround(s * 0.45)), int(std::lround(s * 1.7))},
                      1.5, colour);
        break;
    case Glyph::Question:
    case Glyph::Info: {
        // The letter uses the bold face, scaled with the radius but never below 6, and is centred
        // in the button's square box.
        platform::Font f{platform::FontFace::UiBold, std::max(6, int(r * 0.95))};
        Rect box{int(cx - r), int(cy - r), int(2 * r), int(2 * r)};
        platform::drawTextIn(dst, f, g == Glyph::Question ? "?" : "i", box, colour,
                             platform::Align::Center);
        break;
    }
    }
}

void roundButton(Surface& dst, double cx, double cy, double r, Glyph g, bool pressed, bool lit) {
    // The shadow is drawn before the press offset is applied, so a pressed button moves onto its
    // shadow.
    disc(dst, cx + 1, cy + 2, r + 1, kShadow, 0.45);  // the soft shadow, offset down right
    if (pressed) cy += 1, cx += 1;
    // A full disc in the ring colour; the inner disc painted over it leaves a rim of 2 pixels or a
    // tenth of the radius, whichever is more.
    disc(dst, cx, cy, r, kButtonRing);
    double inner = r - std::max(2.0, r * 0.1);
    disc(dst, cx, cy, inner, lit ? mix(kButtonFill, kBlue, 0.25) : kButtonFill);
    disc(dst, cx, cy - r * 0.28, r * 0.55, rgb(255, 255, 255), 16.0 / 255);
    glyph(dst, g, cx, cy, r, kInk);
}

void focusRing(Surface& dst, double cx, double cy, double r) {
    // The ring covers radii r + 2 to r + 5, leaving a 2-pixel gap around what it marks.
    ring(dst, cx, cy, r + 5, 3, kYellow);
}

void focusFrame(Surface& dst, Rect r, double radius) {
    // Growing the box by 4 on each side and the radius by 4 keeps the corners concentric, and the
    // 3-pixel band inside leaves a 1-pixel gap.
    roundFrame(dst, Rect{r.x - 4, r.y - 4, r.w + 8, r.h + 8}, radius + 4, 3, kYellow);
}

void shadowText(Surface& dst, const platform::Font& font, std::string_view utf8, Rect box,
                Pixel colour, platform::Align align) {
    // The offset follows the size in pixels (points × 4/3) at one pixel per 16, never less than 1:
    // 12 points give 16 pixels and an offset of 1.
    int off = std::max(1, (font.points * 4 / 3) / 16);
    Rect shadowBox{box.x + off, box.y + off, box.w, box.h};
    platform::drawTextIn(dst, font, utf8, shadowBox, kShadow, align);
    platform::drawTextIn(dst, font, utf8, box, colour, align);
}

}  // namespace tk::look
