#pragma once

#include <cstdint>
#include <vector>

#include "platform/serial/Reflect.h"

namespace th {

// The saved choice of one brush of a level, one per brush in the level save, in the brushes' order.
// The first paint is owned from the start.
struct BrushManagerSaver {
    int32_t Id = 0;                  // the brush's position in the level's brush list
    int32_t CurrentId = 0;           // the paint applied
    std::vector<int32_t> HasBuy{0};  // the paints owned

    BrushManagerSaver() = default;
    explicit BrushManagerSaver(int32_t id) : Id(id) {}

    TH_FIELDS(Id, CurrentId, HasBuy)
};

}  // namespace th
