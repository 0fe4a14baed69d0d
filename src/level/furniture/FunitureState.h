#pragma once

#include <cstdint>

namespace th {

// Life state of a piece of furniture.
enum class FunitureState : int32_t {
    NotActive = 0,      // not yet in the room (inside a box, or hidden)
    Active = 1,         // standing on a surface in the room
    Drag = 2,           // being dragged, or was when the level was left
    FinishStorage = 3,  // stored away into a storage box
};

}  // namespace th
