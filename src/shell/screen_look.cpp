/*
 * Helpers every shell screen uses: loading a painted picture into a control, handing over from one
 * screen to another, and moving a layout from design positions onto the centred board with its
 * frame.
 */
#include "shell/screen_look.h"

#include "platform/damage.h"
#include "toolkit/display.h"
#include "platform/picture.h"
#include "toolkit/assets.h"

namespace shell {

void setEmbeddedPicture(tk::Picture& p, const std::string& asset) {
    platform::Surface s = platform::embeddedPicture(asset);
    // A missing asset leaves the control's current picture as it was.
    if (!s.empty()) p.setPicture(s);
}

void switchScreen(tk::Window& shown, tk::Window* hidden, bool makeTopmost) {
    shown.show();
    // A screen handed to itself stays shown.
    if (hidden && hidden != &shown) hidden->hide();
    if (makeTopmost) platform::navrch(shown);
}

void BoardFrame::paint(platform::Surface& dst, bool) {
    const platform::Pixel ink = platform::rgb(0, 0, 0);
    // One pixel outside the board: with kBoard {192, 144, 640, 480} the frame runs from x 191 to
    // 832 and from y 143 to 624.
    const int left = kBoard.x - 1, top = kBoard.y - 1;
    const int right = kBoard.x + kBoard.w, bottom = kBoard.y + kBoard.h;
    dst.drawLine(left, top, right, top, ink);
    dst.drawLine(left, bottom, right, bottom, ink);
    dst.drawLine(left, top, left, bottom, ink);
    dst.drawLine(right, top, right, bottom, ink);
}

void placeOnBoard(tk::Window& w, BoardFrame& frame) {
    for (tk::Control* c : w.controls()) {
        c->rect.x += kBoardShiftX;
        c->rect.y += kBoardShiftY;
        // A line's end points are kept apart from its rect, so both are moved.
        if (auto* line = dynamic_cast<tk::Line*>(c)) {
            line->x1 += kBoardShiftX, line->x2 += kBoardShiftX;
            line->y1 += kBoardShiftY, line->y2 += kBoardShiftY;
        }
    }
    // The frame is added after the loop, in board positions, so it is not shifted again.
    w.add(frame, {kBoard.x - 1, kBoard.y - 1, kBoard.w + 2, kBoard.h + 2}, "frame");
}

}  // namespace shell
