// Levels made in memory for the computer's tournaments, nothing like the shipped ones: a
// maze of long walls, an open field with blocks strewn over it, and nine rooms joined by
// 60-px doors. The start places, revival points, flag homes and zones are kept free.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "match/geometry.h"
#include "match/level.h"
#include "match/match_state.h"

namespace tournament {

namespace detail {
inline void put(match::Level& level, int i, int left, int top, int width, int height, char tag = 'z') {
    level.objects[std::size_t(i)] = {std::int16_t(width), std::int16_t(height), std::int16_t(top),
                                     std::int16_t(left), tag};
}
inline void putPickup(match::Level& level, int left, int top) {
    put(level, match::kPickupObject, left, top, match::kPickupSize, match::kPickupSize, 'b');
}
}  // namespace detail

// A maze of walls with gaps at alternate ends, so the way to the flag winds across the
// whole field.
inline std::shared_ptr<const match::Level> mazeLevel() {
    auto level = std::make_shared<match::Level>();
    level->name = "maze";
    constexpr int kGap = 75;
    detail::put(*level, 0, 0, 0, 0, 0);
    detail::put(*level, 1, 130, 0, 20, match::kFieldH - kGap);     // gap at the bottom
    detail::put(*level, 2, 280, kGap, 20, match::kFieldH - kGap);  // gap at the top
    detail::put(*level, 3, 430, 0, 20, match::kFieldH - kGap);
    detail::put(*level, 4, 580, kGap, 20, match::kFieldH - kGap);
    detail::put(*level, 5, 660, 130, 139, 20);  // a shelf across the yellow corner
    detail::put(*level, 6, 190, 230, 50, 50);   // blocks in the corridors
    detail::put(*level, 7, 490, 330, 50, 50);
    detail::putPickup(*level, 350, 250);
    level->objectCount = match::kPickupObject;
    return level;
}

// An open field with blocks strewn over it: long lines of fire everywhere, a little cover.
// Some blocks let shots over them (water, 'm'), the rest stop them.
inline std::shared_ptr<const match::Level> fieldLevel() {
    auto level = std::make_shared<match::Level>();
    level->name = "field";
    struct Block {
        int left, top, width, height;
        char tag;
    };
    constexpr Block kBlocks[] = {{120, 110, 40, 40, 'z'}, {250, 50, 30, 60, 'z'},   {400, 140, 50, 30, 'm'},
                                 {560, 90, 40, 40, 'z'},  {660, 170, 30, 50, 'z'},  {190, 250, 60, 30, 'z'},
                                 {320, 320, 40, 40, 'z'}, {480, 270, 30, 60, 'm'},  {610, 360, 50, 30, 'z'},
                                 {90, 380, 40, 40, 'z'},  {250, 440, 40, 40, 'z'},  {520, 450, 60, 25, 'z'},
                                 {710, 330, 25, 25, 'z'}, {40, 170, 25, 25, 'z'},   {420, 40, 25, 25, 'z'},
                                 {370, 460, 25, 25, 'm'}};
    int i = 0;
    for (const Block& b : kBlocks) detail::put(*level, i++, b.left, b.top, b.width, b.height, b.tag);
    detail::putPickup(*level, 387, 254);
    level->objectCount = match::kPickupObject;
    return level;
}

// Nine rooms in three rows of three, walls 10 px thick, each wall between two rooms with
// a door 60 px wide in its middle.
inline std::shared_ptr<const match::Level> roomsLevel() {
    auto level = std::make_shared<match::Level>();
    level->name = "rooms";
    constexpr int kWall = 10, kDoor = 60;
    constexpr int kXs[2] = {263, 530}, kYs[2] = {173, 350};  // the walls' left and top edges
    constexpr int kColumns[4] = {0, 263 + kWall, 530 + kWall, match::kFieldW};
    constexpr int kRows[4] = {0, 173 + kWall, 350 + kWall, match::kFieldH};
    int i = 0;
    auto next = [&] {
        if (i == match::kPickupObject) ++i;
        return i++;
    };
    for (int x : kXs)  // the vertical walls, a door in each room's height
        for (int r = 0; r < 3; ++r) {
            const int top = r == 0 ? 0 : kYs[r - 1], bottom = r == 2 ? match::kFieldH : kYs[r] + kWall;
            const int doorTop = (kRows[r] + kRows[r + 1]) / 2 - kDoor / 2 - (r == 0 ? 0 : kWall / 2);
            detail::put(*level, next(), x, top, kWall, doorTop - top);
            detail::put(*level, next(), x, doorTop + kDoor, kWall, bottom - doorTop - kDoor);
        }
    for (int y : kYs)  // the horizontal walls, a door in each room's width
        for (int c = 0; c < 3; ++c) {
            const int left = kColumns[c], right = kColumns[c + 1] - (c == 2 ? 0 : kWall);
            const int doorLeft = (left + right) / 2 - kDoor / 2;
            detail::put(*level, next(), left, y, doorLeft - left, kWall);
            detail::put(*level, next(), doorLeft + kDoor, y, right - doorLeft - kDoor, kWall);
        }
    detail::putPickup(*level, 387, 254);
    level->objectCount = i - 1;
    return level;
}

// The levels by name, the in-memory ones only; nullptr for any other name.
inline std::shared_ptr<const match::Level> madeLevel(const std::string& name) {
    if (name == "maze") return mazeLevel();
    if (name == "field") return fieldLevel();
    if (name == "rooms") return roomsLevel();
    return nullptr;
}

}  // namespace tournament
