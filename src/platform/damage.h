// What changed from one frame to the next, as a few rectangles, so that only those parts
// of the picture are drawn again and sent to the window.
//
// The drawing code reports the destination rectangle of everything it draws on top of a
// still background. The changed area of a frame is what was drawn this frame together
// with what was drawn the frame before (which must go back to background now); a new
// background changes everything.
#pragma once
#include <vector>

#include "platform/surface.h"

namespace platform {

Rect intersect(const Rect& a, const Rect& b);  // empty (w or h 0) when they do not meet
Rect unite(const Rect& a, const Rect& b);      // the box around both
inline bool isEmpty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// Cuts a block transfer (w x h from src at sx, sy onto dx, dy) down to the part that lands
// inside `clip`. False when nothing of it does.
bool clipTransfer(const Rect& clip, int& dx, int& dy, int& sx, int& sy, int& w, int& h);

// Joins rectangles that overlap or touch, or whose box wastes no more than it saves, and
// then the closest ones until at most `maxCount` are left. Empty ones are dropped.
std::vector<Rect> mergeRects(std::vector<Rect> rects, std::size_t maxCount);

// The parts of `now` that differ from `before` (same size), as bands of rows, each as
// narrow as its differing columns.
std::vector<Rect> differingRects(const Surface& before, const Surface& now);

class DamageRecorder {
public:
    // Starts a frame: what was drawn in the frame that ends becomes last frame's.
    void beginFrame();
    void add(const Rect& r);  // drawn on top of the background in this frame
    void everything();        // the whole picture is new (a new background, a new size)

    // This frame's changed area inside `bounds`, merged into a few rectangles: this frame's
    // drawing, last frame's, or all of `bounds` after everything().
    const std::vector<Rect>& changed(const Rect& bounds);

private:
    std::vector<Rect> last_, now_, changed_;
    bool everything_ = true;  // nothing is on the picture yet
    bool everythingDrawn_ = false;
};

}  // namespace platform
