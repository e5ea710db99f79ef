#include "shell/key_caps.h"

#include <algorithm>
#include <cmath>

#include "platform/keys.h"
#include "platform/text.h"

namespace shell {
namespace {

namespace sc = platform::scancode;
using platform::Rect;

constexpr platform::Pixel kLegend = platform::rgb(10, 30, 52);  // the caps' dark ink

// A filled triangle pointing along (dx, dy), centred in the face: the arrow keys.
void drawArrow(platform::Surface& dst, Rect face, int dx, int dy, platform::Pixel colour) {
    double cx = face.x + face.w / 2.0, cy = face.y + face.h / 2.0, s = 6;
    // In the arrow's own frame: u along it, v across; tip at u = s, base at u = -0.6 s.
    for (int y = face.y; y < face.y + face.h; ++y)
        for (int x = face.x; x < face.x + face.w; ++x) {
            double px = x + 0.5 - cx, py = y + 0.5 - cy;
            double u = px * dx + py * dy, v = std::abs(px * dy - py * dx);
            double half = s * (s - u) / (1.6 * s);  // the width shrinks to 0 at the tip
            if (u >= -0.6 * s && u <= s && v <= half) dst.fillRect({x, y, 1, 1}, colour);
        }
}

}  // namespace

void drawKeyLegend(platform::Surface& dst, Rect face, int scancode, const std::string& name,
                   platform::Pixel colour) {
    switch (scancode) {
        case sc::Up: return drawArrow(dst, face, 0, -1, colour);
        case sc::Down: return drawArrow(dst, face, 0, 1, colour);
        case sc::Left: return drawArrow(dst, face, -1, 0, colour);
        case sc::Right: return drawArrow(dst, face, 1, 0, colour);
        default: break;
    }
    platform::Font font{platform::FontFace::UiBold, 9};
    while (font.points > 6 && platform::measureText(font, name).w > face.w) --font.points;
    platform::drawTextIn(dst, font, name, face, colour, platform::Align::Center);
}

Rect helpCapOf(int player, match::Action action) {
    // The places tools/paint_help.py painted the blank caps at.
    constexpr int w = 28, h = 26, gap = 3, fireW = 64, top = 34;
    int x = player == 2 ? 232 : 16;
    switch (action) {
        case match::Action::Up: return {x + w + gap, top, w, h};
        case match::Action::Left: return {x, top + h + gap, w, h};
        case match::Action::Down: return {x + w + gap, top + h + gap, w, h};
        case match::Action::Right: return {x + 2 * (w + gap), top + h + gap, w, h};
        case match::Action::Fire: break;
    }
    return {x, 92, fireW, h};
}

platform::Surface helpControlsPage(const platform::Surface& blank, const play::KeyBindings& b,
                                   const KeyNamer& nameOf) {
    platform::Surface page = blank;
    for (int p = 1; p <= 2; ++p)
        for (match::Action a : play::kActions) {
            Rect cap = helpCapOf(p, a);
            // The cap's face, above its lower edge.
            Rect face{cap.x + 2, cap.y + 1, cap.w - 4, cap.h - 4};
            int key = b.key(p, a);
            drawKeyLegend(page, face, key, nameOf(key), kLegend);
        }
    return page;
}

}  // namespace shell
