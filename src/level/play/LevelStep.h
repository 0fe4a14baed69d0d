#pragma once

#include <cstdint>

namespace th {

// The steps a level is played in.
enum class LevelStep : int32_t {
    AddtoNewfurniture = 3,      // add the room's new furniture
    AddtoNewDragfurniture = 4,  // drag the boxes' pieces to their places
    GameEnding = 6,
};

}  // namespace th
