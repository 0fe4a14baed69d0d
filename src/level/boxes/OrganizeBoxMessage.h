#pragma once

#include <cstdint>

#include "platform/serial/Reflect.h"

namespace th {

// The saved state of one organize box.
struct OrganizeBoxMessage {
    int32_t Id = 0;
    int32_t FinishCount = 0;  // kept in the save format; the box never advances it

    TH_FIELDS(Id, FinishCount)
};

}  // namespace th
