// A level as the match plays it: the object table, its name and its background picture.
// Nothing in it changes during a match, so every copy of a match (a saved snapshot, the
// computer's trial runs, the other machine's match) shares one Level read-only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/surface.h"

namespace match {

constexpr int kObjectCapacity = 66;  // objects 0..65

struct LevelObject {
    std::int16_t width = 0, height = 0, top = 0, left = 0;
    char tag = 0;  // 'b' passable pickup place, 'm' stops soldiers only, else stops both
    bool operator==(const LevelObject&) const = default;
};

struct Level {
    std::string name;  // the file's name without ".kel"; the farm's roof is drawn on "oldfarm"
    std::uint8_t objectCount = 0;  // the last object's index (pocet)
    std::array<LevelObject, kObjectCapacity> objects{};
    std::string picturePath;  // the background's file, empty for a level made in memory
    // The background, cut or padded to the field's size; empty draws black. Only drawing
    // reads it.
    std::shared_ptr<const platform::Surface> background;

    // The objects a rule walks: 0..objectCount, never past the table.
    int lastObject() const { return objectCount < kObjectCapacity ? objectCount : kObjectCapacity - 1; }
};

}  // namespace match
