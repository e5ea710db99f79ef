// Where a soldier can stand on a level, and how many steps any standing place is from a
// goal: a grid of the soldier's top-left corner at the step size (3 px), walked breadth
// first from the goal. The computer player reads it to walk anywhere on any level, the
// player's own levels included; it never needs to know a level's layout beforehand.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "match/level.h"

namespace ai {

struct Place {
    int x = 0, y = 0;  // the soldier's top-left corner
    bool operator==(const Place&) const = default;
};

class WalkMap {
public:
    static constexpr int kStep = 3;
    static constexpr int kUnreached = 0x7fffffff;

    explicit WalkMap(const match::Level& level);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The grid cell of a soldier position (clamped to the field).
    int cellOf(Place p) const;
    Place placeOf(int cell) const;
    bool free(int cell) const { return free_[std::size_t(cell)] != 0; }

    // An area of soldier positions (top-left corners) where goal places may lie.
    struct Area {
        int left, top, right, bottom;
    };
    static constexpr Area kEverywhere{0, 0, 1 << 14, 1 << 14};

    // Steps to the nearest free cell for which `goal` holds (looked for only inside the
    // areas), from every cell up to a margin beyond `from`: the walk from there never
    // leaves the cells that nearer to the goal than it. Cells further out read unreached.
    void spread(const std::function<bool(Place)>& goal, Place from,
                std::initializer_list<Area> areas = {kEverywhere});
    // Cells the next spreads neither pass through nor end in (an armed enemy's lines),
    // until cleared.
    void avoid(const std::function<bool(Place)>& bad, Area area);
    void clearAvoided();
    bool avoided(Place p) const { return avoided_[std::size_t(cellOf(p))] != 0; }

    int distance(Place p) const { return distance_[std::size_t(cellOf(p))]; }
    int distanceOfCell(int cell) const { return distance_[std::size_t(cell)]; }
    bool anyGoal() const { return goals_ > 0; }

    // Whether a straight shot from a soldier at `from` towards one at `to` (in line on one
    // axis) meets no object that stops shots.
    bool clearShot(Place from, Place to, bool vertical) const;

private:
    const match::Level* level_;
    int columns_, rows_;
    std::vector<std::uint8_t> free_;
    std::vector<std::uint8_t> avoided_;
    std::vector<int> avoidedCells_;
    std::vector<int> distance_;
    std::vector<int> queue_;
    int goals_ = 0;
};

}  // namespace ai
