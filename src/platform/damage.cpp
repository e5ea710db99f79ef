// Rectangles of change: clipping, merging, comparing two pictures, and the recorder the
// match's drawing feeds.
#include "platform/damage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Widened to long long before multiplying, so a large w times h does not overflow int; an empty
// rectangle counts as 0, even with a negative side.
long long area(const Rect& r) { return isEmpty(r) ? 0 : (long long)r.w * r.h; }

// Overlapping or touching edge to edge: joining them costs nothing.
bool meet(const Rect& a, const Rect& b) {
    // Edges are compared with <=, so rectangles that only share a side count: {0,0,10,10} and
    // {10,0,5,10} meet, since 0+10 <= 10.
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

Rect intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Keeps the clipped corner with zero size instead of a fixed empty rectangle; callers test the
    // result with isEmpty.
    if (x0 >= x1 || y0 >= y1) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect unite(const Rect& a, const Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool clipTransfer(const Rect& clip, int& dx, int& dy, int& sx, int& sy, int& w, int& h) {
    const Rect in = intersect(clip, Rect{dx, dy, w, h});
    if (isEmpty(in)) return false;
    // The source corner moves by as much as the destination was cut: dx = -5, w = 20 under clip
    // {0,0,100,100} gives dx = 0, w = 15 and sx raised by 5.
    sx += in.x - dx, sy += in.y - dy;
    dx = in.x, dy = in.y, w = in.w, h = in.h;
    return true;
}

std::vector<Rect> mergeRects(std::vector<Rect> rects, std::size_t maxCount) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), isEmpty), rects.end());
    // Cheap joins first, until none is left; each join makes the list shorter.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                const Rect box = unite(rects[i], rects[j]);
                // Overlapping or touching pairs join through meet; others join only when the box
                // is no larger than the two areas added: {0,0,10,10} and {0,20,10,10} give a box
                // of 300 against 200, so they stay apart.
                if (meet(rects[i], rects[j]) || area(box) <= area(rects[i]) + area(rects[j])) {
                    rects[i] = box;
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    // The flag breaks both loops, and the scan starts over, because the grown
                    // rectangle may now meet ones already passed.
                    joined = true;
                }
            }
    }
    // Then the pair whose box adds least, while there are too many.
    while (rects.size() > std::max<std::size_t>(maxCount, 1)) {
        // A maxCount of 0 counts as 1. Each round scans every pair and joins the one whose box
        // adds the least area outside the two; on a tie the first pair found wins.
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long extra = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + std::ptrdiff_t(bj));
    }
    return rects;
}

std::vector<Rect> differingRects(const Surface& before, const Surface& now) {
    std::vector<Rect> bands;
    if (before.width() != now.width() || before.height() != now.height()) {
        if (!now.empty()) bands.push_back(Rect{0, 0, now.width(), now.height()});
        return bands;
    }
    const int w = now.width();
    const std::size_t rowBytes = std::size_t(w) * sizeof(Pixel);
    Rect band{};
    for (int y = 0; y < now.height(); ++y) {
        const Pixel *a = before.row(y), *b = now.row(y);
        // Identical rows end the current band, so each band is a run of consecutive differing
        // rows.
        if (std::memcmp(a, b, rowBytes) == 0) {
            if (!isEmpty(band)) bands.push_back(band);
            band = Rect{};
            continue;
        }
        // This row is known to differ somewhere, so both scans below stop at a differing pixel
        // inside the row, and x1 ends above x0.
        int x0 = 0, x1 = w;
        while (a[x0] == b[x0]) ++x0;
        while (a[x1 - 1] == b[x1 - 1]) --x1;
        // The band takes the widest span of its rows: columns 3 to 5 on one row and 8 to 9 on the
        // next give x 3, width 7.
        band = unite(band, Rect{x0, y, x1 - x0, 1});
    }
    if (!isEmpty(band)) bands.push_back(band);
    return bands;
}

void DamageRecorder::beginFrame() {
    last_.swap(now_);
    now_.clear();
    // Everything stays changed until a frame has drawn it.
    if (everythingDrawn_) everything_ = everythingDrawn_ = false;
}

void DamageRecorder::add(const Rect& r) {
    if (!isEmpty(r)) now_.push_back(r);
}

void DamageRecorder::everything() { everything_ = true; }

const std::vector<Rect>& DamageRecorder::changed(const Rect& bounds) {
    changed_.clear();
    // Remembers whether this frame got the whole bounds. Only then does the next beginFrame clear
    // the flag, so an everything() that comes after changed() still covers the next frame.
    everythingDrawn_ = everything_;
    if (everything_) {
        if (!isEmpty(bounds)) changed_.push_back(bounds);
        return changed_;
    }
    std::vector<Rect> all;
    // Each rectangle is cut to bounds first; the pieces that fall outside become empty, and
    // mergeRects drops them.
    all.reserve(last_.size() + now_.size());
    for (const std::vector<Rect>* v : {&last_, &now_})
        for (const Rect& r : *v) all.push_back(intersect(r, bounds));
    // A handful of rectangles: each one costs a call to the window system.
    changed_ = mergeRects(std::move(all), 8);
    return changed_;
}

}  // namespace platform
