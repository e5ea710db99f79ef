// Game controllers as the toolkit delivers them: buttons and axes by the numbers of SDL's
// game-controller API (an Xbox-style layout whatever the make), which are fixed, so the
// core can use them without including SDL.
#pragma once

namespace platform::pad {

enum Button : int {
    A = 0, B = 1, X = 2, Y = 3, Back = 4, Guide = 5, Start = 6, LeftStick = 7, RightStick = 8,
    LeftShoulder = 9, RightShoulder = 10, DpadUp = 11, DpadDown = 12, DpadLeft = 13,
    DpadRight = 14,
};

enum Axis : int { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, TriggerLeft = 4, TriggerRight = 5 };

// Sticks run -32768..32767 (down and right positive), triggers 0..32767.
constexpr int kAxisMax = 32767;

}  // namespace platform::pad
