// Keys by their place on the keyboard (USB HID usage numbers, which SDL calls scancodes):
// a binding to the key left of S stays there on a Czech, German or French layout. The
// numbers and the English names below are fixed by the USB standard and SDL, so game.ini
// can hold them and the core can use them without including SDL.
#pragma once
#include <string>
#include <string_view>

namespace platform {

namespace scancode {
constexpr int A = 4, D = 7, P = 19, S = 22, W = 26;
constexpr int Digit1 = 30, Digit2 = 31, Digit4 = 33;
constexpr int Keypad1 = 89, Keypad2 = 90, Keypad4 = 92;
constexpr int Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44;
constexpr int Delete = 76, Right = 79, Left = 80, Down = 81, Up = 82;
constexpr int KeypadEnter = 88;
constexpr int LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, LeftGui = 227, RightCtrl = 228,
              RightShift = 229, RightAlt = 230, RightGui = 231;
constexpr int Count = 512;  // every scancode is below this
}  // namespace scancode

// SDL's own name of a scancode ("Up", "Delete", "Keypad 5"), as SDL_GetScancodeName gives
// it; "" for a number without a name.
const char* scancodeName(int sc);
// The scancode of such a name (case does not matter), or 0 for an unknown name.
int scancodeFromName(std::string_view name);

// The scancode of the key a Windows virtual-key code stands for on a US keyboard, or 0.
// The scripted test input names keys by virtual key; this gives them their place.
int scancodeOfVirtualKey(int vk);

// Alt and the GUI (Windows) keys are never bound, though SDL names them: the game takes
// Alt+Enter for itself (full screen or a window) and the system Alt+Tab, Alt+F4 and the
// GUI key (its menu, its shortcuts), so a player would lose the window to them. Shift and
// Ctrl are keys like any other.
bool isReservedScancode(int sc);

}  // namespace platform
