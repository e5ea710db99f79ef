/*
 * Marks which soldier positions on a 3 px grid are free of solid objects, and counts steps
 * breadth-first from goal cells. Cells are numbered column by column: cell = column * rows_ + row.
 * The free grid is built once per level. avoid marks cells that later spreads treat as walls,
 * until clearAvoided unmarks them. Each spread recomputes every distance from scratch. clearShot
 * tests the level's objects directly, not the grid.
 */
#include "ai/walk_map.h"

#include <algorithm>

#include "match/geometry.h"
#include "match/match_state.h"

namespace ai {
namespace {

// The largest top-left corner that keeps the whole soldier on the field. columns_ is kMaxX / kStep
// + 1, so a kMaxX of 10 would give columns at x 0, 3, 6 and 9.
constexpr int kMaxX = match::kFieldW - match::kSoldierW;
constexpr int kMaxY = match::kFieldH - match::kSoldierH;

// Pickups (tag 'b') never block walking, and objects with no width or height are skipped. Shots
// pass through both 'm' and 'b'.
bool stopsSoldiers(const match::LevelObject& o) { return o.tag != 'b' && o.width > 0 && o.height > 0; }
bool stopsShots(const match::LevelObject& o) { return o.tag != 'm' && o.tag != 'b'; }

// Edges are half-open, so rectangles that only touch do not overlap: a span from 0 to 10 against
// an object starting at x 10 gives 10 < 10, which is false.
bool overlaps(int x, int y, int w, int h, const match::LevelObject& o) {
    return x < o.left + o.width && o.left < x + w && y < o.top + o.height && o.top < y + h;
}

}  // namespace

WalkMap::WalkMap(const match::Level& level)
    : level_(&level), columns_(kMaxX / kStep + 1), rows_(kMaxY / kStep + 1) {
    free_.assign(std::size_t(columns_ * rows_), 1);
    distance_.assign(free_.size(), kUnreached);
    avoided_.assign(free_.size(), 0);
    // A spread may reach every cell: room for all of them now, not in the first frame.
    queue_.reserve(free_.size());
    avoidedCells_.reserve(free_.size());
    // The movement rule forgives a sideways overlap of up to 3 px, so a place counts as
    // free when the soldier less 2 px on each side overlaps nothing.
    for (int i = 0; i <= level.lastObject(); ++i) {
        const match::LevelObject& o = level.objects[std::size_t(i)];
        if (!stopsSoldiers(o)) continue;
        for (int c = 0; c < columns_; ++c)
            for (int r = 0; r < rows_; ++r)
                if (overlaps(c * kStep + 2, r * kStep + 2, match::kSoldierW - 4, match::kSoldierH - 4, o))
                    free_[std::size_t(c * rows_ + r)] = 0;
    }
}

void WalkMap::avoid(const std::function<bool(Place)>& bad, Area a) {
    // The area's corners become an inclusive cell range, widened by one cell on the right and
    // bottom and cut at the grid's edges.
    const int c0 = std::max(0, a.left / kStep), c1 = std::min(columns_ - 1, a.right / kStep + 1);
    const int r0 = std::max(0, a.top / kStep), r1 = std::min(rows_ - 1, a.bottom / kStep + 1);
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r) {
            const int cell = c * rows_ + r;
            // Each cell is tested by bad at most once between clears and is recorded in
            // avoidedCells_, so clearAvoided resets only those cells instead of the whole grid.
            if (avoided_[std::size_t(cell)] || !bad(placeOf(cell))) continue;
            avoided_[std::size_t(cell)] = 1;
            avoidedCells_.push_back(cell);
        }
}

void WalkMap::clearAvoided() {
    for (int cell : avoidedCells_) avoided_[std::size_t(cell)] = 0;
    avoidedCells_.clear();
}

int WalkMap::cellOf(Place p) const {
    // Adding 1 before dividing rounds to the nearest grid point: x 4 gives 5 / 3 = 1, the cell at
    // x 3, and x 5 gives 2, the cell at x 6. Positions off the field land on edge cells.
    const int c = std::clamp((p.x + 1) / kStep, 0, columns_ - 1);
    const int r = std::clamp((p.y + 1) / kStep, 0, rows_ - 1);
    return c * rows_ + r;
}

Place WalkMap::placeOf(int cell) const { return {cell / rows_ * kStep, cell % rows_ * kStep}; }

void WalkMap::spread(const std::function<bool(Place)>& goal, Place from,
                     std::initializer_list<Area> areas) {
    std::fill(distance_.begin(), distance_.end(), kUnreached);
    queue_.clear();
    for (const Area& a : areas) {
        const int c0 = std::max(0, a.left / kStep), c1 = std::min(columns_ - 1, a.right / kStep + 1);
        const int r0 = std::max(0, a.top / kStep), r1 = std::min(rows_ - 1, a.bottom / kStep + 1);
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r) {
                const int cell = c * rows_ + r;
                // A cell already at distance 0 was seeded by an earlier overlapping area, so each
                // goal cell enters the queue once. Blocked or avoided cells are never seeds.
                if (!free(cell) || avoided_[std::size_t(cell)] || distance_[std::size_t(cell)] == 0 ||
                    !goal(placeOf(cell)))
                    continue;
                distance_[std::size_t(cell)] = 0;
                queue_.push_back(cell);
            }
    }
    goals_ = int(queue_.size());
    const int start = cellOf(from);
    constexpr int kMargin = 30;  // steps past the start: room to step aside and come back
    int stopAt = kUnreached;
    // The queue is read by index and only grows, and a cell's distance is set before it is pushed,
    // so no cell enters twice. When the start is dequeued at distance d, expansion stops at the
    // first cell at d + 30, and cells beyond stay unreached. A blocked or avoided start never
    // enters the queue, so the whole reachable grid is filled.
    for (std::size_t qi = 0; qi < queue_.size(); ++qi) {
        const int cell = queue_[qi];
        if (cell == start) stopAt = distance_[std::size_t(cell)] + kMargin;
        if (distance_[std::size_t(cell)] >= stopAt) break;
        const int c = cell / rows_, r = cell % rows_;
        const int next = distance_[std::size_t(cell)] + 1;
        const int around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& a : around) {
            if (a[0] < 0 || a[0] >= columns_ || a[1] < 0 || a[1] >= rows_) continue;
            const int n = a[0] * rows_ + a[1];
            if (!free(n) || avoided_[std::size_t(n)] || distance_[std::size_t(n)] != kUnreached) continue;
            distance_[std::size_t(n)] = next;
            queue_.push_back(n);
        }
    }
}

bool WalkMap::clearShot(Place from, Place to, bool vertical) const {
    // The shot's lane: its 5 px wide path from the shooter's middle to the target's.
    const int mid = match::kSoldierW / 2 - match::kShotShort / 2;
    int x, y, w, h;
    if (vertical) {
        x = from.x + mid, w = match::kShotShort;
        y = std::min(from.y, to.y) + mid, h = std::abs(from.y - to.y);
    } else {
        y = from.y + mid, h = match::kShotShort;
        x = std::min(from.x, to.x) + mid, w = std::abs(from.x - to.x);
    }
    // The loop starts at object 1, leaving object 0 out. The first shot-stopping object that
    // overlaps the lane anywhere between the two positions blocks the shot.
    for (int i = 1; i <= level_->lastObject(); ++i) {
        const match::LevelObject& o = level_->objects[std::size_t(i)];
        if (stopsShots(o) && overlaps(x, y, w, h, o)) return false;
    }
    return true;
}

}  // namespace ai
