#pragma once

#include <cstdint>
#include <vector>

#include "platform/serial/Reflect.h"

namespace th {

// The saved state of one paintable surface of a level: the paint applied and the paints owned. The
// first paint is owned from the start.
struct BrushManagerSaver {
    int32_t Id = 0;  // index of the brush in the level's list
    int32_t CurrentId = 0;
    std::vector<int32_t> HasBuy{0};

    BrushManagerSaver() = default;
    explicit BrushManagerSaver(int32_t id) : Id(id) {}

    TH_FIELDS(Id, CurrentId, HasBuy)
};

}  // namespace th
