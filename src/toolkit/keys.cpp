// SDL's scancode names, copied once from SDL_GetScancodeName; a test checks them against
// the library whenever the tests run, so the two cannot drift apart unnoticed.
#include <algorithm>
#include <cctype>

#include "toolkit/keys.h"

namespace platform {
namespace {

// One table row: a scancode and its name.
struct Named {
    int sc;
    const char* name;
};

// Ordered by scancode, with gaps such as 100, 130 to 132 and 135 to 152 that have no name. Two
// rows share "Return", 40 and 158, so reading that name back always gives 40, the first in table
// order.
constexpr Named kNames[] = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"},
    {8, "E"}, {9, "F"}, {10, "G"}, {11, "H"},
    {12, "I"}, {13, "J"}, {14, "K"}, {15, "L"},
    {16, "M"}, {17, "N"}, {18, "O"}, {19, "P"},
    {20, "Q"}, {21, "R"}, {22, "S"}, {23, "T"},
    {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"},
    {28, "Y"}, {29, "Z"}, {30, "1"}, {31, "2"},
    {32, "3"}, {33, "4"}, {34, "5"}, {35, "6"},
    {36, "7"}, {37, "8"}, {38, "9"}, {39, "0"},
    {40, "Return"}, {41, "Escape"}, {42, "Backspace"}, {43, "Tab"},
    {44, "Space"}, {45, "-"}, {46, "="}, {47, "["},
    {48, "]"}, {49, "\\"}, {50, "#"}, {51, ";"},
    {52, "'"}, {53, "`"}, {54, ","}, {55, "."},
    {56, "/"}, {57, "CapsLock"}, {58, "F1"}, {59, "F2"},
    {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"},
    {64, "F7"}, {65, "F8"}, {66, "F9"}, {67, "F10"},
    {68, "F11"}, {69, "F12"}, {70, "PrintScreen"}, {71, "ScrollLock"},
    {72, "Pause"}, {73, "Insert"}, {74, "Home"}, {75, "PageUp"},
    {76, "Delete"}, {77, "End"}, {78, "PageDown"}, {79, "Right"},
    {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Numlock"},
    {84, "Keypad /"}, {85, "Keypad *"}, {86, "Keypad -"}, {87, "Keypad +"},
    {88, "Keypad Enter"}, {89, "Keypad 1"}, {90, "Keypad 2"}, {91, "Keypad 3"},
    {92, "Keypad 4"}, {93, "Keypad 5"}, {94, "Keypad 6"}, {95, "Keypad 7"},
    {96, "Keypad 8"}, {97, "Keypad 9"}, {98, "Keypad 0"}, {99, "Keypad ."},
    {101, "Application"}, {102, "Power"}, {103, "Keypad ="}, {104, "F13"},
    {105, "F14"}, {106, "F15"}, {107, "F16"}, {108, "F17"},
    {109, "F18"}, {110, "F19"}, {111, "F20"}, {112, "F21"},
    {113, "F22"}, {114, "F23"}, {115, "F24"}, {116, "Execute"},
    {117, "Help"}, {118, "Menu"}, {119, "Select"}, {120, "Stop"},
    {121, "Again"}, {122, "Undo"}, {123, "Cut"}, {124, "Copy"},
    {125, "Paste"}, {126, "Find"}, {127, "Mute"}, {128, "VolumeUp"},
    {129, "VolumeDown"}, {133, "Keypad ,"}, {134, "Keypad = (AS400)"}, {153, "AltErase"},
    {154, "SysReq"}, {155, "Cancel"}, {156, "Clear"}, {157, "Prior"},
    {158, "Return"}, {159, "Separator"}, {160, "Out"}, {161, "Oper"},
    {162, "Clear / Again"}, {163, "CrSel"}, {164, "ExSel"}, {176, "Keypad 00"},
    {177, "Keypad 000"}, {178, "ThousandsSeparator"}, {179, "DecimalSeparator"}, {180, "CurrencyUnit"},
    {181, "CurrencySubUnit"}, {182, "Keypad ("}, {183, "Keypad )"}, {184, "Keypad {"},
    {185, "Keypad }"}, {186, "Keypad Tab"}, {187, "Keypad Backspace"}, {188, "Keypad A"},
    {189, "Keypad B"}, {190, "Keypad C"}, {191, "Keypad D"}, {192, "Keypad E"},
    {193, "Keypad F"}, {194, "Keypad XOR"}, {195, "Keypad ^"}, {196, "Keypad %"},
    {197, "Keypad <"}, {198, "Keypad >"}, {199, "Keypad &"}, {200, "Keypad &&"},
    {201, "Keypad |"}, {202, "Keypad ||"}, {203, "Keypad :"}, {204, "Keypad #"},
    {205, "Keypad Space"}, {206, "Keypad @"}, {207, "Keypad !"}, {208, "Keypad MemStore"},
    {209, "Keypad MemRecall"}, {210, "Keypad MemClear"}, {211, "Keypad MemAdd"}, {212, "Keypad MemSubtract"},
    {213, "Keypad MemMultiply"}, {214, "Keypad MemDivide"}, {215, "Keypad +/-"}, {216, "Keypad Clear"},
    {217, "Keypad ClearEntry"}, {218, "Keypad Binary"}, {219, "Keypad Octal"}, {220, "Keypad Decimal"},
    {221, "Keypad Hexadecimal"}, {224, "Left Ctrl"}, {225, "Left Shift"}, {226, "Left Alt"},
    {227, "Left GUI"}, {228, "Right Ctrl"}, {229, "Right Shift"}, {230, "Right Alt"},
    {231, "Right GUI"}, {257, "ModeSwitch"}, {258, "AudioNext"}, {259, "AudioPrev"},
    {260, "AudioStop"}, {261, "AudioPlay"}, {262, "AudioMute"}, {263, "MediaSelect"},
    {264, "WWW"}, {265, "Mail"}, {266, "Calculator"}, {267, "Computer"},
    {268, "AC Search"}, {269, "AC Home"}, {270, "AC Back"}, {271, "AC Forward"},
    {272, "AC Stop"}, {273, "AC Refresh"}, {274, "AC Bookmarks"}, {275, "BrightnessDown"},
    {276, "BrightnessUp"}, {277, "DisplaySwitch"}, {278, "KBDIllumToggle"}, {279, "KBDIllumDown"},
    {280, "KBDIllumUp"}, {281, "Eject"}, {282, "Sleep"}, {283, "App1"},
    {284, "App2"}, {285, "AudioRewind"}, {286, "AudioFastForward"}, {287, "SoftLeft"},
    {288, "SoftRight"}, {289, "Call"}, {290, "EndCall"},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal length is checked first; each byte goes through unsigned char before tolower, as
    // tolower requires, so "escape" and "ESCAPE" both match "Escape".
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const char* scancodeName(int sc) {
    // A linear scan; a number with no row, such as 0 or 100, gives the empty string rather than
    // null. The returned pointer is a string literal, valid for the whole run.
    for (const Named& n : kNames)
        if (n.sc == sc) return n.name;
    return "";
}

int scancodeFromName(std::string_view name) {
    // An empty name is refused at once; 0 is also the result for no match, and no row has scancode
    // 0.
    if (name.empty()) return 0;
    for (const Named& n : kNames)
        if (sameIgnoringCase(n.name, name)) return n.sc;
    return 0;
}

int scancodeOfVirtualKey(int vk) {
    // Capital letters only, by offset from scancode::A, so 'C' gives scancode::A + 2; lower-case
    // codes such as 97 fall through to 0.
    if (vk >= 'A' && vk <= 'Z') return scancode::A + (vk - 'A');
    // Digits follow the table, where 0 comes after 9: '3' gives 30 + 2 = 32, the row named "3",
    // and '0' gives 39.
    if (vk >= '1' && vk <= '9') return 30 + (vk - '1');
    if (vk == '0') return 39;
    // The twelve codes 112 to 123 map in order onto 58 to 69, so 115 gives 58 + 3 = 61, the row
    // named "F4".
    if (vk >= 112 && vk <= 123) return 58 + (vk - 112);  // F1..F12
    switch (vk) {
        case 8: return scancode::Backspace;
        case 9: return scancode::Tab;
        case 13: return scancode::Return;
        // The generic Shift, Ctrl and Alt codes map to the left-hand keys.
        case 16: return scancode::LeftShift;
        case 17: return scancode::LeftCtrl;
        case 18: return scancode::LeftAlt;
        case 27: return scancode::Escape;
        case 32: return scancode::Space;
        case 33: return 75;  // Page Up
        case 34: return 78;  // Page Down
        case 35: return 77;  // End
        case 36: return 74;  // Home
        case 37: return scancode::Left;
        case 38: return scancode::Up;
        case 39: return scancode::Right;
        case 40: return scancode::Down;
        case 45: return 73;  // Insert
        case 46: return scancode::Delete;
        // Any other code has no scancode here and gives 0, the same value scancodeFromName returns
        // for no match.
        default: return 0;
    }
}

bool isReservedScancode(int sc) {
    // Both Alt keys and both GUI keys are reserved; Ctrl and Shift are not.
    return sc == scancode::LeftAlt || sc == scancode::RightAlt || sc == scancode::LeftGui ||
           sc == scancode::RightGui;
}

}  // namespace platform
