#pragma once

#include <cstdint>
#include <vector>

#include "platform/serial/Reflect.h"

namespace th {

// The saved state of one furniture-choice slot of a level.
struct FunitureManagerSaver {
    int32_t Id = 0;               // index of the slot in the level's list
    int32_t CurrentId = -1;       // the chosen variant; -1 none yet
    std::vector<int32_t> HasBuy;  // the variants bought, in the order they were bought

    TH_FIELDS(Id, CurrentId, HasBuy)
};

}  // namespace th
