#pragma once

#include <cstdint>

#include "platform/serial/Reflect.h"

namespace th {

// The saved state of one piece of removable clutter.
struct FunitureRemoveManagerSaver {
    int32_t Id = 0;          // index of the clutter in the level's list
    bool hasRemove = false;  // the player has cleared it away

    TH_FIELDS(Id, hasRemove)
};

}  // namespace th
