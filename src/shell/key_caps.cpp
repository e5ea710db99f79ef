/*
 * Writes key names onto painted caps: a name is shortened through fixed tables, fitted to the
 * cap's face by trying fonts and line breaks, then centred, while the four arrow keys get a drawn
 * triangle instead. The help page's caps sit at fixed places for two players, and helpControlsPage
 * copies the blank page and writes every player's bound key onto it, asking the caller's namer for
 * each name.
 */
#include "shell/key_caps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "toolkit/keys.h"
#include "platform/text.h"
#include "toolkit/toolkit_look.h"

namespace shell {
namespace {

namespace sc = platform::scancode;
using platform::Rect;

constexpr platform::Pixel kLegend = tk::look::kShadow;  // the caps' dark ink

// A filled triangle pointing along (dx, dy), centred in the face: the arrow keys.
void drawArrow(platform::Surface& dst, Rect face, int dx, int dy, platform::Pixel colour) {
    // With s = 6 the base at u = -3.6 has a half width of 9.6 / 1.6 = 6, so each arrow is 12
    // pixels wide and 9.6 long.
    double cx = face.x + face.w / 2.0, cy = face.y + face.h / 2.0, s = 6;
    // In the arrow's own frame: u along it, v across; tip at u = s, base at u = -0.6 s.
    for (int y = face.y; y < face.y + face.h; ++y)
        for (int x = face.x; x < face.x + face.w; ++x) {
            double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // (dx, dy) is a unit direction; u is the distance along it from the centre and v the
            // unsigned distance across it.
            double u = px * dx + py * dy, v = std::abs(px * dy - py * dx);
            double half = s * (s - u) / (1.6 * s);  // the width shrinks to 0 at the tip
            if (u >= -0.6 * s && u <= s && v <= half) dst.fillRect({x, y, 1, 1}, colour);
        }
}

}  // namespace

std::string shortKeyName(const std::string& name) {
    static const std::map<std::string, std::string> kWhole = {
        {"Backspace", "Bksp"}, {"CapsLock", "Caps"}, {"PageUp", "PgUp"}, {"PageDown", "PgDn"},
        {"PrintScreen", "PrtSc"}, {"ScrollLock", "ScrLk"}, {"Numlock", "NumLk"},
        {"Insert", "Ins"}, {"Delete", "Del"}, {"Escape", "Esc"}, {"Return", "Enter"},
        {"Application", "App"}, {"Left Shift", "L Shift"}, {"Right Shift", "R Shift"},
        {"Left Ctrl", "L Ctrl"}, {"Right Ctrl", "R Ctrl"}, {"Left Alt", "L Alt"},
        {"Right Alt", "R Alt"}, {"Left GUI", "L GUI"}, {"Right GUI", "R GUI"},
        {"VolumeUp", "Vol+"}, {"VolumeDown", "Vol-"}, {"Separator", "Sep"},
        {"ThousandsSeparator", "1000 Sep"}, {"DecimalSeparator", "Dec Sep"},
        {"CurrencyUnit", "Curr"}, {"CurrencySubUnit", "Sub Curr"}, {"Execute", "Exec"},
        {"AltErase", "Alt Erase"}, {"Clear / Again", "Clr Again"}, {"ModeSwitch", "Mode"},
        {"AudioNext", "Next"}, {"AudioPrev", "Prev"}, {"AudioStop", "Media Stop"},
        {"AudioPlay", "Play"}, {"AudioMute", "Media Mute"}, {"MediaSelect", "Media"},
        {"AudioRewind", "Rew"}, {"AudioFastForward", "Fwd"}, {"Calculator", "Calc"},
        {"Computer", "Comp"}, {"AC Bookmarks", "AC Bkmk"}, {"AC Refresh", "AC Rfsh"},
        {"AC Forward", "AC Fwd"}, {"AC Search", "AC Find"}, {"BrightnessDown", "Brt-"},
        {"BrightnessUp", "Brt+"}, {"DisplaySwitch", "Disp"}, {"KBDIllumToggle", "Kbd Lt"},
        {"KBDIllumDown", "Kbd Lt-"}, {"KBDIllumUp", "Kbd Lt+"}, {"SoftLeft", "Soft L"},
        {"SoftRight", "Soft R"}, {"EndCall", "End Call"},
    };
    // The keypad's keys, "Keypad MemAdd" and the like: "Num" and a short form of the rest.
    static const std::map<std::string, std::string> kKeypad = {
        {"MemStore", "MS"}, {"MemRecall", "MR"}, {"MemClear", "MC"}, {"MemAdd", "M+"},
        {"MemSubtract", "M-"}, {"MemMultiply", "M*"}, {"MemDivide", "M/"},
        {"ClearEntry", "CE"}, {"Clear", "Clr"}, {"Hexadecimal", "Hex"}, {"Decimal", "Dec"},
        {"Binary", "Bin"}, {"Octal", "Oct"}, {"Backspace", "Bksp"}, {"Space", "Spc"},
        {"= (AS400)", "= AS"}, {"Enter", "Ent"},
    };
    // Whole-name matches win; "Keypad MemAdd" is not in that table, so it falls to the keypad rule
    // and becomes "Num M+", while "Keypad 8" becomes "Num 8".
    if (auto it = kWhole.find(name); it != kWhole.end()) return it->second;
    const std::string keypad = "Keypad ";
    // Only names that start with "Keypad " are changed further; every other name comes back as it
    // is.
    if (name.rfind(keypad, 0) != 0) return name;
    std::string rest = name.substr(keypad.size());
    if (auto it = kKeypad.find(rest); it != kKeypad.end()) rest = it->second;
    return "Num " + rest;
}

KeyLegend fitKeyLegend(Rect face, const std::string& name) {
    auto fits = [&](const KeyLegend& l) {
        int h = 0;
        for (const std::string& line : l.lines) {
            platform::TextSize s = platform::measureText(l.font, line);
            // A single line wider than the face rejects the whole legend; the heights of all its
            // lines add up against the face's height.
            if (s.w > face.w) return false;
            h += s.h;
        }
        return h <= face.h;
    };
    const std::string shorter = shortKeyName(name);
    // The ways are tried in this order at each size, so a name that fits whole at 11 points is
    // never shortened.
    std::vector<std::vector<std::string>> ways = {{name}, {shorter}};
    // Two lines at the last space: "Num" over "8".
    if (auto cut = shorter.rfind(' '); cut != std::string::npos)
        ways.push_back({shorter.substr(0, cut), shorter.substr(cut + 1)});
    // For "Keypad 8" at 11 points: "Keypad 8", then "Num 8", then "Num" over "8"; only if all
    // three fail does it try 10 points.
    for (int points = 11; points >= 6; --points)
        for (std::size_t i = 0; i < ways.size(); ++i) {
            if (i == 0 && points < 8) continue;  // a long name small is worse than a short one
            KeyLegend l{ways[i], platform::Font{platform::FontFace::Narrow, points}};
            if (fits(l)) return l;
        }
    // Nothing fits whole (a cap far smaller than the game's): the short form, cut.
    KeyLegend l{{shorter}, platform::Font{platform::FontFace::Narrow, 6}};
    while (l.lines[0].size() > 1 && !fits(l)) l.lines[0].pop_back();
    return l;
}

void drawKeyLegend(platform::Surface& dst, Rect face, int scancode, const std::string& name,
                   platform::Pixel colour) {
    // The arrow keys are matched by scancode, so their names are never measured or written.
    switch (scancode) {
        case sc::Up: return drawArrow(dst, face, 0, -1, colour);
        case sc::Down: return drawArrow(dst, face, 0, 1, colour);
        case sc::Left: return drawArrow(dst, face, -1, 0, colour);
        case sc::Right: return drawArrow(dst, face, 1, 0, colour);
        default: break;
    }
    const KeyLegend l = fitKeyLegend(face, name);
    int total = 0;
    for (const std::string& line : l.lines) total += platform::measureText(l.font, line).h;
    // Integer halving centres the block of lines, with any odd pixel left below.
    int y = face.y + (face.h - total) / 2;
    for (const std::string& line : l.lines) {
        platform::TextSize s = platform::measureText(l.font, line);
        platform::drawText(dst, l.font, line, face.x + (face.w - s.w) / 2, y, colour);
        y += s.h;
    }
}

Rect helpCapOf(int player, match::Action action) {
    // The places tools/paint_help.py painted the blank caps at.
    constexpr int w = 28, h = 26, gap = 3, fireW = 64, top = 38;
    // Player 2's caps start 232 pixels in, player 1's at 16; the layout is otherwise the same.
    int x = player == 2 ? 232 : 16;
    switch (action) {
        // The arrows form an inverted T: with w = 28 and gap = 3, player 1's Up is at {47, 38},
        // and Left, Down and Right at x 16, 47 and 78 on the row at y 67.
        case match::Action::Up: return {x + w + gap, top, w, h};
        case match::Action::Left: return {x, top + h + gap, w, h};
        case match::Action::Down: return {x + w + gap, top + h + gap, w, h};
        case match::Action::Right: return {x + 2 * (w + gap), top + h + gap, w, h};
        case match::Action::Fire: break;
    }
    // Fire is the wide cap, 64 pixels, on its own row at y 96.
    return {x, 96, fireW, h};
}

platform::Surface helpControlsPage(const platform::Surface& blank, const play::KeyBindings& b,
                                   const KeyNamer& nameOf) {
    // Works on a copy, so the blank page passed in stays clean for the next refresh.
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
